// PlateHostLink: how a plate interactor tells its host of events. A PlateView host gets a
// virtual call on its hook; a PlateControl's parent gets a WM_NOTIFY record, sent at once,
// whose result field it may fill. Records, after the NMHDR (hwndFrom the control, idFrom its
// dialog id, code):
//
//   code  event                 payload
//   10    right button released x, y (screen); result, preset 0: a command, or 0 for the menu
//   11    context menu          menu (CMenu*); result, preset -1: a command, or -1 to run the menu; x, y
//   (screen) 12    view changed          reason (PlateInteractor::UpdateReason, 1 to 5) 13    properties
//   changed    nothing 14    well selection        the well (WellGrob*) whose selection just changed -3
//   double click          x, y (client); result, preset 0 (read back, not used)
#pragma once

#include "platform/mfc/windows/CWnd.h"

class CMenu;
class CView;
class WellGrob;

enum PlateNotifyCode : UINT {
    PlateNotifyRButtonUp = 10,
    PlateNotifyPopupMenu = 11,
    PlateNotifyViewUpdate = 12,
    PlateNotifyProperties = 13,
    PlateNotifyWellSelect = 14,
};

// Codes 10 and NM_DBLCLK.
struct PlateNotifyPoint {
    NMHDR hdr;
    int x;
    int y;
    int result;
};

// Code 11.
struct PlateNotifyMenu {
    NMHDR hdr;
    CMenu* menu;
    int result;
    int x;
    int y;
};

// Code 12.
struct PlateNotifyReason {
    NMHDR hdr;
    int reason;
};

// Code 14.
struct PlateNotifyWell {
    NMHDR hdr;
    WellGrob* well;
};

class PlateHostLink {
public:
    // A view (CView or derived) is called on its hooks; any other window gets the records.
    explicit PlateHostLink(CWnd* host);

    LRESULT ViewUpdate(int reason) const;
    LRESULT PropertiesUpdate() const;
    LRESULT WellSelectChanged(WellGrob* well) const;
    int ExecutePopupMenu(CPoint screen, CMenu& menu) const;
    int RButtonUpNotify(CPoint screen) const;
    int DoubleClick(CPoint client) const;

    CView* View() const { return m_view; }
    CWnd* Window() const { return m_window; }

private:
    NMHDR Header(UINT code) const;
    template <class Record> LRESULT Send(Record& record) const;

    CView* m_view = nullptr;
    CWnd* m_window = nullptr;
};
