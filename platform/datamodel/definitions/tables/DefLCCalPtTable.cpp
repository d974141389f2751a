/*
 * Registers four calibration table classes for archiving; only the distribution table adds stored
 * data of its own.
 */
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefLCCalPtTable, DefTable, DrawDef::Schema)
IMPLEMENT_SERIAL(DefLCCalAvgTable, DefTable, DrawDef::Schema)
IMPLEMENT_SERIAL(DefGPCCalTable, DefTable, DrawDef::Schema)
IMPLEMENT_SERIAL(DefGPCDistTable, DefTable, DrawDef::Schema)

void DefGPCDistTable::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    // Read into locals, so that the members change only after the count has been checked.
    int mode = m_sliceMode, count = m_sliceCount;
    zvr::archive::Io(ar, mode, count);
    zvr::archive::Check(ar, count, 0, 100000);
    m_sliceMode = mode;
    m_sliceCount = count;
}
