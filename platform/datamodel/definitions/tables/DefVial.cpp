/*
 * Stores a vial listing as the complete DefTable record followed by its section switches, in enum
 * order. The switches travel as LONGs, and any nonzero one loads as 1.
 */
#include "platform/datamodel/definitions/tables/DefVial.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/mfc/objects/CArchive.h"

IMPLEMENT_SERIAL(DefVial, DefTable, DrawDef::Schema)

void DefVial::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    LONG sections[SectionCount];
    for (int i = 0; i < SectionCount; ++i)
        sections[i] = m_sections[i];
    zvr::archive::SerializeTable(ar, sections);
    if (ar.IsLoading())
        for (int i = 0; i < SectionCount; ++i)
            m_sections[i] = sections[i] ? 1 : 0;
}
