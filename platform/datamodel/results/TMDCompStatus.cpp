/*
 * Reads a chromatogram's component status row, then its selected-ion and calibration lists, and
 * builds the field tables of the three record types. FetchFromChrom reads the row into locals and
 * touches the members only once the row is found. Both lists go through ReadRows, which refills
 * one bound record per row and stores copies of it.
 */
#include "platform/datamodel/results/TMDCompStatus.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/types/Missing.h"

#include <initializer_list>

IMPLEMENT_DYNCREATE(TMDSIMCalibration, CObject)
IMPLEMENT_DYNCREATE(TMDCalibration, CObject)
IMPLEMENT_DYNCREATE(TMDCompStatus, CObject)

namespace {

// Applies to the field appended last; called without a unit, it sets an empty one.
void FormatStatusField(FieldDefs& fields, int precision, LPCTSTR unit = "") {
    FieldDef* field = fields.GetAt(fields.GetSize() - 1);
    field->SetFormat(10, precision);
    field->SetUnit(unit);
}

// One double member of a record as a field: its id, caption, precision and unit.
template <class T> struct DoubleField {
    UINT id;
    LPCTSTR caption;
    double T::*member;
    int precision;
    LPCTSTR unit;
};

// The fields of a record whose values are all doubles, in order.
template <class T> FieldDefs DoubleFields(std::initializer_list<DoubleField<T>> members) {
    FieldDefs f;
    const T sample;
    for (const DoubleField<T>& m : members) {
        // The member pointer picks the same member in the sample object that the table entry
        // names, so one loop serves any record type made of doubles.
        f.AppendMember(m.id, FieldDef::Double, "", "", m.caption, &sample, &(sample.*m.member));
        FormatStatusField(f, m.precision, m.unit);
    }
    return f;
}

// Replaces `list` by a copy of `row` per row the query reads, each completed first.
template <class T, class Complete> void ReadRows(DbQuery& query, T& row, MObArray& list, Complete complete) {
    // Emptied before the query runs, so a failed query leaves an empty list rather than rows of an
    // earlier fetch.
    list.DeleteAll();
    if (!query.Run())
        return;
    while (query.Next()) {
        // The query's outputs must be bound to this same row object, since each Next overwrites
        // it. Derived members are therefore worked out here, before the copy is taken.
        complete(row);
        list.Add(new T(row));
    }
}

} // namespace

const FieldDefs& TMDSIMCalibration::GetFieldDefs() {
    using S = TMDSIMCalibration;
    static const FieldDefs fields = DoubleFields<S>({{31880, "Mass", &S::m_mass, 2, "m/z"},
                                                     {31881, "Dwell time", &S::m_dwell, 3, "s"},
                                                     {31882, "Cone voltage", &S::m_cone, 0, "V"}});
    return fields;
}

const FieldDefs& TMDCalibration::GetFieldDefs() {
    using C = TMDCalibration;
    static const FieldDefs fields = DoubleFields<C>({{31885, "Reference mass", &C::m_reference, 4, "m/z"},
                                                     {31886, "Measured mass", &C::m_measured, 4, "m/z"},
                                                     {31887, "Difference", &C::m_difference, 4, "m/z"}});
    return fields;
}

const FieldDefs& TMDCompStatus::GetFieldDefs() {
    // Text and numeric fields are mixed here, so they are appended one by one instead of through
    // DoubleFields.
    static const FieldDefs fields = [] {
        FieldDefs f;
        const TMDCompStatus s;
        f.AppendMember(31890, FieldDef::String, "", "", "Detector", &s, &s.m_name);
        f.AppendMember(31891, FieldDef::String, "", "", "State", &s, &s.m_state);
        f.AppendMember(31892, FieldDef::String, "", "", "Ionisation mode", &s, &s.m_ionMode);
        f.AppendMember(31893, FieldDef::Double, "", "", "Source temperature", &s, &s.m_sourceTemp);
        FormatStatusField(f, 0, "C");
        f.AppendMember(31894, FieldDef::Double, "", "", "Desolvation temperature", &s, &s.m_desolvationTemp);
        FormatStatusField(f, 0, "C");
        f.AppendMember(31895, FieldDef::Double, "", "", "Capillary voltage", &s, &s.m_capillaryVoltage);
        FormatStatusField(f, 2, "kV");
        f.AppendMember(31896, FieldDef::Double, "", "", "Cone voltage", &s, &s.m_coneVoltage);
        FormatStatusField(f, 0, "V");
        return f;
    }();
    return fields;
}

int TMDCompStatus::FetchFromChrom(UINT chromId) {
    CString name, state, ionMode;
    double values[4] = {};
    int nulls[4] = {};
    { // one cursor at a time
        DbQuery status("SELECT name, state, ion_mode, source_temp, desolvation_temp, capillary_voltage, "
                       "cone_voltage FROM compstatus WHERE chrom_id = :id");
        status.In(":id", chromId).Out(name).Out(state).Out(ionMode);
        // Binds the last four selected columns in order, each with its own null flag; the targets
        // array below must keep that order.
        for (int i = 0; i < 4; ++i)
            status.Out(values[i], &nulls[i]);
        // Leaves before any member or list has changed.
        if (!status.First())
            return 1;
    }
    m_chromId = chromId;
    m_name = name;
    m_state = state;
    m_ionMode = ionMode;
    double* targets[4] = {&m_sourceTemp, &m_desolvationTemp, &m_capillaryVoltage, &m_coneVoltage};
    // A null column becomes kMissing, so an unrecorded setting is not mistaken for a real zero.
    for (int i = 0; i < 4; ++i)
        *targets[i] = nulls[i] ? kMissing : values[i];

    {
        TMDSIMCalibration sim;
        DbQuery sims("SELECT mass, dwell, cone FROM compstatus_sim WHERE chrom_id = :id ORDER BY seq");
        sims.In(":id", chromId).Out(sim.m_mass).Out(sim.m_dwell).Out(sim.m_cone);
        ReadRows(sims, sim, m_simCalibrations, [](TMDSIMCalibration&) {});
    }
    TMDCalibration cal;
    DbQuery cals("SELECT reference, measured FROM compstatus_cal WHERE chrom_id = :id ORDER BY seq");
    cals.In(":id", chromId).Out(cal.m_reference).Out(cal.m_measured);
    // The difference is not stored but computed per row: reference 500.00 and measured 500.02 give
    // 0.02, positive when the measured mass is high.
    ReadRows(cals, cal, m_calibrations,
             [](TMDCalibration& c) { c.m_difference = c.m_measured - c.m_reference; });
    // Empty lists still count as success; only the status row decides the return value.
    return 0;
}
