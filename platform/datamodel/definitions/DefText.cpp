#include "platform/datamodel/definitions/DefText.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefText, DrawDef, 1)

void DefText::Serialize(CArchive& ar) {
    DrawDef::Serialize(ar);
    zvr::archive::Io(ar, m_text, m_align);
}
