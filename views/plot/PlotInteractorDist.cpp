/*
 * A left press is handled in two steps: the pick test gathers the visible curves and reports
 * through two flags, then the handler starts a rubber band only if the press lay in the plot area
 * and hit no curve.
 */
#include "views/plot/PlotInteractorDist.h"

#include "graphics/chromatograms/GpcDistDrawable.h"
#include "graphics/chromatograms/GrDistCurve.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "views/plot/PlotHostLink.h"

PlotInteractorDist::PlotInteractorDist(GpcDistDrawable& drawable, CWnd& window)
    : PlotInteractor2D(drawable, window), m_dist(drawable) {}

void PlotInteractorDist::CheckButtonDownD(CClientDC& dc, UINT flags, CPoint point, int& picked, int& inPlot) {
    picked = inPlot = 0;
    PrepareDC(dc);
    // PtInRect compares against a plot area in logical units. The point is a by-value copy, so the
    // caller's stays in client coordinates.
    dc.DPtoLP(&point);
    std::vector<Grob*> curves;
    for (int i = 0; i < m_dist.GetRecordCount(); ++i)
        for (Grob* g : m_dist.GetRecord(i)->curves)
            if (g && g->m_visible)
                curves.push_back(g);
    const DrawDef2D* def = m_dist.GetDrawDef();
    if ((def && def->m_multiCurve == 1) || !m_dist.GetViewState().plotArea.PtInRect(point) || curves.empty())
        return;
    inPlot = 1;
    if (Grob* hit = PickAmong(curves, point, flags, false)) {
        picked = 1;
        Link().GrobPicked(hit);
    }
}

void PlotInteractorDist::LButtonDown(UINT flags, CPoint point) {
    int picked = 0, inPlot = 0;
    {
        // The inner scope releases this device context before TrackZoom begins.
        CClientDC dc(&Window());
        CheckButtonDownD(dc, flags, point, picked, inPlot);
    }
    if (inPlot && !picked && !(m_dist.m_features & PlotDrawable2D::NoZoomTracker))
        TrackZoom(point, m_dist.GetViewState());
}
