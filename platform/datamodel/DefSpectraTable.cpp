/*
 * Archives the table's range and interval after its DefTable part, through locals that serve both
 * storing and loading.
 */
#include "platform/datamodel/DefSpectraTable.h"

#include "platform/datamodel/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefSpectraTable, DefTable, 1)

void DefSpectraTable::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    double from = m_from, to = m_to, interval = m_interval;
    zvr::archive::Io(ar, from, to, interval);
    m_from = from;
    m_to = to;
    m_interval = interval;
}
