// PlotInteractorDist: the interactor of a molecular-weight distribution plot. Its curves live in the
// distribution drawable's curve sets, not in the plain object list, so picking looks there; zoom,
// scrolling, read-out, menu, clipboard and host link are the 2-D interactor's.
#pragma once

#include "views/plot/PlotInteractor2D.h"

class GpcDistDrawable;

class PlotInteractorDist : public PlotInteractor2D {
public:
    PlotInteractorDist(GpcDistDrawable& drawable, CWnd& window);

    void LButtonDown(UINT flags, CPoint point) override;
    // Nothing is picked in stacked mode; otherwise as the 2-D pick test, over every visible curve of the
    // curve sets, the unmarked ones tested in any multi-curve mode.
    void CheckButtonDownD(CClientDC& dc, UINT flags, CPoint point, int& picked, int& inPlot);

private:
    GpcDistDrawable& m_dist;
};
