// PlateInteractor: the input logic of a plate on screen. Its host window (a PlateView or a
// PlateControl) forwards mouse, scroll, tooltip and size messages; the interactor selects
// wells by click, zooms by rubber band, by percentage, back through the zoom stack and to the
// whole plate, scrolls with the window's own bars, shows a tooltip per well, runs the context
// menu and tells the host of each event through its PlateHostLink.
//
// Mouse points arrive in client coordinates and become the drawable's logical units through a
// client DC prepared by MDrawable::OnPrepareDC. Scroll positions are world units times 100,
// truncated toward zero; the vertical position grows downwards while world y grows upwards.
#pragma once

#include "platform/mfc/objects/CRect.h"
#include "platform/mfc/windows/CRectTracker.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/win32/user/User.h"

#include <memory>

class CClientDC;
class CDC;
class CMenu;
class CScrollBar;
class CToolTipCtrl;
class CWnd;
class DrawDef;
class PlateDrawable;
class PlateHostLink;
class PlateInteractor;
class WellGrob;

// The host's resources: the context menu, its commands and the property sheet's caption.
namespace PlateResource {
constexpr UINT Menu = 4116;
constexpr UINT FullView = 5123;
constexpr UINT UnZoom = 5125;
constexpr UINT ZoomIn = 5127;
constexpr UINT ZoomOut = 5129;
constexpr UINT Print = 5131;
constexpr UINT Properties = 5134;
constexpr UINT SheetCaption = 4272;
} // namespace PlateResource

// The menu's commands are carried out by the interactor, not by handlers of the host window: its
// menu update leaves their states as the menu has them, instead of greying commands it cannot handle.
#define ON_PLATE_MENU_COMMANDS()                                                                             \
    ZVR_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, PlateResource::FullView, PlateResource::Properties,      \
                  nullptr, return TRUE;)

// The rubber band of a plate: its moving corner stays on the visible plate, and the band as
// last adjusted is kept in logical units.
class PlateTracker : public CRectTracker {
public:
    explicit PlateTracker(PlateInteractor* interactor);
    PlateTracker(const PlateTracker&) = default;
    PlateTracker& operator=(const PlateTracker&) = default;

    void AdjustRect(int handle, LPRECT rect) override;

    PlateInteractor* m_interactor;
    PlateDrawable* m_drawable;
    CWnd* m_window;
    CRect m_lastRect;
};

class PlateInteractor {
public:
    enum UpdateReason { ZoomIn = 1, ZoomBack = 2, Full = 3, HScrolled = 4, VScrolled = 5 };

    PlateInteractor(PlateDrawable& drawable, CWnd& window);
    virtual ~PlateInteractor();
    PlateInteractor(const PlateInteractor&) = delete;
    PlateInteractor& operator=(const PlateInteractor&) = delete;

    // Relays the host window's mouse messages (not the double clicks) to the tooltip.
    BOOL PreTranslateMessage(MSG* msg);
    // Sets both scroll bars, and the tooltip's tool over the client area.
    void Resize(CDC* dc, int unused);
    // The host window's size changed: the client area becomes the drawable's bounding
    // rectangle, then Resize.
    void SizeToClient();

    void MouseMove(UINT flags, CPoint point);
    void LButtonDown(UINT flags, CPoint point);
    void RButtonDown(UINT flags, CPoint point);
    void RButtonUp(UINT flags, CPoint point);
    void LButtonDblClk(UINT flags, CPoint point);

    // Each answers 1 when the view changed.
    int Zoom(CRect& rect, int push);
    int UnZoom();
    int FullView();
    int ZoomPct(double pct, int push);

    void HScroll(UINT code, UINT pos, CScrollBar* bar);
    void VScroll(UINT code, UINT pos, CScrollBar* bar);
    int CalcHScroll(CDC* dc);
    int CalcVScroll(CDC* dc);
    // Fill the record; 0 when the viewport is empty.
    int CalcHScroll(CDC* dc, SCROLLINFO& info);
    int CalcVScroll(CDC* dc, SCROLLINFO& info);

    // The well under a point in logical units, the one drawn on top first; null for none.
    WellGrob* HitTest(CPoint point);
    void WellPicked(CClientDC& dc, WellGrob* well, UINT flags);
    // The tooltip's text request (TTN_NEEDTEXTA): the tip well's text, at most 79 characters.
    int ToolTipNeedText(UINT id, NMHDR* header, LRESULT* result);
    // The command chosen from the context menu at a screen point; 0 for none.
    int ShowMenu(CPoint& point);
    // Takes the edited copy of the display definition, tells the host and repaints.
    void UpdateProperties(DrawDef* def);

    PlateDrawable& Drawable() const { return m_drawable; }
    CWnd& Window() const { return m_window; }
    const PlateHostLink& Link() const { return *m_link; }
    CToolTipCtrl* ToolTip() const { return m_tooltip.get(); }
    WellGrob* TipWell() const { return m_tipWell; }

protected:
    int ShowProperties();
    LRESULT OnChangePlateProps(WPARAM, LPARAM);
    void CheckButtonDown(CClientDC& dc, UINT flags, CPoint point, int& inside, WellGrob** well);

private:
    // One axis of a view in world units, from its low end to its high one.
    struct AxisRange {
        double low;
        double high;
    };
    // A bar over the full and the fitted view along one axis; `fromHigh` counts the position from the high
    // end, as the vertical bar runs down while world y runs up.
    int FitScroll(SCROLLINFO& info, AxisRange full, AxisRange view, bool fromHigh) const;
    // A client DC of the window in the drawable's logical units.
    void Prepare(CDC& dc) const;
    CPoint ToLogical(CPoint client) const;
    // The common end of every view change: bars, the host's event, the repaint.
    void Refresh(UpdateReason reason);
    void InvalidatePlate();
    void Carry(UINT command);
    bool TooltipUp() const;

    PlateDrawable& m_drawable;
    CWnd& m_window;
    std::unique_ptr<PlateHostLink> m_link;
    std::unique_ptr<CToolTipCtrl> m_tooltip;
    WellGrob* m_tipWell = nullptr;
};
