/*
 * Loads calibration curves with their points, finds which curves and results belong together, and
 * supplies extents, axis titles and a derived line for plotting. FetchPoly looks up the type,
 * creates the matching class and calls Fetch, which reads the curve row, then its points, then the
 * stored fit, and ends with FetchMore for what the class adds. ReadVL depends on that fit and on
 * the GPC values read by Fetch. Database NULLs become kMissing, or 0 for a result id, and later
 * code tests for these.
 */
#include "platform/datamodel/results/CalCurveDb.h"

#include "platform/datamodel/signals/BlobValues.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/types/Missing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

IMPLEMENT_DYNAMIC(CalCurveDb, CalCurve)
IMPLEMENT_DYNCREATE(CalCurveLC, CalCurveDb)
IMPLEMENT_DYNCREATE(CalCurveGPC, CalCurveDb)

namespace {

// Grows `extent` by a point; `any` tells whether it holds one already.
void Include(FRect& extent, bool& any, double x, double y) {
    // The first point replaces the extent, so whatever the rectangle held before, such as a corner
    // at 0, does not widen it.
    if (!any) {
        extent = FRect(x, y, x, y);
        any = true;
        return;
    }
    extent.left = std::min(extent.left, x);
    extent.right = std::max(extent.right, x);
    extent.bottom = std::min(extent.bottom, y);
    extent.top = std::max(extent.top, y);
}

// The one unit in `column` over the runs that curve `id`'s points come from (with their
// injections, and `join`), empty ones left out; empty when there is none or they differ, as no
// single unit then heads the axis.
CString SharedUnit(UINT id, LPCTSTR column, LPCTSTR join) {
    // The column and join become part of the SQL text, so they must be fixed strings from the
    // code; only the curve id is bound.
    const CString sql =
        CString("SELECT DISTINCT ") + column +
        " FROM calpoint p JOIN result r ON r.id = p.result_id "
        "JOIN chromatogram c ON c.id = r.chrom_id JOIN injection i ON i.id = c.injection_id " +
        join + " WHERE p.curve_id = :id";
    CString unit, row;
    DbQuery query(sql);
    query.In(":id", id).Out(row);
    if (!query.Run())
        return "";
    while (query.Next()) {
        if (row.IsEmpty())
            continue;
        // A second, different unit settles the answer: "mg" and "ug" give an empty text.
        if (!unit.IsEmpty() && unit != row)
            return "";
        unit = row;
    }
    return unit;
}

// "Amount (mg)", or the name alone without a unit.
CString WithUnit(LPCTSTR name, const CString& unit) {
    return unit.IsEmpty() ? CString(name) : CString(name) + " (" + unit + ")";
}

} // namespace

// The class has to be known before loading, because NewPoint and FetchMore depend on it. An
// unknown type or a failed Fetch gives null; otherwise the caller owns the curve.
CalCurveDb* CalCurveDb::FetchPoly(UINT id) {
    std::unique_ptr<CalCurveDb> curve;
    switch (TypeFromId(id)) {
    case TypeLC: curve = std::make_unique<CalCurveLC>(); break;
    case TypeGPC: curve = std::make_unique<CalCurveGPC>(); break;
    default: return nullptr;
    }
    return curve->Fetch(id) ? curve.release() : nullptr;
}

int CalCurveDb::TypeFromId(UINT id) {
    return DbQuery::LookUp("SELECT type FROM calcurve WHERE id = :id", id);
}

// Results come curve by curve, each curve's in the order of their first point, and ids already in
// the list are not added again. Points of results 7 and 5 on one curve and 5 and 9 on the next
// give 7, 5, 9. A curve whose query fails is skipped.
void CalCurveDb::GetResultOfCurves(const Ids& curves, Ids& results) {
    for (int i = 0; i < curves.GetSize(); ++i) {
        int result = 0;
        DbQuery query("SELECT result_id FROM calpoint WHERE curve_id = :id AND result_id IS NOT NULL "
                      "GROUP BY result_id ORDER BY min(seq)");
        query.In(":id", static_cast<UINT>(curves.GetAt(i))).Out(result);
        if (!query.Run()) {
            continue;
        }
        while (query.Next()) {
            if (!results.Find(static_cast<UINT>(result))) {
                results.Add(static_cast<DWORD>(result));
            }
        }
    }
}

// Joins the curve the result refers to with the curves that use it as a calibration point. UNION
// drops repeats within the query; Find drops those the caller's list already held.
void CalCurveDb::GetCurvesOfResult(UINT result, Ids& curves) {
    int curve = 0;
    DbQuery query("SELECT calcurve_id FROM result WHERE id = :id AND calcurve_id IS NOT NULL "
                  "UNION SELECT curve_id FROM calpoint WHERE result_id = :id ORDER BY 1");
    query.In(":id", result).Out(curve);
    if (!query.Run()) {
        return;
    }
    while (query.Next()) {
        if (!curves.Find(static_cast<UINT>(curve))) {
            curves.Add(static_cast<DWORD>(curve));
        }
    }
}

// Meant for a newly created curve, as the points are added to those already held.
bool CalCurveDb::Fetch(UINT id) {
    int resultNull = 0, r2Null = 0, kNull = 0, alphaNull = 0;
    double r2 = 0.0, k = 0.0, alpha = 0.0;
    std::vector<BYTE> coefficients;
    DbQuery query(
        "SELECT id, name, type, fit_type, result_id, r2, coefficients, vl_k, vl_alpha FROM calcurve "
        "WHERE id = :id");
    // The outputs are bound by position, so their order must follow the column list of the SELECT.
    query.In(":id", id).Out(m_id).Out(m_name).Out(m_type).Out(m_fitType).Out(m_resultId, &resultNull);
    query.Out(r2, &r2Null).Out(coefficients).Out(k, &kNull).Out(alpha, &alphaNull);
    if (!query.First()) {
        return false;
    }
    // A NULL constant becomes kMissing, which ReadVL takes as a reason to draw no line.
    if (auto* gpc = dynamic_cast<CalCurveGPC*>(this)) {
        gpc->m_vlK = kNull ? kMissing : k;
        gpc->m_vlAlpha = alphaNull ? kMissing : alpha;
    }
    // This point serves only as the buffer the query writes into; each row is copied to a point of
    // its own below.
    std::unique_ptr<CalPoint> row(NewPoint());
    int pointResultNull = 0, vlXNull = 0, vlYNull = 0;
    double vlX = 0.0, vlY = 0.0;
    DbQuery points(
        "SELECT result_id, level, x, y, mark, vl_x, vl_y, vl_mark FROM calpoint WHERE curve_id = :id "
        "ORDER BY seq");
    points.In(":id", id).Out(row->m_resultId, &pointResultNull).Out(row->m_level).Out(row->m_x).Out(row->m_y);
    int vlMark = 0;
    points.Out(row->m_mark).Out(vlX, &vlXNull).Out(vlY, &vlYNull).Out(vlMark);
    if (points.Run()) {
        while (points.Next()) {
            CalPoint* p = NewPoint();
            // The indicator belongs to the current row: a point without a result gets 0, whatever
            // the buffer holds.
            p->m_resultId = pointResultNull ? 0 : row->m_resultId;
            p->m_level = row->m_level;
            p->m_x = row->m_x;
            p->m_y = row->m_y;
            p->m_mark = row->m_mark;
            if (auto* g = dynamic_cast<CalPointGPC*>(p)) {
                g->m_vlX = vlXNull ? kMissing : vlX;
                g->m_vlY = vlYNull ? kMissing : vlY;
                g->m_vlMark = vlMark;
            }
            m_calPoints.Add(p);
            // A marked point stays in the list but is passed on with 0.0 instead of 1.0 as the
            // third argument.
            AddPoint(p->m_x, p->m_y, p->m_mark ? 0.0 : 1.0);
        }
    }
    // The stored fit is the one the curve was calibrated with; keep it rather than refit.
    std::vector<double> coef;
    // Between one and four coefficients are accepted. With none, more, or an unreadable blob the
    // curve keeps its points but takes over no stored fit.
    if (zvr::blob::Doubles(coefficients, coef) && !coef.empty() && coef.size() <= 4) {
        std::copy(coef.begin(), coef.end(), m_coef);
        m_statistic = r2Null ? 0.0 : r2;
        m_fitted = TRUE;
    }
    return FetchMore();
}

// A point counts only when both coordinates are present; marked points count too. Points (1, 10)
// and (3, 4) give left 1, right 3, bottom 4, top 10. Without a usable point the result is false
// and the extent is unchanged.
BOOL CalCurveDb::MinMaxPoints(FRect& extent) const {
    bool any = false;
    for (int i = 0; i < m_calPoints.GetSize(); ++i) {
        const auto* p = static_cast<const CalPoint*>(m_calPoints.GetAt(i));
        if (p->m_x != kMissing && p->m_y != kMissing) {
            Include(extent, any, p->m_x, p->m_y);
        }
    }
    return any;
}

// Uses m_id, so the curve row must have been read first.
bool CalCurveLC::FetchMore() {
    CalAvg row;
    DbQuery query("SELECT level, x, y, deviation FROM calavg WHERE curve_id = :id ORDER BY level");
    query.In(":id", m_id).Out(row.m_level).Out(row.m_x).Out(row.m_y).Out(row.m_deviation);
    if (query.Run()) {
        while (query.Next()) {
            m_averages.Add(new CalAvg(row));
        }
    }
    // The amounts are those of the standards' vials; the responses are peak areas, in the unit
    // of the channel times seconds.
    m_amountUnit = SharedUnit(m_id, "a.unit", "JOIN vialamount a ON a.vial_id = i.vial_id");
    // Areas can share a unit only if their channels do: "mV" becomes "mV*sec", while differing
    // channel units leave the response without one.
    const CString channel = SharedUnit(m_id, "c.units", "");
    m_responseUnit = channel.IsEmpty() ? CString() : channel + "*sec";
    return true;
}

CString CalCurveLC::GetXTitle() const {
    return WithUnit("Amount", m_amountUnit);
}

CString CalCurveLC::GetYTitle() const {
    return WithUnit("Response", m_responseUnit);
}

// The vertical extent is in log10 units, so a y of 100 counts as 2. Testing for y above 0 keeps
// the logarithm defined and also drops kMissing, which is negative. The cast requires that the
// curve holds CalPointGPC points only.
BOOL CalCurveGPC::MinMaxVLPoints(FRect& extent) const {
    bool any = false;
    for (int i = 0; i < m_calPoints.GetSize(); ++i) {
        const auto* p = static_cast<const CalPointGPC*>(m_calPoints.GetAt(i));
        if (p->m_vlX != kMissing && p->m_vlY > 0.0) {
            Include(extent, any, p->m_vlX, std::log10(p->m_vlY));
        }
    }
    return any;
}

// Gives the line log K + (1 + alpha) * log M at evenly spaced x between the outermost usable
// points. With K 0.0001, alpha 0.7 and log M 5 that is -4 + 8.5 = 4.5.
Itr2D* CalCurveGPC::ReadVL(int points) const {
    FRect extent;
    // K at or below 0 has no logarithm, and the test covers a missing K as well. MinMaxVLPoints
    // comes last because it also fills the extent used below. Failure gives a failed Itr2D, not
    // null.
    if (!IsFitted() || points < 1 || m_vlK <= 0.0 || m_vlAlpha == kMissing || !MinMaxVLPoints(extent)) {
        return Itr2D::MakeFailed();
    }
    std::vector<double> x(static_cast<size_t>(points)), y(x.size());
    for (int i = 0; i < points; ++i) {
        // The last x is taken straight from the right edge, free of rounding, which also avoids
        // dividing by 0 for a single point. From 10 to 20 with five points x runs 10, 12.5, 15,
        // 17.5, 20.
        const double v = i + 1 == points ? extent.right : extent.left + extent.Width() * i / (points - 1);
        x[static_cast<size_t>(i)] = v;
        y[static_cast<size_t>(i)] = std::log10(m_vlK) + (1.0 + m_vlAlpha) * Calc(v); // Calc gives log M
    }
    return new Itr2D(std::move(x), std::move(y));
}
