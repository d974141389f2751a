/*
 * Wraps the tooltip control: the methods pack their arguments into TTM_ messages and send them to
 * it. A tool is known by its owner window together with an id, which Info puts into a TOOLINFO, so
 * changing or deleting a tool needs the same pair that AddTool registered.
 */
#include "platform/mfc/dialogs/CToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0, 0, 0,
                    parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

TOOLINFO CToolTipCtrl::Info(CWnd* wnd, UINT_PTR id) {
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    info.uId = id;
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR id) {
    // Three kinds of tool follow: a given rectangle, the whole window when the id is 0, or the
    // client area as it is now under the caller's id; that last area does not follow a later
    // resize.
    if (!wnd) {
        return FALSE;
    }
    TOOLINFO info = Info(wnd, id);
    if (rect) {
        info.rect = *rect;
    } else if (id == 0) {
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(wnd->GetSafeHwnd());
    } else {
        wnd->GetClientRect(&info.rect);
    }
    info.lpszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
    // Id 0 means the whole-window tool, which AddTool registered under the window's handle.
    TOOLINFO info = Info(wnd, id ? id : reinterpret_cast<UINT_PTR>(wnd ? wnd->GetSafeHwnd() : nullptr));
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect) {
    TOOLINFO info = Info(wnd, id);
    info.rect = *rect;
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const {
    return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT));
}

void CToolTipCtrl::RelayEvent(LPMSG msg) {
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

void CToolTipCtrl::Activate(BOOL activate) {
    SendMessage(TTM_ACTIVATE, activate);
}

void CToolTipCtrl::SetDelayTime(UINT delay) {
    // TTDT_AUTOMATIC derives the initial, reshow and autopop times from this one value.
    SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(delay));
}

void CToolTipCtrl::SetDelayTime(DWORD which, int time) {
    // The time travels in the low word, with the high word zero.
    SendMessage(TTM_SETDELAYTIME, which, MAKELONG(time, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD which) const {
    return static_cast<int>(SendMessage(TTM_GETDELAYTIME, which));
}

void CToolTipCtrl::Pop() {
    SendMessage(TTM_POP);
}

void CToolTipCtrl::Update() {
    SendMessage(TTM_UPDATE);
}
