/*
 * Loads a stored sweep with its curves and value lists from the database. FetchOfResult picks the
 * sweep of a result and lets Fetch fill a new object: first the sweep row, then the curves, then,
 * through FetchLists, the lists keyed by the id just read. Numbers come packed in blobs; a curve
 * or list that does not decode or fit is skipped, while a missing sweep row fails the load.
 */
#include "platform/datamodel/SweepTool.h"

#include "platform/datamodel/BlobValues.h"
#include "platform/datamodel/DbQuery.h"

IMPLEMENT_DYNCREATE(SweepTool, CObject)

namespace {

// Splits `data` (columns one after the other) into columns of `count` values.
bool Columns(const std::vector<double>& data, int count,
             std::initializer_list<std::vector<double>*> columns) {
    // Checked before a column is touched, since the copies below run on this size alone: with
    // count 4 and three columns, data must hold exactly 12 values.
    if (count < 0 || data.size() != static_cast<size_t>(count) * columns.size()) {
        return false;
    }
    auto from = data.begin();
    for (std::vector<double>* column : columns) {
        // With count 4 the first column takes values 0 to 3 and the second 4 to 7.
        column->assign(from, from + count);
        from += count;
    }
    return true;
}

} // namespace

// The lowest id wins when a result has several sweeps. The caller owns the returned object; null
// means no sweep or a failed fetch.
SweepTool* SweepTool::FetchOfResult(UINT resultId) {
    const int id = DbQuery::LookUp("SELECT min(id) FROM sweep WHERE result_id = :id", static_cast<int>(resultId));
    auto sweep = std::make_unique<SweepTool>();
    return id > 0 && sweep->Fetch(static_cast<UINT>(id)) ? sweep.release() : nullptr;
}

bool SweepTool::Fetch(UINT id) {
    DbQuery query(
        "SELECT id, result_id, name, status, norm_mode, norm_value1, norm_value2, norm_value3, rsd_value, "
        "rsd_value1, offset_limit, upper_switch, lower_switch, lower_limit, upper_limit FROM sweep "
        "WHERE id = :id");
    int resultNull = 0;
    query.In(":id", id).Out(m_id).Out(m_resultId, &resultNull).Out(m_name).Out(m_status).Out(m_normMode);
    query.Out(m_normValues[0]).Out(m_normValues[1]).Out(m_normValues[2]).Out(m_rsdValue).Out(m_rsdValue1);
    query.Out(m_offsetLimit).Out(m_upperSwitch).Out(m_lowerSwitch).Out(m_lowerLimit).Out(m_upperLimit);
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
            // The kind is tested before it indexes m_curves. A later row of the same kind replaces
            // the earlier curve.
            if (kind >= 0 && kind < CurveCount && zvr::blob::Pairs(points, x, y)) {
                m_curves[kind] = std::make_unique<Itr2D>(std::move(x), std::move(y));
            }
        }
    }
    FetchLists();
    return true;
}

// Selects by m_id, so the sweep row must have been read first.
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
        case 0:
            Columns(data, count, {&m_markAX, &m_markAY, &m_markAY1});
            break;
        case 1:
            Columns(data, count, {&m_markBX});
            break;
        case 2:
            Columns(data, count, {&m_lowerNormX, &m_lowerChromX});
            break;
        case 3:
            Columns(data, count, {&m_upperNormX, &m_upperChromX});
            break;
        default:
            break;
        }
    }
}
