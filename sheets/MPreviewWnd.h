// MPreviewWnd: the live preview of a preview sheet, a child window of the sheet that paints the sheet's
// definition through the sheet's drawable, stretched into its client area, on a window-coloured ground
// with a sunken edge. Whoever wants the preview creates and places its window.
#pragma once

#include "platform/mfc/windows/CWnd.h"

class CDC;

class MPreviewWnd : public CWnd {
    DECLARE_DYNCREATE(MPreviewWnd)
public:
    MPreviewWnd();
    ~MPreviewWnd() override;

    // The drawing's margins in the client area: its top-left corner lands at (kInset, kInset) and it
    // leaves kTrim pixels of the inset area's width and height undrawn.
    static constexpr int kInset = 5;
    static constexpr int kTrim = 7;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()
};
