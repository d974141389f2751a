// ChromView: the 2-D plot view of a chromatogram in zvr2-view, with the result's peaks on it, its scroll
// bars and the coordinate read-out. It tells the host's log what the plot did; its menu's Print prints the
// page as File > Print does.
#pragma once

#include "host/view/ViewLog.h"
#include "views/plot/PlotView2D.h"

class Chrom2D;
class Peaks;

class ChromView : public PlotView2D {
    DECLARE_DYNCREATE(ChromView)
public:
    // Shows `chrom` by `def`, with `peaks` on it when not null; all outlive the view.
    void Show(Chrom2D& chrom, DrawDef2D& def, Peaks* peaks);
    void SetLog(ViewLog log) { m_log = std::move(log); }

    void OnDraw(CDC* pDC) override;
    void ViewUpdate(PlotInteractor2D::UpdateReason reason) override;
    void PropertiesUpdate() override;
    void GrobPicked(Grob* grob) override;
    int ExecutePopupMenu(CPoint screen, CMenu& menu) override;

protected:
    ChromView() = default;

private:
    ViewLog m_log;
};
