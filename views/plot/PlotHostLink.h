// PlotHostLink: how a plot interactor tells its host window of events. A plot view gets virtual calls on
// its hooks; any other window (a plot control) has its parent sent WM_NOTIFY records with the same
// content, whose result fields the parent may fill before it returns.
#pragma once

#include "platform/mfc/objects/CRect.h"
#include "platform/win32/user/User.h"

class CMenu;
class CView;
class CWnd;
class Grob;
class PlotView2D;

// The notification codes of a plot control.
enum : UINT {
    PlotNotifyRButton = 14,
    PlotNotifyPopupMenu = 17,
    PlotNotifyViewUpdate = 18,
    PlotNotifyProperties = 19,
    PlotNotifyGrobPicked = 20
};

// The records after their NMHDR, in the order of their fields. Points of the right button and the menu
// are on the screen, of the double click in the control.
struct PlotPointNotify { // PlotNotifyRButton, NM_DBLCLK
    NMHDR hdr;
    int x, y;
    int result; // preset 0
};
struct PlotMenuNotify { // PlotNotifyPopupMenu
    NMHDR hdr;
    CMenu* menu;
    int result; // preset -1
    int x, y;
};
struct PlotReasonNotify { // PlotNotifyViewUpdate
    NMHDR hdr;
    int reason;
};
struct PlotGrobNotify { // PlotNotifyGrobPicked
    NMHDR hdr;
    Grob* grob;
};

class PlotHostLink {
public:
    // A view host, a window host, or (null) none.
    explicit PlotHostLink(CWnd* host);

    // 0: show the menu; any other value is the chosen command.
    int RButtonNotify(CPoint screen);
    // -1: track the menu here; any other value is the chosen command.
    int ExecutePopupMenu(CPoint screen, CMenu& menu);
    void ViewUpdate(int reason);
    void PropertiesUpdate();
    void GrobPicked(Grob* grob);
    // A window host's parent hears NM_DBLCLK; a view host nothing.
    int DoubleClick(CPoint client);

    CView* m_view = nullptr;
    CWnd* m_window = nullptr;

private:
    // The plot view behind the view host, if it is one.
    PlotView2D* PlotView() const;
    // Sends the record to the window host's parent; the message's result.
    LRESULT Send(NMHDR& hdr, UINT code) const;
};
