/*
 * Stores the item's label position, kind, alignment and label after the base part, in this order.
 */
#include "platform/datamodel/definitions/DefInfo.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefInfo, DrawDef, DrawDef::Schema)

void DefInfo::Serialize(CArchive& ar) {
    DrawDef::Serialize(ar);
    zvr::archive::Io(ar, m_labelPos, m_kind, m_align, m_label);
}
