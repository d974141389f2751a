// PlotPropSheet: the properties sheet of a 2-D plot on screen. It edits a copy of the plot's definition;
// Apply carries the copy into the plot at once, and the sheet stays open.
#pragma once

#include "sheets/MPreviewSheet.h"

class PlotInteractor2D;

class PlotPropSheet : public MPreviewSheet {
    DECLARE_DYNCREATE(PlotPropSheet)
public:
    // `def` is the copy being edited, `parent` the plot's host window; neither is owned.
    PlotPropSheet(UINT captionId, DrawDef* def, PlotInteractor2D* interactor, CWnd* parent);

protected:
    PlotPropSheet() = default;
    void OnApplyNow();

    DECLARE_MESSAGE_MAP()

private:
    DrawDef* m_def = nullptr;
    PlotInteractor2D* m_interactor = nullptr;
};
