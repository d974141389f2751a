/*
 * Loads a stored pattern-match outcome in stages: the sweep row, then its curves, its value lists
 * and its regions. FetchOfResult finds the sweep belonging to a result and lets Fetch fill a new
 * object. Only an unreadable sweep row makes Fetch fail; curve and list rows that do not decode
 * are passed over.
 */
#include "platform/datamodel/results/SweepTool.h"

#include "platform/datamodel/signals/BlobValues.h"
#include "platform/datamodel/storage/DbQuery.h"

IMPLEMENT_DYNCREATE(SweepTool, CObject)

namespace {

// Splits `data` (columns one after the other) into columns of `count` values.
bool Columns(const std::vector<double>& data, int count,
             std::initializer_list<std::vector<double>*> columns) {
    // The exact size keeps the copies below in range. A negative count is refused before the cast,
    // which would turn it into a huge unsigned number.
    if (count < 0 || data.size() != static_cast<size_t>(count) * columns.size()) {
        return false;
    }
    auto from = data.begin();
    for (std::vector<double>* column : columns) {
        column->assign(from, from + count);
        from += count;
    }
    return true;
}

// Works on the field appended last, so each call must directly follow the AppendMember it belongs
// to.
void SetPrecision(FieldDefs& fields, int precision) {
    fields.GetAt(fields.GetSize() - 1)->SetFormat(10, precision);
}

} // namespace

const FieldDefs& SweepTool::GetFieldDefs() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        const SweepTool s;
        f.AppendMember(31920, FieldDef::String, "", "", "Pattern", &s, &s.m_name);
        f.AppendMember(31921, FieldDef::String, "", "", "Reference", &s, &s.m_label);
        f.AppendMember(31922, FieldDef::Double, "", "", "Normalisation factor", &s, &s.m_normValues[0]);
        SetPrecision(f, 4);
        f.AppendMember(31923, FieldDef::Double, "", "", "RSD", &s, &s.m_rsdValue);
        SetPrecision(f, 3);
        f.AppendMember(31924, FieldDef::Double, "", "", "Lower limit", &s, &s.m_lowerLimit);
        SetPrecision(f, 3);
        f.AppendMember(31925, FieldDef::Double, "", "", "Upper limit", &s, &s.m_upperLimit);
        SetPrecision(f, 3);
        f.AppendMember(31926, FieldDef::Double, "", "", "Offset limit", &s, &s.m_offsetLimit);
        SetPrecision(f, 3);
        return f;
    }();
    return fields;
}

SweepTool* SweepTool::FetchOfResult(UINT resultId) {
    // The smallest id wins when a result has several sweeps.
    const int id =
        DbQuery::LookUp("SELECT min(id) FROM sweep WHERE result_id = :id", static_cast<int>(resultId));
    auto sweep = std::make_unique<SweepTool>();
    // The caller owns the released object; if the id is not positive or the fetch fails, the
    // unique_ptr deletes it.
    return id > 0 && sweep->Fetch(static_cast<UINT>(id)) ? sweep.release() : nullptr;
}

bool SweepTool::Fetch(UINT id) {
    DbQuery query(
        "SELECT id, result_id, name, status, norm_mode, norm_value1, norm_value2, norm_value3, rsd_value, "
        "rsd_value1, offset_limit, upper_switch, lower_switch, lower_limit, upper_limit, ref_chrom_id, "
        "label, "
        "(SELECT c.units FROM result r JOIN chromatogram c ON c.id = r.chrom_id WHERE r.id = "
        "sweep.result_id) "
        "FROM sweep "
        "WHERE id = :id");
    int resultNull = 0;
    // Outputs bind by position, so their order must follow the select list. Mind that the upper
    // switch precedes the lower one, while the lower limit precedes the upper one.
    query.In(":id", id).Out(m_id).Out(m_resultId, &resultNull).Out(m_name).Out(m_status).Out(m_normMode);
    query.Out(m_normValues[0]).Out(m_normValues[1]).Out(m_normValues[2]).Out(m_rsdValue).Out(m_rsdValue1);
    query.Out(m_offsetLimit).Out(m_upperSwitch).Out(m_lowerSwitch).Out(m_lowerLimit).Out(m_upperLimit);
    int refNull = 0;
    int unitNull = 0;
    query.Out(m_refChromId, &refNull).Out(m_label).Out(m_unit, &unitNull);
    if (!query.First()) {
        return false;
    }
    int kind = 0;
    std::vector<BYTE> points;
    DbQuery curves("SELECT kind, points FROM sweepcurve WHERE sweep_id = :id");
    curves.In(":id", id).Out(kind).Out(points);
    if (curves.Run()) {
        while (curves.Next()) {
            std::vector<double> x, y;
            // The range test must come before the kind is used as an index into m_curves. If two
            // rows share a kind, the one read later replaces the earlier.
            if (kind >= 0 && kind < CurveCount && zvr::blob::Pairs(points, x, y)) {
                m_curves[kind] = std::make_unique<Itr2D>(std::move(x), std::move(y));
            }
        }
    }
    if (refNull)
        m_refChromId = 0;
    // Both this call and the region fetch look up by m_id, which the row read above has filled.
    FetchLists();
    m_regions.FetchOfSweep(m_id);
    return true;
}

void SweepTool::FetchLists() {
    int list = 0, count = 0;
    std::vector<BYTE> bytes;
    DbQuery query("SELECT list, count, data FROM sweeplist WHERE sweep_id = :id");
    query.In(":id", m_id).Out(list).Out(count).Out(bytes);
    if (!query.Run()) {
        return;
    }
    while (query.Next()) {
        std::vector<double> data;
        if (!zvr::blob::Doubles(bytes, data)) {
            continue;
        }
        // A list whose size does not fit its count stays empty.
        switch (list) {
        case 0: Columns(data, count, {&m_markAX, &m_markAY, &m_markAY1}); break;
        case 1: Columns(data, count, {&m_markBX}); break;
        // With count 2 and the data 1, 2, 11, 12, m_lowerNormX becomes 1, 2 and m_lowerChromX
        // becomes 11, 12.
        case 2: Columns(data, count, {&m_lowerNormX, &m_lowerChromX}); break;
        case 3: Columns(data, count, {&m_upperNormX, &m_upperChromX}); break;
        default: break;
        }
    }
}
