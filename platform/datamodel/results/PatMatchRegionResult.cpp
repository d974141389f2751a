/*
 * Loads the regions where a sweep leaves its pattern's limits and describes their columns for a
 * table. FetchOfSweep turns the rows of sweepregion into objects in the list, and the fields of
 * GetOutOfBoundsFieldDefs, built once on the first call, stand for the members it fills.
 */
#include "platform/datamodel/results/PatMatchRegionResult.h"

#include "platform/datamodel/storage/DbQuery.h"

IMPLEMENT_DYNCREATE(PatMatchRegionResult, CObject)

namespace {

constexpr const char* kLimitNames[] = {"Lower", "Upper"};

// Works on the field appended last, so it belongs right after its AppendMember; without a unit
// argument the field's unit is set to empty.
void Format(FieldDefs& fields, int precision, LPCTSTR unit = "") {
    FieldDef* field = fields.GetAt(fields.GetSize() - 1);
    field->SetFormat(10, precision);
    field->SetUnit(unit);
}

} // namespace

const FieldDefs& PatMatchRegionResult::GetOutOfBoundsFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        const PatMatchRegionResult r;
        f.AppendMember(FieldRegion, FieldDef::Long, "", "", "Region", &r, &r.m_region);
        f.AppendMember(FieldStart, FieldDef::Double, "", "", "Start", &r, &r.m_start);
        Format(f, 3, "min");
        f.AppendMember(FieldEnd, FieldDef::Double, "", "", "End", &r, &r.m_end);
        Format(f, 3, "min");
        f.AppendMember(FieldLimit, FieldDef::String, "", "", "Limit", &r, &r.m_limit);
        f.AppendMember(FieldExtreme, FieldDef::Double, "", "", "Extreme", &r, &r.m_extreme);
        Format(f, 3);
        return f;
    }();
    return fields;
}

bool PatMatchRegionResults::FetchOfSweep(UINT sweepId) {
    DeleteAll();
    int limit = 0;
    double start = 0.0, end = 0.0, extreme = 0.0;
    DbQuery query("SELECT start_time, end_time, limit_kind, extreme FROM sweepregion WHERE sweep_id = :id "
                  "ORDER BY seq");
    query.In(":id", sweepId).Out(start).Out(end).Out(limit).Out(extreme);
    // A failed query gives false and a sweep without regions gives true, with the list empty in
    // both cases.
    if (!query.Run())
        return false;
    while (query.Next()) {
        auto* region = new PatMatchRegionResult;
        // Counted before the Add, so the first region gets 1; the number follows the seq order but
        // is not the stored seq.
        region->m_region = GetSize() + 1;
        region->m_start = start;
        region->m_end = end;
        // A kind this version does not know keeps its place with an empty limit name.
        if (limit == PatMatchRegionResult::Lower || limit == PatMatchRegionResult::Upper)
            region->m_limit = kLimitNames[limit];
        region->m_extreme = extreme;
        Add(region);
    }
    return true;
}
