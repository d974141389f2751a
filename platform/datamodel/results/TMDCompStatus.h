// TMDCompStatus: the component status record of a mass-spectral chromatogram: the
// detector's name and its state text at the end of the run, its source settings, and the
// selected-ion masses (TMDSIMCalibration) and mass calibration points (TMDCalibration) it
// ran under.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class TMDSIMCalibration : public CObject {
    DECLARE_DYNCREATE(TMDSIMCalibration)
public:
    TMDSIMCalibration() = default;
    // 31880 mass, 31881 dwell time, 31882 cone voltage.
    static const FieldDefs& GetFieldDefs();

    double m_mass = kMissing;
    double m_dwell = kMissing; // seconds
    double m_cone = kMissing;  // volts
};

class TMDCalibration : public CObject {
    DECLARE_DYNCREATE(TMDCalibration)
public:
    TMDCalibration() = default;
    // 31885 reference mass, 31886 measured mass, 31887 difference (measured less reference).
    static const FieldDefs& GetFieldDefs();

    double m_reference = kMissing;
    double m_measured = kMissing;
    double m_difference = kMissing;
};

class TMDCompStatus : public CObject {
    DECLARE_DYNCREATE(TMDCompStatus)
public:
    TMDCompStatus() = default;
    TMDCompStatus(const TMDCompStatus&) = delete;
    TMDCompStatus& operator=(const TMDCompStatus&) = delete;

    // 31890 detector, 31891 state, 31892 ionisation mode, 31893 source temperature,
    // 31894 desolvation temperature, 31895 capillary voltage, 31896 cone voltage.
    static const FieldDefs& GetFieldDefs();

    // Reads the status of chromatogram `chromId` with its lists: 0 on success, nonzero when
    // the chromatogram has none.
    int FetchFromChrom(UINT chromId);

    UINT m_chromId = 0;
    CString m_name;
    CString m_state; // the record's second text
    CString m_ionMode;
    double m_sourceTemp = kMissing;
    double m_desolvationTemp = kMissing;
    double m_capillaryVoltage = kMissing;
    double m_coneVoltage = kMissing;
    MObArray m_simCalibrations{1}; // TMDSIMCalibration, owned
    MObArray m_calibrations{1};    // TMDCalibration, owned
};
