/*
 * Builds the plot of one sweep from four curve objects and keeps them in step with the sweep and
 * the definition. SetSweep hands the sweep to the objects and then applies the held definition
 * again; SetDrawDef turns the three optional objects on or off and asks for a new layout.
 * AnnotatePickedTime relies on that layout, pairing the visible objects with the sub-plots in
 * order.
 */
#include "graphics/chromatograms/PatternDrawable.h"

#include "graphics/chromatograms/PatMatchGrob.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/framework/curves/Itr2D.h"

namespace {

constexpr int kCross = 100; // half the size of a picked-time cross, device units

} // namespace

PatternDrawable::PatternDrawable(DrawDef2D*) : PlotDrawable2D(nullptr) {
    m_chromGrob = new PatMatchChromGrob;
    m_rsdGrob = new PatMatchRSDGrob;
    m_normGrob = new PatMatchNormGrob;
    m_offsetGrob = new PatMatchOffsetGrob;
    AddGrob(m_chromGrob, 1);
    AddGrob(m_rsdGrob, 1);
    AddGrob(m_normGrob, 1);
    AddGrob(m_offsetGrob, 1);
}

void PatternDrawable::SetSweep(SweepTool* sweep) {
    m_sweep = sweep;
    m_chromGrob->SetSweep(sweep);
    m_rsdGrob->SetSweep(sweep);
    m_normGrob->SetSweep(sweep);
    m_offsetGrob->SetSweep(sweep);
    // The definition stays in use, hence 0 for deleteOld; applying it again renews visibility,
    // scaling and layout for the new sweep.
    SetDrawDef(m_def, 0);
}

void PatternDrawable::SetDrawDef(DrawDef2D* def, int deleteOld) {
    PlotDrawable2D::SetDrawDef(def, deleteOld);
    const DefPatternPlot& settings = PatMatchGrob::Settings(m_def);
    m_rsdGrob->m_visible = settings.m_showRSD != 0;
    m_normGrob->m_visible = settings.m_showNormalized != 0;
    m_offsetGrob->m_visible = settings.m_showOffset != 0;
    // The views follow the sub-plots now shown.
    SetScaling(m_xScaling, m_yScaling, m_normFactor);
    m_layoutNeeded = 1;
}

void PatternDrawable::AnnotatePickedTime(CDC* dc, double t) {
    // k moves on only for a visible object, so a hidden one uses up no sub-plot: with the RSD
    // object hidden, the normalised one takes sub-plot 1.
    size_t k = 0;
    for (int i = 0; i < m_grobs.GetSize() && k < m_subPlots.size(); ++i) {
        const Grob* g = m_grobs[i];
        if (!g->m_visible)
            continue;
        const SubPlotInfo& sub = m_subPlots[k++];
        MDC map(dc, sub.m_area, sub.m_view, Rotate0, MDC::OriginLeft);
        SetClippingRegion(dc, sub.m_area);
        const Itr2D* curve = sub.m_grob ? sub.m_grob->m_curve : nullptr;
        if (curve && curve->Count() > 0 && curve->XAt(0) <= t && t <= curve->XAt(curve->Count() - 1)) {
            double y = curve->Y(t);
            // The offset object shows clamped values, so the cross needs the same clamp to sit on
            // the drawn curve.
            if (sub.m_grob == m_offsetGrob)
                y = m_offsetGrob->Clamp(y);
            const FRect& v = sub.m_view;
            if (t > v.left && t < v.right && y > v.bottom && y < v.top) {
                const CPoint p = map.WPtoLP(FPoint(t, y));
                dc->MoveTo(p.x - kCross, p.y + kCross);
                dc->LineTo(p.x + kCross, p.y - kCross);
                dc->MoveTo(p.x - kCross, p.y - kCross);
                dc->LineTo(p.x + kCross, p.y + kCross);
            }
        }
        dc->SelectClipRgn(nullptr);
    }
}
