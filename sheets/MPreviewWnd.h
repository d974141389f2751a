// MPreviewWnd: the live preview of a preview sheet, a child window of the sheet that paints the sheet's
// definition through the sheet's drawable, scaled into its client area, on a window-coloured ground with a
// sunken edge. A drawing that would be too small to read there whole is laid out for the size the preview
// has, as a print preview shows a page; a table keeps its printed width there, and with it the columns its
// printed page shows. Whoever wants the preview creates and places its window.
#pragma once

#include "platform/mfc/windows/CWnd.h"

class CDC;
class DrawDef;
class MDrawable;

class MPreviewWnd : public CWnd {
    DECLARE_DYNCREATE(MPreviewWnd)
public:
    MPreviewWnd();
    ~MPreviewWnd() override;

    // The drawing's margins in the client area: its top-left corner lands at (kInset, kInset) and it
    // leaves kTrim pixels of the inset area's width and height undrawn.
    static constexpr int kInset = 5;
    static constexpr int kTrim = 7;

    // Draws `def` through `drawable` into `area` (device pixels of a screen DC), keeping its proportions, at
    // its printed size scaled down, or laid out anew for the area where that would not read; the drawable's
    // bounding rectangle is as it was afterwards.
    static void DrawScaled(CDC& dc, MDrawable& drawable, DrawDef* def, const CRect& area);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()
};
