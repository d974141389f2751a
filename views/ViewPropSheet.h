// ViewPropSheet: the properties sheet of a plot or a plate on screen. It edits a copy of the view's
// definition; Apply carries the copy into the view at once and the sheet stays open, OK carries it in when
// the sheet closes, and Cancel keeps whatever was applied before.
#pragma once

#include "sheets/MPreviewSheet.h"

#include <functional>

class ViewPropSheet : public MPreviewSheet {
    DECLARE_DYNAMIC(ViewPropSheet)
public:
    // What takes an edited copy into the view.
    using Apply = std::function<void(DrawDef*)>;

    // The sheet, modal, on a copy of `shown` (the view's own definition, not owned), which `apply` takes in
    // on OK; the sheet's result, IDCANCEL when there is no definition or it cannot be copied.
    static int Show(UINT captionId, const DrawDef* shown, const Apply& apply, CWnd* owner);

protected:
    ViewPropSheet(UINT captionId, DrawDef* copy, const Apply& apply, CWnd* owner);
    void OnApplyNow();

    DECLARE_MESSAGE_MAP()

private:
    DrawDef* m_def;
    Apply m_apply;
};
