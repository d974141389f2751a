/*
 * Describes the values of calibration points and level averages as lists of fields. A list is
 * built by a lambda on the first call and kept in a function-local static, so later callers get
 * the same list. The builder appends a field for a member of a sample object and then formats it
 * through Number; the yes-or-no members go through NoYes. The order of the appends is the order of
 * the fields.
 */
#include "platform/datamodel/results/CalPoint.h"

IMPLEMENT_DYNAMIC(CalPoint, CObject)
IMPLEMENT_DYNCREATE(CalPointLC, CalPoint)
IMPLEMENT_DYNCREATE(CalPointGPC, CalPoint)
IMPLEMENT_DYNCREATE(CalAvg, CObject)

namespace {

// Formats the field appended last, so it has to follow its AppendMember directly; a field put
// between the two would take the format instead, and an empty list would be asked for index -1.
void Number(FieldDefs& fields, int precision) {
    FieldDef* field = fields.GetAt(fields.GetSize() - 1);
    field->SetFormat(12, precision);
}

// Whether a point is left out, as No or Yes (the host's list of the two).
constexpr UINT kNoYesNames = 1332;

// Takes the member by reference because its address, measured from the start of `sample`, gives
// the field's offset; an int passed by value would give the address of a copy.
void NoYes(FieldDefs& fields, UINT id, LPCTSTR caption, const void* sample, const int& member) {
    auto* field = new FieldEnum(id, "", "", FieldDef::OffsetIn(sample, &member), kNoYesNames);
    field->SetCaption(caption);
    fields.Append(field);
}

} // namespace

const FieldDefs& CalPointLC::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        const CalPointLC p;
        f.AppendMember(FieldLevel, FieldDef::Long, "", "", "Level", &p, &p.m_level);
        f.AppendMember(FieldAmount, FieldDef::Double, "", "", "Amount", &p, &p.m_x);
        Number(f, 4);
        f.AppendMember(FieldResponse, FieldDef::Double, "", "", "Response", &p, &p.m_y);
        Number(f, 2);
        NoYes(f, FieldExcluded, "Excluded", &p, p.m_mark);
        f.AppendMember(FieldResultId, FieldDef::Id, "", "", "Point result", &p, &p.m_resultId);
        return f;
    }();
    return fields;
}

const FieldDefs& CalPointGPC::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        const CalPointGPC p;
        f.AppendMember(FieldRetVol, FieldDef::Double, "", "", "Retention", &p, &p.m_x);
        Number(f, 3);
        f.AppendMember(FieldLogMw, FieldDef::Double, "", "", "log MW", &p, &p.m_y);
        Number(f, 4);
        NoYes(f, FieldExcluded, "Excluded", &p, p.m_mark);
        f.AppendMember(FieldVLX, FieldDef::Double, "", "", "Viscosity-law x", &p, &p.m_vlX);
        Number(f, 3);
        f.AppendMember(FieldVLY, FieldDef::Double, "", "", "Hydrodynamic volume", &p, &p.m_vlY);
        Number(f, 0); // some ten million: decimals say nothing
        NoYes(f, FieldVLExcluded, "Viscosity-law excluded", &p, p.m_vlMark);
        f.AppendMember(FieldResultId, FieldDef::Id, "", "", "Point result", &p, &p.m_resultId);
        return f;
    }();
    return fields;
}

const FieldDefs& CalAvg::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        const CalAvg a;
        f.AppendMember(FieldLevel, FieldDef::Long, "", "", "Level", &a, &a.m_level);
        f.AppendMember(FieldAmount, FieldDef::Double, "", "", "Amount", &a, &a.m_x);
        Number(f, 4);
        f.AppendMember(FieldResponse, FieldDef::Double, "", "", "Mean response", &a, &a.m_y);
        Number(f, 2);
        f.AppendMember(FieldDeviation, FieldDef::Double, "", "", "Std. deviation", &a, &a.m_deviation);
        Number(f, 2);
        return f;
    }();
    return fields;
}
