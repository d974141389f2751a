// PlatePropSheet: the properties sheet of a plate on screen. It edits a copy of the plate's display
// definition; Apply carries the copy into the plate at once, and the sheet stays open.
#pragma once

#include "sheets/MPreviewSheet.h"

class PlateInteractor;

class PlatePropSheet : public MPreviewSheet {
    DECLARE_DYNAMIC(PlatePropSheet)
public:
    // `def` is the copy being edited, `owner` the plate's host window; neither is owned.
    PlatePropSheet(DrawDef* def, UINT captionId, PlateInteractor* interactor, CWnd* owner);

    // The page that was active when the window went, by index.
    int GetActivePageIndex() const { return m_activePage; }

protected:
    void OnApplyNow();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    DrawDef* m_def;
    int m_activePage = 0;
    PlateInteractor* m_interactor;
};
