// SamplePlateView: the plate view of a sample set in zvr2-view: the plate's wells, those the set's lines
// use holding their line. It tells the host's log which well was selected, how the plate was zoomed and
// when its properties were applied; its menu's Print prints the page as File > Print does.
#pragma once

#include "host/view/ViewLog.h"
#include "views/plate/PlateView.h"

class SampleSetMethod;

class SamplePlateView : public PlateView {
    DECLARE_DYNCREATE(SamplePlateView)
public:
    // Shows `plate` by `def` with the lines of `set` on the wells they name after "<plateName>:"; all
    // outlive the view.
    void Show(PlateDef& plate, DefPlate& def, SampleSetMethod& set, const CString& plateName);
    void SetLog(ViewLog log) { m_log = std::move(log); }

    void OnDraw(CDC* dc) override;
    void ViewUpdate(PlateInteractor::UpdateReason reason) override;
    void PropertiesUpdate() override;
    void WellSelectChanged(WellGrob* well) override;
    int ExecutePopupMenu(CPoint screen, CMenu& menu) override;

protected:
    SamplePlateView() = default;

private:
    ViewLog m_log;
};
