// The tooltip control "tooltips_class32": tools (a rectangle of a window, or a whole window),
// mouse messages relayed by the tools' window, and three delays on the clock. A mouse that rests
// on a tool for the initial delay asks for the text (TTN_GETDISPINFOA to the tool's window when
// the tool's text is a callback) and shows it beside the cursor until the auto-pop delay has
// passed, the mouse leaves the tool or a button is pressed. Moving straight on to another tool
// while a tip shows, or reactivating the control that hid it, waits only the reshow delay.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zvr::user {
namespace {

// Default delays, milliseconds: the automatic delay and the three taken from it.
constexpr int kAutomatic = 500;
constexpr int kReshowShare = 5;   // reshow = automatic / 5
constexpr int kAutoPopTimes = 10; // auto-pop = automatic * 10
// Timers of the control's own window.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// Where the tip stands below the cursor, and its inner margin, pixels.
constexpr int kBelowCursor = 20;
constexpr int kTipMargin = 3;

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    bool callback = false;
    std::string text;
    LPARAM lParam = 0;
};

struct ToolTipState : ControlState {
    std::vector<Tool> tools;
    bool active = true;
    int initial = kAutomatic;
    int reshow = kAutomatic / kReshowShare;
    int autoPop = kAutomatic * kAutoPopTimes;
    int current = -1;     // the tool under the mouse
    bool shown = false;   // the tip is up
    bool waiting = false; // the show timer runs
    bool clicked = false; // a button was pressed on the current tool: no tip until it is left
    bool hidden = false;  // the tip was up when the control was deactivated
    POINT cursor{};       // the last relayed mouse point, screen coordinates
    std::string tip;
};

bool SameTool(const Tool& t, const TOOLINFO& info) {
    return t.hwnd == info.hwnd && t.id == info.uId;
}

int FindTool(const ToolTipState& s, const TOOLINFO& info) {
    for (size_t i = 0; i < s.tools.size(); ++i) {
        if (SameTool(s.tools[i], info)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The tool under a point of window `hwnd` (client coordinates), or -1.
int ToolAt(const ToolTipState& s, HWND hwnd, POINT p) {
    for (size_t i = 0; i < s.tools.size(); ++i) {
        const Tool& t = s.tools[i];
        if (t.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.id) == hwnd) {
                return static_cast<int>(i);
            }
        } else if (t.hwnd == hwnd && PtInRect(&t.rect, p)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Pop(HWND hwnd, ToolTipState& s) {
    KillTimer(hwnd, kShowTimer);
    KillTimer(hwnd, kPopTimer);
    s.waiting = false;
    if (s.shown) {
        s.shown = false;
        ShowWindow(hwnd, SW_HIDE);
    }
}

void Wait(HWND hwnd, ToolTipState& s, int delay) {
    s.waiting = true;
    SetTimer(hwnd, kShowTimer, static_cast<UINT>(std::max(delay, 1)), nullptr);
}

// The text of the current tool, asked of its window when it is a callback.
std::string ToolText(HWND hwnd, const Tool& t) {
    if (!t.callback) {
        return t.text;
    }
    NMTTDISPINFOA info{};
    info.hdr = {hwnd, t.id, TTN_GETDISPINFOA};
    info.lParam = t.lParam;
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
    const char* text = info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK ? info.lpszText : info.szText;
    // The buffer may come back without its terminating zero; it is never read beyond its end.
    const size_t length = text == info.szText ? strnlen(info.szText, sizeof info.szText) : std::strlen(text);
    return std::string(text, length);
}

void Show(HWND hwnd, ToolTipState& s) {
    s.waiting = false;
    KillTimer(hwnd, kShowTimer);
    if (s.current < 0 || !s.active) {
        return;
    }
    s.tip = ToolText(hwnd, s.tools[static_cast<size_t>(s.current)]);
    if (s.tip.empty()) {
        return;
    }
    SetWindowText(hwnd, s.tip.c_str());
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, s.font ? (HGDIOBJ)s.font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    GetTextExtentPoint32(dc, s.tip.c_str(), static_cast<int>(s.tip.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    SetWindowPos(hwnd, HWND_TOPMOST, s.cursor.x, s.cursor.y + kBelowCursor, extent.cx + 2 * kTipMargin,
                 extent.cy + 2 * kTipMargin, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    s.shown = true;
    SetTimer(hwnd, kPopTimer, static_cast<UINT>(std::max(s.autoPop, 1)), nullptr);
}

void MouseMoved(HWND hwnd, ToolTipState& s, const MSG& msg) {
    const POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    s.cursor = p;
    ClientToScreen(msg.hwnd, &s.cursor);
    const int tool = ToolAt(s, msg.hwnd, p);
    if (tool == s.current) {
        if (tool >= 0 && s.active && !s.shown && !s.waiting && !s.clicked) {
            Wait(hwnd, s, s.initial);
        }
        return;
    }
    const bool wasShown = s.shown;
    Pop(hwnd, s);
    s.current = tool;
    s.clicked = false;
    if (tool >= 0 && s.active) {
        Wait(hwnd, s, wasShown ? s.reshow : s.initial);
    }
}

void Relay(HWND hwnd, ToolTipState& s, const MSG* msg) {
    if (!msg) {
        return;
    }
    switch (msg->message) {
    case WM_MOUSEMOVE: MouseMoved(hwnd, s, *msg); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        Pop(hwnd, s);
        s.clicked = s.current >= 0;
        break;
    default: break;
    }
}

LRESULT SetDelay(ToolTipState& s, WPARAM which, LPARAM lParam) {
    const int ms = static_cast<short>(LOWORD(lParam)) < 0 ? kAutomatic : LOWORD(lParam);
    switch (which) {
    case TTDT_AUTOMATIC:
        s.initial = ms;
        s.reshow = ms / kReshowShare;
        s.autoPop = ms * kAutoPopTimes;
        break;
    case TTDT_RESHOW: s.reshow = ms; break;
    case TTDT_AUTOPOP: s.autoPop = ms; break;
    case TTDT_INITIAL: s.initial = ms; break;
    default: break;
    }
    return 0;
}

LRESULT GetDelay(const ToolTipState& s, WPARAM which) {
    switch (which) {
    case TTDT_RESHOW: return s.reshow;
    case TTDT_AUTOPOP: return s.autoPop;
    default: return s.initial;
    }
}

LRESULT AddTool(ToolTipState& s, const TOOLINFO* info) {
    if (!info) {
        return FALSE;
    }
    Tool t;
    t.flags = info->uFlags;
    t.hwnd = info->hwnd;
    t.id = info->uId;
    t.rect = info->rect;
    t.callback = info->lpszText == LPSTR_TEXTCALLBACK;
    if (!t.callback && info->lpszText) {
        t.text = info->lpszText;
    }
    t.lParam = info->lParam;
    const int existing = FindTool(s, *info);
    if (existing >= 0) {
        s.tools[static_cast<size_t>(existing)] = t;
    } else {
        s.tools.push_back(t);
    }
    return TRUE;
}

LRESULT DeleteTool(HWND hwnd, ToolTipState& s, const TOOLINFO* info) {
    const int i = info ? FindTool(s, *info) : -1;
    if (i < 0) {
        return 0;
    }
    if (i == s.current) {
        Pop(hwnd, s);
        s.current = -1;
    } else if (i < s.current) {
        --s.current;
    }
    s.tools.erase(s.tools.begin() + i);
    return 0;
}

LRESULT GetToolInfo(const ToolTipState& s, TOOLINFO* info) {
    const int i = info ? FindTool(s, *info) : -1;
    if (i < 0) {
        return FALSE;
    }
    const Tool& t = s.tools[static_cast<size_t>(i)];
    info->uFlags = t.flags;
    info->rect = t.rect;
    info->lParam = t.lParam;
    if (info->lpszText) {
        info->lpszText = t.callback ? LPSTR_TEXTCALLBACK : info->lpszText;
    }
    return TRUE;
}

void Paint(HWND hwnd, ToolTipState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    TextOut(dc, kTipMargin, kTipMargin, s.tip.c_str(), static_cast<int>(s.tip.size()));
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT ToolTipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    auto* s = ControlFor<ToolTipState, Paint>(hwnd, msg, wParam, lParam, result);
    if (!s) {
        return result;
    }
    switch (msg) {
    case TTM_ACTIVATE: {
        const bool was = s->active;
        s->active = wParam != 0;
        if (!s->active) {
            // Deactivation starts afresh: a click that hid the tip is forgotten too.
            s->hidden = s->shown;
            s->clicked = false;
            Pop(hwnd, *s);
        } else if (!was && s->current >= 0) {
            // Active again over a tool: the tip comes back, at once if it was just hidden.
            Wait(hwnd, *s, s->hidden ? s->reshow : s->initial);
        }
        return 0;
    }
    case TTM_SETDELAYTIME: return SetDelay(*s, wParam, lParam);
    case TTM_GETDELAYTIME: return GetDelay(*s, wParam);
    case TTM_ADDTOOL: return AddTool(*s, reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_DELTOOL: return DeleteTool(hwnd, *s, reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_NEWTOOLRECT: {
        const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        const int i = info ? FindTool(*s, *info) : -1;
        if (i >= 0) {
            s->tools[static_cast<size_t>(i)].rect = info->rect;
        }
        return 0;
    }
    case TTM_GETTOOLINFO: return GetToolInfo(*s, reinterpret_cast<TOOLINFO*>(lParam));
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s->tools.size());
    case TTM_RELAYEVENT: Relay(hwnd, *s, reinterpret_cast<const MSG*>(lParam)); return 0;
    case TTM_POP: Pop(hwnd, *s); return 0;
    case TTM_UPDATE:
        if (s->shown) {
            Show(hwnd, *s);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kShowTimer) {
            Show(hwnd, *s);
        } else if (wParam == kPopTimer) {
            Pop(hwnd, *s);
        }
        return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace zvr::user
