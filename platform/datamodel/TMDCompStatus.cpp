/*
 * Reads the component status of a chromatogram with its selected-ion and mass calibration rows,
 * and describes the fields of the three record classes for display. FetchFromChrom needs the
 * status row; the two calibration lists may be empty. The field lists are built once, on first
 * use, and shared by later callers.
 */
#include "platform/datamodel/TMDCompStatus.h"

#include "platform/datamodel/DbQuery.h"

IMPLEMENT_DYNCREATE(TMDSIMCalibration, CObject)
IMPLEMENT_DYNCREATE(TMDCalibration, CObject)
IMPLEMENT_DYNCREATE(TMDCompStatus, CObject)

namespace {

// Works on the field appended last, so a call must directly follow the AppendMember it belongs to;
// on an empty list there would be no field to format.
void Format(FieldDefs& fields, int precision, LPCTSTR unit = "") {
    FieldDef* field = fields.GetAt(fields.GetSize() - 1);
    field->SetFormat(10, precision);
    field->SetUnit(unit);
}

} // namespace

const FieldDefs& TMDSIMCalibration::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        // This sample object only supplies member addresses while the list is built; it is gone
        // once the lambda returns.
        const TMDSIMCalibration s;
        f.AppendMember(31880, FieldDef::Double, "", "", "Mass", &s, &s.m_mass);
        Format(f, 2, "m/z");
        f.AppendMember(31881, FieldDef::Double, "", "", "Dwell time", &s, &s.m_dwell);
        Format(f, 3, "s");
        f.AppendMember(31882, FieldDef::Double, "", "", "Cone voltage", &s, &s.m_cone);
        Format(f, 0, "V");
        return f;
    }();
    return fields;
}

const FieldDefs& TMDCalibration::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        const TMDCalibration c;
        f.AppendMember(31885, FieldDef::Double, "", "", "Reference mass", &c, &c.m_reference);
        Format(f, 4, "m/z");
        f.AppendMember(31886, FieldDef::Double, "", "", "Measured mass", &c, &c.m_measured);
        Format(f, 4, "m/z");
        f.AppendMember(31887, FieldDef::Double, "", "", "Difference", &c, &c.m_difference);
        Format(f, 4, "m/z");
        return f;
    }();
    return fields;
}

const FieldDefs& TMDCompStatus::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        const TMDCompStatus s;
        f.AppendMember(31890, FieldDef::String, "", "", "Detector", &s, &s.m_name);
        f.AppendMember(31891, FieldDef::String, "", "", "State", &s, &s.m_state);
        f.AppendMember(31892, FieldDef::String, "", "", "Ionisation mode", &s, &s.m_ionMode);
        f.AppendMember(31893, FieldDef::Double, "", "", "Source temperature", &s, &s.m_sourceTemp);
        Format(f, 0, "C");
        f.AppendMember(31894, FieldDef::Double, "", "", "Desolvation temperature", &s, &s.m_desolvationTemp);
        Format(f, 0, "C");
        f.AppendMember(31895, FieldDef::Double, "", "", "Capillary voltage", &s, &s.m_capillaryVoltage);
        Format(f, 2, "kV");
        f.AppendMember(31896, FieldDef::Double, "", "", "Cone voltage", &s, &s.m_coneVoltage);
        Format(f, 0, "V");
        return f;
    }();
    return fields;
}

// Returns 0 when the status row was read and 1 when there is none. The row goes into locals first,
// so after a 1 the object still holds its former values.
int TMDCompStatus::FetchFromChrom(UINT chromId) {
    CString name, state, ionMode;
    double values[4] = {};
    int nulls[4] = {};
    { // one cursor at a time
        DbQuery status("SELECT name, state, ion_mode, source_temp, desolvation_temp, capillary_voltage, "
                       "cone_voltage FROM compstatus WHERE chrom_id = :id");
        status.In(":id", chromId).Out(name).Out(state).Out(ionMode);
        for (int i = 0; i < 4; ++i)
            status.Out(values[i], &nulls[i]);
        if (!status.First())
            return 1;
    }
    m_chromId = chromId;
    m_name = name;
    m_state = state;
    m_ionMode = ionMode;
    double* targets[4] = {&m_sourceTemp, &m_desolvationTemp, &m_capillaryVoltage, &m_coneVoltage};
    // A database null becomes -50000.0, which keeps it apart from a true reading of 0. The order
    // of targets must match the select list: a null at index 0 sets m_sourceTemp.
    for (int i = 0; i < 4; ++i)
        *targets[i] = nulls[i] ? -50000.0 : values[i];

    // Emptied before loading, so that a second fetch does not append to the rows of the first. If
    // the query fails to run, the list stays empty and the fetch still succeeds.
    m_simCalibrations.DeleteAll();
    {
        TMDSIMCalibration sim;
        DbQuery sims("SELECT mass, dwell, cone FROM compstatus_sim WHERE chrom_id = :id ORDER BY seq");
        sims.In(":id", chromId).Out(sim.m_mass).Out(sim.m_dwell).Out(sim.m_cone);
        // Next refills the same sim object, so the list gets a separate copy of each row.
        if (sims.Run())
            while (sims.Next())
                m_simCalibrations.Add(new TMDSIMCalibration(sim));
    }
    m_calibrations.DeleteAll();
    TMDCalibration cal;
    DbQuery cals("SELECT reference, measured FROM compstatus_cal WHERE chrom_id = :id ORDER BY seq");
    cals.In(":id", chromId).Out(cal.m_reference).Out(cal.m_measured);
    if (cals.Run())
        while (cals.Next()) {
            // The difference is computed, not stored, and is positive when the measured mass is
            // too high: 609.30 measured against 609.28 gives 0.02.
            cal.m_difference = cal.m_measured - cal.m_reference;
            m_calibrations.Add(new TMDCalibration(cal));
        }
    return 0;
}
