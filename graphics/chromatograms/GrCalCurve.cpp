/*
 * Draws a calibration curve's fitted line with its points and level averages on top, finds the
 * mark under the mouse and works out the extent. SetCalCurve comes first, as it reads the line
 * that the base class draws. Drawing, picking and scaling each ask LCPair and GPCPair which kind
 * of curve and definition they have, and add no marks when the two do not match. Drawing and
 * picking place marks by the same coordinates, so a mark is hit where it is seen. A hit is kept in
 * m_selected, which the next Draw paints last in another pen.
 */
#include "graphics/chromatograms/GrCalCurve.h"

#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <cmath>
#include <memory>

IMPLEMENT_DYNCREATE(GrCalCurve, GrCurve)

namespace {

constexpr int kFitInverse = 14, kFitLogLog = 15;
constexpr int kReadPoints = 100;
// The selected point's pen outside overlay mode.
constexpr int kSelectedLCPen = 7, kSelectedGPCPen = 5;

// A mark of zero is unmarked; every other value counts as marked.
bool Visible(const DefCalPlot* def, int mark) {
    return mark == 0 ? def->m_showUnmarked != 0 : def->m_showMarked != 0;
}

} // namespace

// ---- Shared marks of the calibration plots

namespace CalMarks {

// Four lines rather than a GDI Rectangle, which would also fill the inside with the current brush
// and cover the curve. LineTo leaves out its end pixel, so each side supplies the corner the one
// before it left open.
void DrawRect(CDC* dc, const CRect& r) {
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->LineTo(r.right, r.bottom);
    dc->LineTo(r.left, r.bottom);
    dc->LineTo(r.left, r.top);
}

// Checked before a conversion to device units, because NaN and infinity have no integer
// counterpart.
bool Placeable(FPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x != kMissing && p.y != kMissing;
}

// Only x is compared with the view; a point above or below it still goes to the device.
void DrawPoint(MDC* dc, CPen* pen, FPoint at, bool crossed, const FRect& view) {
    if (!Placeable(at) || at.x < view.left || at.x > view.right)
        return;
    // The square has a fixed size around the converted point and does not grow with the zoom: a
    // centre at 1000 gives sides at 950 and 1050.
    const CPoint p = dc->WPtoLP(at);
    // The scope ends before the caller frees the pen, since GDI cannot delete a pen that is still
    // selected.
    DCScope scope(dc);
    scope.Select(pen);
    CDC* source = dc->GetDC();
    DrawRect(source, CRect(p.x - Half, p.y - Half, p.x + Half, p.y + Half));
    if (crossed) {
        source->MoveTo(p.x - Half, p.y - Half);
        source->LineTo(p.x + Half, p.y + Half);
        source->MoveTo(p.x + Half, p.y - Half);
        source->LineTo(p.x - Half, p.y + Half);
    }
}

// The edges count as hits: for a centre at 1000, mouse positions from 950 to 1050 match.
int PointPicked(const CPoint& p, const PickRegion& region) {
    const CPoint& m = region.m_devicePoint;
    return p.x - Half <= m.x && m.x <= p.x + Half && p.y - Half <= m.y && m.y <= p.y + Half;
}

FRect Widened(const FRect& r, const FRect& points) {
    FRect out;
    FRect::UnionRect(out, r, points);
    // World y grows upward, so the height is top minus bottom. A joined range of 0 to 10 in x and
    // 0 to 100 in y becomes -0.6 to 10.6 and -15 to 115.
    const double dx = MarginX * (out.right - out.left), dy = MarginY * (out.top - out.bottom);
    out.left -= dx;
    out.right += dx;
    out.top += dy;
    out.bottom -= dy;
    return out;
}

// GrCurve::Draw takes its pens from the object, so both numbers are replaced for the call and put
// back afterwards. The call names GrCurve explicitly: a virtual call would reach GrCalCurve::Draw,
// which calls this function again without end.
void DrawLine(GrCurve& grob, MDC* dc, DrawDef2D* def, int index) {
    if (def->m_multiCurve == Overlay) {
        grob.GrCurve::Draw(dc, def, index);
        return;
    }
    const int pen = grob.m_penNumber, alt = grob.m_altPenNumber;
    grob.m_penNumber = grob.m_altPenNumber = LinePen;
    grob.GrCurve::Draw(dc, def, index);
    grob.m_penNumber = pen;
    grob.m_altPenNumber = alt;
}

// The caller owns the pen and must free it.
CPen* NewPen(DrawDef2D* def, int entry) {
    auto* pen = new CPen;
    pen->CreatePenIndirect(&def->Pen(entry));
    return pen;
}

} // namespace CalMarks

// ---- GrCalCurve

// The iterator is always this object's: made by SetCalCurve, or the copy's own.
GrCalCurve::~GrCalCurve() {
    delete m_curve;
    m_curve = nullptr;
}

// The old iterator is freed before the new one is set. m_selected stays as it was, which drawing
// allows for by looking it up among the curve's points before using it.
void GrCalCurve::SetCalCurve(CalCurve* curve) {
    m_calCurve = curve;
    delete m_curve;
    m_curve = nullptr;
    Init(curve ? curve->Read(kReadPoints) : nullptr, 1, 0);
}

// Curve and definition must both be of the LC kind for the casts to hold. An LC curve with a GPC
// definition gets null here and from GPCPair, and Draw then draws nothing, not even the line.
CalCurveLC* GrCalCurve::LCPair(DrawDef2D* def) const {
    if (m_calCurve && def && m_calCurve->IsKindOf(RUNTIME_CLASS(CalCurveLC)) &&
        def->IsKindOf(RUNTIME_CLASS(DefLCCalPlot)))
        return static_cast<CalCurveLC*>(m_calCurve);
    return nullptr;
}

CalCurveGPC* GrCalCurve::GPCPair(DrawDef2D* def) const {
    if (m_calCurve && def && m_calCurve->IsKindOf(RUNTIME_CLASS(CalCurveGPC)) &&
        def->IsKindOf(RUNTIME_CLASS(DefGPCCalPlot)))
        return static_cast<CalCurveGPC*>(m_calCurve);
    return nullptr;
}

// Under the inverse fit x = 4 is plotted at 0.25; under the log-log fit (100, 1000) is plotted at
// (2, 3). The guards keep zero out of the division and non-positive values out of the logarithms.
FPoint GrCalCurve::Plotted(double x, double y) const {
    const int fit = m_calCurve ? m_calCurve->GetFitType() : 0;
    if (fit == kFitInverse && x != 0.0)
        return FPoint(1.0 / x, y);
    if (fit == kFitLogLog && x > 0.0 && y > 0.0)
        return FPoint(std::log10(x), std::log10(y));
    return FPoint(x, y);
}

// The caller owns the pen. In overlay mode the entry is ignored, and a selected mark differs from
// the others only if m_altPen is set.
CPen* GrCalCurve::RolePen(DrawDef2D* def, int entry, bool selected) const {
    if (def->m_multiCurve != CalMarks::Overlay)
        return CalMarks::NewPen(def, entry);
    return CalMarks::NewPen(def, selected && m_altPen ? m_altPenNumber : m_penNumber);
}

// ---- Drawing

void GrCalCurve::Draw(MDC* dc, DrawDef2D* def, int index) {
    // The line goes first so that the marks lie over it.
    if (CalCurveLC* lc = LCPair(def)) {
        CalMarks::DrawLine(*this, dc, def, index);
        DrawCalPointsLC(dc, lc, static_cast<DefLCCalPlot*>(def));
    } else if (CalCurveGPC* gpc = GPCPair(def)) {
        CalMarks::DrawLine(*this, dc, def, index);
        DrawCalPointsGPC(dc, gpc, static_cast<DefGPCCalPlot*>(def));
    }
}

void GrCalCurve::DrawCalPointsLC(MDC* dc, CalCurveLC* curve, DefLCCalPlot* def) {
    const std::unique_ptr<CPen> points(RolePen(def, CalMarks::PointsPen, false));
    const std::unique_ptr<CPen> levels(RolePen(def, CalMarks::LevelsPen, false));
    const std::unique_ptr<CPen> bars(RolePen(def, CalMarks::ErrorBarsPen, false));
    const std::unique_ptr<CPen> selected(RolePen(def, kSelectedLCPen, true));
    // m_selected is an untyped pointer. Finding its address in one of the lists tells whether it
    // is a CalPoint or a CalAvg, and a pointer that is in neither list is never dereferenced.
    bool selectedIsPoint = false, selectedIsLevel = false;
    for (int i = 0; i < curve->m_calPoints.GetSize(); ++i) {
        auto* p = static_cast<CalPoint*>(curve->m_calPoints.GetAt(i));
        // The selected point is held back and drawn after the others, so that no neighbour covers
        // it.
        if (p == m_selected)
            selectedIsPoint = true;
        else if (Visible(def, p->m_mark))
            DrawCalPoint(dc, points.get(), p);
    }
    for (int i = 0; i < curve->m_averages.GetSize(); ++i) {
        auto* level = static_cast<CalAvg*>(curve->m_averages.GetAt(i));
        if (level == m_selected) {
            selectedIsLevel = true;
            continue;
        }
        if (def->m_showAverages)
            DrawAvgPoint(dc, levels.get(), level);
        if (def->m_showErrorBars)
            DrawErrorBars(dc, bars.get(), level);
    }
    // Selection does not override the settings: a selected mark of a hidden kind stays hidden.
    if (selectedIsPoint) {
        auto* p = static_cast<CalPoint*>(m_selected);
        if (Visible(def, p->m_mark))
            DrawCalPoint(dc, selected.get(), p);
    } else if (selectedIsLevel) {
        auto* level = static_cast<CalAvg*>(m_selected);
        if (def->m_showAverages)
            DrawAvgPoint(dc, selected.get(), level);
        if (def->m_showErrorBars)
            DrawErrorBars(dc, selected.get(), level);
    }
}

void GrCalCurve::DrawCalPointsGPC(MDC* dc, CalCurveGPC* curve, DefGPCCalPlot* def) {
    const std::unique_ptr<CPen> points(RolePen(def, CalMarks::PointsPen, false));
    const std::unique_ptr<CPen> selected(RolePen(def, kSelectedGPCPen, true));
    bool selectedIsPoint = false;
    for (int i = 0; i < curve->m_calPoints.GetSize(); ++i) {
        auto* p = static_cast<CalPoint*>(curve->m_calPoints.GetAt(i));
        if (p == m_selected)
            selectedIsPoint = true;
        else if (Visible(def, p->m_mark))
            DrawCalPoint(dc, points.get(), p);
    }
    auto* p = static_cast<CalPoint*>(m_selected);
    // The cast above converts the pointer without reading it; m_mark is read only once the list
    // has shown that the pointer is a point.
    if (selectedIsPoint && Visible(def, p->m_mark))
        DrawCalPoint(dc, selected.get(), p);
}

void GrCalCurve::DrawCalPoint(MDC* dc, CPen* pen, CalPoint* point) {
    FPoint at;
    if (point->IsKindOf(RUNTIME_CLASS(CalPointLC)))
        at = Plotted(point->m_x, point->m_y);
    else if (point->IsKindOf(RUNTIME_CLASS(CalPointGPC)))
        at = FPoint(static_cast<CalPointGPC*>(point)->RtOrVe(),
                    static_cast<CalPointGPC*>(point)->LogMwOrLogHv());
    else
        return;
    // Tested on the stored values, because Plotted may already have turned kMissing into an
    // ordinary number through 1 / x or a logarithm.
    if (point->m_x == kMissing || point->m_y == kMissing)
        return;
    CalMarks::DrawPoint(dc, pen, at, point->m_mark != 0, m_view);
}

void GrCalCurve::DrawAvgPoint(MDC* dc, CPen* pen, CalAvg* level) {
    const FPoint at = Plotted(level->m_x, level->m_y);
    if (level->m_x == kMissing || level->m_y == kMissing || !CalMarks::Placeable(at) || at.x < m_view.left ||
        at.x > m_view.right)
        return;
    const CPoint p = dc->WPtoLP(at);
    DCScope scope(dc);
    scope.Select(pen);
    CRect inner(p.x - CalMarks::InnerHalf, p.y - CalMarks::InnerHalf, p.x + CalMarks::InnerHalf,
                p.y + CalMarks::InnerHalf);
    CalMarks::DrawRect(dc->GetDC(), inner);
    // Growing the inner half side of 25 by 25 gives 50, so the outer square is as large as a
    // point's.
    inner.InflateRect(CalMarks::InnerHalf, CalMarks::InnerHalf);
    CalMarks::DrawRect(dc->GetDC(), inner);
}

void GrCalCurve::DrawErrorBars(MDC* dc, CPen* pen, CalAvg* level) {
    const FPoint at = Plotted(level->m_x, level->m_y);
    if (level->m_x == kMissing || level->m_y == kMissing)
        return;
    // The deviation is added to the plotted y: a level at 3 with a deviation of 0.5 gets caps at
    // 3.5 and 2.5. No stem joins them.
    const FPoint top(at.x, at.y + level->m_deviation), bottom(at.x, at.y - level->m_deviation);
    if (!CalMarks::Placeable(top) || !CalMarks::Placeable(bottom) || at.x < m_view.left ||
        at.x > m_view.right)
        return;
    DCScope scope(dc);
    scope.Select(pen);
    CDC* source = dc->GetDC();
    // At a quarter turn the world's y axis runs along device x, so the caps must run along device
    // y to stay across it.
    const bool upright = dc->GetRotation() == Rotate0 || dc->GetRotation() == Rotate180;
    for (const FPoint& end : {top, bottom}) {
        const CPoint p = dc->WPtoLP(end);
        if (upright) {
            source->MoveTo(p.x - CalMarks::CapHalf, p.y);
            source->LineTo(p.x + CalMarks::CapHalf, p.y);
        } else {
            source->MoveTo(p.x, p.y - CalMarks::CapHalf);
            source->LineTo(p.x, p.y + CalMarks::CapHalf);
        }
    }
}

// ---- Picking

int GrCalCurve::Picked(MDC* dc, DrawDef2D* def, PickRegion region) {
    // The flags start afresh with each pick, but m_selected changes only on a hit, so a miss keeps
    // the earlier selection.
    m_curvePicked = m_pointPicked = 0;
    m_curvePicked = GrCurve::Picked(dc, def, region);
    CObject* p = nullptr;
    if (CalCurveLC* lc = LCPair(def))
        p = PickedPointLC(dc, lc, static_cast<DefLCCalPlot*>(def), region);
    else if (CalCurveGPC* gpc = GPCPair(def))
        p = PickedPointGPC(dc, gpc, static_cast<DefGPCCalPlot*>(def), region);
    if (p) {
        m_selected = p;
        // A hit on a point counts as a hit on the curve as well, even away from the line.
        m_pointPicked = m_curvePicked = 1;
    }
    return m_curvePicked || m_pointPicked;
}

// Points are tried before levels, and the first match in list order wins where squares overlap.
// Points hidden by the settings cannot be picked.
CObject* GrCalCurve::PickedPointLC(MDC* dc, CalCurveLC* curve, DefLCCalPlot* def, PickRegion region) {
    auto hit = [&](double x, double y) {
        const FPoint at = Plotted(x, y);
        return x != kMissing && y != kMissing && CalMarks::Placeable(at) &&
               CalMarks::PointPicked(dc->WPtoLP(at), region);
    };
    for (int i = 0; i < curve->m_calPoints.GetSize(); ++i) {
        auto* p = static_cast<CalPoint*>(curve->m_calPoints.GetAt(i));
        if (Visible(def, p->m_mark) && hit(p->m_x, p->m_y))
            return p;
    }
    // Levels can be picked only while their squares are shown; error bars alone offer nothing to
    // hit.
    if (!def->m_showAverages)
        return nullptr;
    for (int i = 0; i < curve->m_averages.GetSize(); ++i) {
        auto* level = static_cast<CalAvg*>(curve->m_averages.GetAt(i));
        if (hit(level->m_x, level->m_y))
            return level;
    }
    return nullptr;
}

CObject* GrCalCurve::PickedPointGPC(MDC* dc, CalCurveGPC* curve, DefGPCCalPlot* def, PickRegion region) {
    for (int i = 0; i < curve->m_calPoints.GetSize(); ++i) {
        auto* p = static_cast<CalPointGPC*>(curve->m_calPoints.GetAt(i));
        const FPoint at(p->RtOrVe(), p->LogMwOrLogHv());
        if (Visible(def, p->m_mark) && CalMarks::Placeable(at) &&
            CalMarks::PointPicked(dc->WPtoLP(at), region))
            return p;
    }
    return nullptr;
}

// ---- Extent

FRect GrCalCurve::GetMinMax(DrawDef2D* def, FRect limits) {
    FRect r = GrCurve::GetMinMax(def, limits);
    CalCurveDb* stored = LCPair(def);
    if (!stored)
        stored = GPCPair(def);
    FRect points;
    // A non-null stored curve implies a non-null def, since both pair functions test it, so def
    // can be read here. Under other y scalings, or without point ranges, the line's extent stands.
    if (stored && def->m_yScaling == 0 && stored->MinMaxPoints(points))
        r = CalMarks::Widened(r, points);
    // The view is reset to the whole extent, so a zoom has to be applied again afterwards. The
    // marks are tested against this m_view when drawn.
    m_extent = m_view = r;
    return r;
}
