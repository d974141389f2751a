/*
 * Stores the three section switches after the table part, passing them through local ints in one
 * order for both directions; when storing, the copy back changes nothing.
 */
#include "platform/datamodel/definitions/DefCompStatus.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefCompStatus, DefTable, DrawDef::Schema)

void DefCompStatus::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    int status = m_showStatus, sim = m_showSIMCalibration, cal = m_showCalibration;
    zvr::archive::Io(ar, status, sim, cal);
    m_showStatus = status;
    m_showSIMCalibration = sim;
    m_showCalibration = cal;
}
