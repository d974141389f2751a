/*
 * Archives the extraction table definition: the base part, the x limits, then the entries, in both
 * directions.
 */
#include "platform/datamodel/definitions/tables/DefExtractTable.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefExtractTable, DefTable, DrawDef::Schema)

void DefExtractTable::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    zvr::archive::Io(ar, m_from, m_to);
    m_extracts.Serialize(ar);
}
