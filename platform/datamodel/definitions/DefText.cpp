/*
 * Archives a text block as the DrawDef part followed by its text and alignment.
 */
#include "platform/datamodel/definitions/DefText.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefText, DrawDef, DrawDef::Schema)

void DefText::Serialize(CArchive& ar) {
    DrawDef::Serialize(ar);
    zvr::archive::Io(ar, m_text, m_align);
}
