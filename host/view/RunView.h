// RunView: the 3-D view of a photodiode-array run in zvr2-view, a wireframe the user turns by its hot
// spot, with a caption in its top left corner that names the run. It tells the host's log when it was turned
// or its properties applied; its menu's Print prints the page as File > Print does.
#pragma once

#include "host/view/ViewLog.h"
#include "views/plot/PlotView3D.h"

class Chrom3D;
class Def3D;

class RunView : public PlotView3D {
    DECLARE_DYNCREATE(RunView)
public:
    // Shows `run` by `def` under `caption` (lines apart by '\n'); both outlive the view.
    void Show(Chrom3D& run, Def3D& def, const CString& caption);
    void SetLog(ViewLog log) { m_log = std::move(log); }

    void OnDraw(CDC* pDC) override;
    void PropertiesUpdate() override;
    int ExecutePopupMenu(CPoint screen, CMenu& menu) override;

protected:
    RunView() = default;
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void DrawCaption(CDC& dc) const;

    ViewLog m_log;
    CString m_caption;
};
