/*
 * Draws a calibration curve's line with its points on top, and answers picks on both.
 * SetCalCurveGPC supplies the curve and builds the iterator the base class works on; Draw, Picked
 * and GetMinMax then ask Pair whether a curve and a definition of the right class are both
 * present. Drawing and picking place a point through Plotted, so a hit falls where the mark
 * stands. A picked point stays in m_selected, which Draw paints last.
 */
#include "graphics/chromatograms/GrVLCalCurve.h"

#include "graphics/chromatograms/GrCalCurve.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/framework/types/Missing.h"

#include <cmath>
#include <memory>

IMPLEMENT_DYNCREATE(GrVLCalCurve, GrCurve)

namespace {

constexpr int kVLReadPoints = 100;
constexpr int kSelectedPen = 5;

// Drawing and picking both ask here, so a point whose switch is off can be neither seen nor hit.
bool Visible(const DefGPCCalPlot* def, const CalPointGPC* p) {
    return p->m_vlMark == 0 ? def->m_showUnmarked != 0 : def->m_showMarked != 0;
}

} // namespace

// The iterator is always this object's: made by SetCalCurveGPC, or the copy's own.
GrVLCalCurve::~GrVLCalCurve() {
    delete m_curve;
    m_curve = nullptr;
}

void GrVLCalCurve::SetCalCurveGPC(CalCurveGPC* curve) {
    m_calCurve = curve;
    // Init is given own as 0, so the old iterator has to be deleted here before its pointer is
    // replaced.
    delete m_curve;
    m_curve = nullptr;
    Init(curve ? curve->ReadVL(kVLReadPoints) : nullptr, 1, 0);
}

DefGPCCalPlot* GrVLCalCurve::Pair(DrawDef2D* def) const {
    return m_calCurve && def && def->IsKindOf(RUNTIME_CLASS(DefGPCCalPlot)) ? static_cast<DefGPCCalPlot*>(def)
                                                                            : nullptr;
}

// A y of 1000 plots at 3.
FPoint GrVLCalCurve::Plotted(const CalPointGPC& point) {
    return FPoint(point.m_vlX, std::log10(point.m_vlY));
}

void GrVLCalCurve::Draw(MDC* dc, DrawDef2D* def, int index) {
    DefGPCCalPlot* gpc = Pair(def);
    if (!gpc)
        return;
    CalMarks::DrawLine(*this, dc, def, index);
    DrawCalPointsGPC(dc, m_calCurve, gpc);
}

void GrVLCalCurve::DrawCalPointsGPC(MDC* dc, CalCurveGPC* curve, DefGPCCalPlot* def) {
    const bool overlay = def->m_multiCurve == CalMarks::Overlay;
    const std::unique_ptr<CPen> points(CalMarks::NewPen(def, overlay ? m_penNumber : CalMarks::PointsPen));
    const std::unique_ptr<CPen> selected(
        CalMarks::NewPen(def, overlay ? (m_altPen ? m_altPenNumber : m_penNumber) : kSelectedPen));
    bool selectedFound = false;
    for (int i = 0; i < curve->m_calPoints.GetSize(); ++i) {
        auto* p = static_cast<CalPointGPC*>(curve->m_calPoints.GetAt(i));
        if (p == m_selected)
            selectedFound = true;
        else if (Visible(def, p))
            DrawCalPointGPC(dc, points.get(), p);
    }
    // m_selected is read only once the loop has met its address in this curve, so a selection left
    // from another curve is not dereferenced.
    auto* p = static_cast<CalPointGPC*>(m_selected);
    if (selectedFound && Visible(def, p))
        DrawCalPointGPC(dc, selected.get(), p);
}

// A point whose hydrodynamic volume has no logarithm cannot be placed and is left out.
void GrVLCalCurve::DrawCalPointGPC(MDC* dc, CPen* pen, CalPointGPC* point) {
    if (point && point->m_vlX != kMissing && point->m_vlY != kMissing)
        CalMarks::DrawPoint(dc, pen, Plotted(*point), point->m_vlMark != 0, m_view);
}

int GrVLCalCurve::Picked(MDC* dc, DrawDef2D* def, PickRegion region) {
    m_curvePicked = m_pointPicked = 0;
    m_curvePicked = GrCurve::Picked(dc, def, region);
    if (DefGPCCalPlot* gpc = Pair(def)) {
        if (CObject* p = PickedPointGPC(dc, m_calCurve, gpc, region)) {
            // A hit point also counts as a hit on the curve. A miss leaves the earlier selection
            // in place.
            m_selected = p;
            m_curvePicked = m_pointPicked = 1;
        }
    }
    return m_curvePicked || m_pointPicked;
}

CObject* GrVLCalCurve::PickedPointGPC(MDC* dc, CalCurveGPC* curve, DefGPCCalPlot* def, PickRegion region) {
    for (int i = 0; i < curve->m_calPoints.GetSize(); ++i) {
        auto* p = static_cast<CalPointGPC*>(curve->m_calPoints.GetAt(i));
        const FPoint at = Plotted(*p);
        if (Visible(def, p) && CalMarks::Placeable(at) && CalMarks::PointPicked(dc->WPtoLP(at), region))
            return p;
    }
    return nullptr;
}

FRect GrVLCalCurve::GetMinMax(DrawDef2D* def, FRect limits) {
    FRect r = GrCurve::GetMinMax(def, limits);
    FRect points;
    if (Pair(def) && def->m_yScaling == 0 && m_calCurve->MinMaxVLPoints(points))
        r = CalMarks::Widened(r, points);
    // The base class measured the line alone, so the range widened by the points must be stored
    // again; DrawCalPointGPC passes m_view on.
    m_extent = m_view = r;
    return r;
}
