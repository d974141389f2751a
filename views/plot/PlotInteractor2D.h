// PlotInteractor2D: the input logic of a 2-D plot on screen. The host window (a plot view or a plot
// control) owns it with the plot drawable and forwards its mouse and scroll messages: rubber-band zoom
// with a zoom stack, full view, picking, four scroll bars, the coordinate read-out, the context menu and
// its commands, copy and drag of the plot, printing. Events go to the host through its host link.
// PlotTrackerView is the rubber band, held inside the plot area.
#pragma once

#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/mfc/windows/CRectTracker.h"
#include "platform/win32/user/User.h"

#include <memory>

class CClientDC;
class CMenu;
class CScrollBar;
class CWnd;
class DrawDef;
class Grob;
class PlotHostLink;

class PlotInteractor2D {
public:
    // What changed, in the host event ViewUpdate.
    enum UpdateReason {
        ZoomedIn = 1,
        ZoomedOut = 2,
        FullViewShown = 3,
        HScrolled = 4,
        HScrollEnded = 5,
        VScrolled = 6,
        VScrollEnded = 7
    };
    // The host's menu and caption, and the menu's commands.
    enum : UINT {
        MenuId = 4114,
        CaptionId = 4159,
        IdProperties = 4712,
        IdCopy = 4713,
        IdFullView = 4725,
        IdZoomOut = 4726,
        IdScrollBars = 4727,
        IdPrint = 4805
    };
    // Control ids of the scroll bars.
    enum : UINT { LeftBarId = 101, BottomBarId = 102, TopBarId = 103, RightBarId = 104 };
    // The plot menu is tracked for its command, without the owner's command-state update: the menu's states
    // are set here, and the host window has no command handlers that would keep the commands enabled.
    static constexpr UINT PlotMenuFlags = TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY;
    // Every bar runs from 0 to 1000, whatever the data.
    static constexpr int ScrollRange = 1000;

    PlotInteractor2D(PlotDrawable2D& drawable, CWnd& window);
    PlotInteractor2D(const PlotInteractor2D&) = delete;
    PlotInteractor2D& operator=(const PlotInteractor2D&) = delete;
    virtual ~PlotInteractor2D();

    // Makes the four bars, hidden; the host calls it once.
    void CreateScrollbars();
    // Paints the plot on the host's paint DC: the plot area alone when the paint covers just that (a
    // scroll step), else the whole plot, with the bars fitted (moved with repainting when asked) and the
    // read-out, when one is shown, written again.
    void Paint(CDC* dc, int repaintBars);
    // Lays the plot out again and fits the bars to their rectangles.
    void Resize(CDC* dc, int repaint);
    // The host's client area becomes the plot's bounding rectangle, the bars follow; the host's client
    // device context, prepared, is left in `dc`.
    void FitToClient(CClientDC& dc);
    // Prepares a device context of a plot's window for the drawable's logical units and gives the window's
    // client area in them.
    static CRect ClientRect(CWnd& wnd, CDC& dc);
    void ResizeScrollBar(CDC* dc, CScrollBar* bar, CRect rect, int repaint);

    // The host's messages; points in client coordinates.
    void MouseMove(UINT flags, CPoint point);
    virtual void LButtonDown(UINT flags, CPoint point);
    void LButtonDblClk(UINT flags, CPoint point);
    void RButtonDown(UINT flags, CPoint point);
    void RButtonUp(UINT flags, CPoint point);
    // A bar that is not one of the interactor's own (a scroll bar the host shares, or none) stands for
    // the interactor's bar of that direction.
    void HScroll(UINT code, UINT pos, CScrollBar* bar);
    void VScroll(UINT code, UINT pos, CScrollBar* bar);

    // Zooms to a rectangle of logical units or of world units. A rectangle narrower than the drawable
    // allows is refused: nothing changes then. The zoom is pushed onto the stack when asked.
    void ZoomIn(CRect rect, int push);
    void ZoomIn(FRect rect, int push);
    void ZoomOut();
    void FullView();

    void DrawHorizontalBars(int redraw);
    void DrawVerticalBars(int redraw);
    // Shows (show 1) or hides the coordinates of a logical point under the plot; with a view state (a
    // stacked pane's) and the title whose unit the y value takes.
    void DrawXYCoord(CDC* dc, CPoint point, int show);
    void DrawXYCoord(CDC* dc, CPoint point, int show, const PlotViewState& at, const CString& leftTitle);

    // The context menu at a screen point; the chosen command, 0 for none.
    UINT ShowMenu(CPoint& screen);
    void CopyToClipboard();
    // Drags the plot out of a plot view; emf 1 drops an enhanced metafile file, 0 an old-style one.
    void DoDragDrop(int emf);
    // Takes an edited copy of the definition into the plot and repaints at once.
    void UpdateProperties(DrawDef* def);

    PlotDrawable2D& Drawable() const { return m_drawable; }
    CWnd& Window() const { return m_window; }
    PlotHostLink& Link() const { return *m_link; }
    int ReadoutWidth() const { return m_readoutWidth; }

protected:
    // Picks at a point; `at` receives the view state under it (a stacked pane's own, else the plot's).
    void CheckButtonDown(CClientDC& dc, UINT flags, CPoint point, int& picked, int& inPlot,
                         PlotViewState& at);
    void CalcScrollParams(int& pos, int& page, int& line, int vertical);
    int ScrollNewView(const FRect& full, const FRect& view, int pos, CScrollBar* bar, int vertical,
                      FRect& out);
    int ShowProperties();
    LRESULT OnChangePlotProps(WPARAM, LPARAM);

    // A client device context of the host window in the drawable's logical units.
    void PrepareDC(CDC& dc) const;
    // Picks with one object in a plot area: nonzero when the logical point lies on it.
    int TestGrob(Grob* grob, CPoint point, UINT flags, const CRect& plotArea) const;
    // The pick walk over a list of objects outside stacked mode: the marked one first, then, unless
    // `markedOnly`, the others in order, each with its z offset. The picked object, or null.
    Grob* PickAmong(const std::vector<Grob*>& grobs, CPoint point, UINT flags, bool markedOnly);
    // A rubber band from the point inside the plot area of `at`; zooms in when the user completes it.
    void TrackZoom(CPoint point, const PlotViewState& at);
    // Runs a menu command.
    void Execute(UINT command);

private:
    // The pane of stacked mode under a logical point (visible objects only); -1 for none, also before the
    // panes exist.
    int PaneAt(CPoint point) const;
    // The interactor's bar that a scroll message means.
    CScrollBar* OwnBar(CScrollBar* bar, int vertical) const;
    // The other of the interactor's two bars along the axis of `bar`, one of them.
    CScrollBar* OtherBar(const CScrollBar* bar, int vertical) const;
    void Scroll(UINT code, UINT pos, CScrollBar* bar, int vertical);
    // Repaints after a zoom: the plot laid out again and invalidated.
    void Relayout();
    void Invalidate(const CRect& logical);
    // The background under the read-out and in stacked scrolling.
    COLORREF Background() const;
    void PrintPlot();

    PlotDrawable2D& m_drawable;
    std::unique_ptr<PlotHostLink> m_link;
    CWnd& m_window;
    int m_readoutWidth = 0, m_readoutHeight = 0;
    CPoint m_readoutPoint; // logical point of the read-out shown, written again after a whole repaint
    int m_vPage = 0, m_vLine = 0;
    int m_hPage = 0, m_hLine = 0;
    CScrollBar* m_leftBar = nullptr;   // owned
    CScrollBar* m_bottomBar = nullptr; // owned
    CScrollBar* m_rightBar = nullptr;  // owned
    CScrollBar* m_topBar = nullptr;    // owned
};

// The rubber band of a zoom: its moving corner held inside the plot area, the read-out following it.
class PlotTrackerView : public CRectTracker {
public:
    explicit PlotTrackerView(PlotInteractor2D* interactor);
    // Held inside the plot area of `at` (a stacked pane's), the read-out in its ranges.
    PlotTrackerView(PlotInteractor2D* interactor, const PlotViewState& at);
    void AdjustRect(int handle, RECT* rect) override;

    PlotDrawable2D* m_drawable;
    CWnd* m_window;
    PlotInteractor2D* m_interactor;
    PlotViewState m_at;
    CRect m_lastRect; // logical units
};
