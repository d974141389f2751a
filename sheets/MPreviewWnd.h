// MPreviewWnd: the live preview of a preview sheet, a child window of the sheet that paints the sheet's
// definition through the sheet's drawable, scaled into its client area, on a window-coloured ground with a
// sunken edge. A drawing that would be too small to read there whole is shown as a print preview shows a
// page: a plot laid out anew for the size the preview has; any other drawing (a table, a text) at its printed
// size, its top left in the preview and the rest a scroll away, so that its letters read and nothing of it
// is out of reach. Whoever wants the preview creates and places its window.
#pragma once

#include "platform/mfc/windows/CWnd.h"

class CDC;
class CScrollBar;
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

    // Draws `def` through `drawable` into `area` (device pixels of a screen DC), keeping its proportions:
    // whole, scaled down, where it reads so; else a plot laid out anew for the area, and any other drawing
    // as a page at its printed size, `scrolled` pixels of it left and above the area, drawn within the area.
    // The drawable's bounding rectangle is as it was afterwards.
    static void DrawScaled(CDC& dc, MDrawable& drawable, DrawDef* def, const CRect& area,
                           CPoint scrolled = CPoint(0, 0));
    // The size in pixels of the page that DrawScaled shows a part of in `area`; empty when it shows the
    // drawing whole or laid out for the area.
    static CSize PageSize(MDrawable& drawable, DrawDef* def, const CRect& area);

    // How far the page shown is scrolled, in pixels; (0, 0) when the drawing fits.
    CPoint GetScrolled() const { return m_scrolled; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnHScroll(UINT code, UINT thumb, CScrollBar* bar);
    void OnVScroll(UINT code, UINT thumb, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint at);

    DECLARE_MESSAGE_MAP()

private:
    // The scroll bars a page larger than the area needs, shown or hidden, in step with m_scrolled.
    void UpdateBars(MDrawable& drawable, DrawDef* def);
    // Tells a bar the page's extent along it (0: the bar is not needed) and the pixels of it shown.
    void TellBar(int bar, LONG extent, LONG shown);
    // Scrolls the page along a bar (SB_HORZ, SB_VERT) to `to` pixels, held within the bar's range.
    void ScrollTo(int bar, int to);
    void Scroll(int bar, UINT code, UINT thumb);

    CPoint m_scrolled;
    SCROLLINFO m_told[2]{}; // what each bar was last told, so that a paint does not paint again and again
};
