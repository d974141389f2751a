// DefCompStatus: the definition of the component status listing of mass-spectral runs: which
// of its three sections are shown (status fields, selected-ion masses, mass calibration).
// Fonts 5 and 7 head each run, 6 and 7 draw the status fields; the table fonts draw the
// two tables.
//
// Archive (schema 1), after the DefTable part: the three section switches.
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"

class DefCompStatus : public DefTable {
    DECLARE_SERIAL(DefCompStatus)
public:
    DefCompStatus() : DefCompStatus(nullptr) {}
    explicit DefCompStatus(char const* name) : DefTable(name) {}

    void Serialize(CArchive& ar) override;

    int m_showStatus = 1;
    int m_showSIMCalibration = 1;
    int m_showCalibration = 1;
};
