// Scroll bars: the two of a window's frame and the "ScrollBar" control, one model for both.
#include "platform/win32/gdi/Rect.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>

namespace zvr::user {
namespace {

constexpr int kWheelRows = 3; // rows a notch of the wheel scrolls, in a control that scrolls rows

struct ScrollBarControl : ControlState {
    ScrollBarState state;
};

// The state of a bar, or null when the window has no such bar.
ScrollBarState* StateOf(HWND hwnd, int bar) {
    // A control keeps its state in its own ScrollBarControl, while a frame bar's state sits in the
    // Window, indexed by SB_HORZ or SB_VERT. SB_BOTH names no single bar and gives null, so
    // callers must split it first.
    if (bar == SB_CTL) {
        auto* c = Control<ScrollBarControl>(hwnd);
        return c ? &c->state : nullptr;
    }
    Window* w = Find(hwnd);
    return (w && (bar == SB_HORZ || bar == SB_VERT)) ? &w->scroll[bar] : nullptr;
}

// Positions are ints, but a range from INT_MIN to INT_MAX has more of them than an int counts.
long long Range(const ScrollBarState& s) {
    return (long long)s.max - s.min + 1;
}

// The highest position the thumb can reach, where the last page just fits: 0 to 99 with a page of
// 10 gives 90. A page of 0 or 1 leaves the full range, up to max.
int MaxPos(const ScrollBarState& s) {
    return (int)((long long)s.max - std::max<long long>((long long)s.page - 1, 0));
}

// The inner max handles a page larger than the range, where MaxPos falls below min: the position
// then rests at min. With 0 to 99 and a page of 10, position 95 becomes 90.
void Clamp(ScrollBarState& s) {
    s.pos = std::max(s.min, std::min(s.pos, std::max(s.min, MaxPos(s))));
}

// A bar is needed when there is something to scroll: a range of more than one position that the
// page does not cover. A page of 0 means no page size was set, so the range alone decides.
bool Needed(const ScrollBarState& s) {
    return s.max > s.min && (s.page == 0 || Range(s) > (long long)s.page);
}

// Shows or hides a frame bar as Windows does when its range changes.
void ShowFrameBar(HWND hwnd, int bar, bool show) {
    Window* w = Find(hwnd);
    DWORD flag = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // Leaving when the style already matches avoids a needless frame change, and the messages
    // SetWindowPos would send to the window.
    if (!w || bool(w->style & flag) == show)
        return;
    w->style = show ? (w->style | flag) : (w->style & ~flag);
    // SWP_FRAMECHANGED has the frame worked out again, so the client area gives up or regains the
    // room of the bar. The other flags leave position, size, order and activation alone.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// A control is all client area, but a frame bar lies outside it, so invalidating the client alone
// would not redraw the bar.
void Repaint(HWND hwnd, int bar) {
    if (bar == SB_CTL)
        InvalidateRect(hwnd, nullptr, TRUE);
    else
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

// Parts of a bar of the given length: arrows at both ends, the thumb between.
struct Geometry {
    int arrow;
    int thumbStart;
    int thumbEnd;
};

// Lays out a bar along its length; DrawBar and PartAt share it, so clicks match what is drawn. For
// length 200, thickness 16, range 0 to 99, page 10 and position 45, the arrows take 16 each and
// the track 168. The thumb is 168 * 10 / 100 = 16 long and moves 152 * 45 / 90 = 76 along, from 92
// to 108.
Geometry Measure(const ScrollBarState& s, int length, int thickness) {
    // On a bar too short for two square arrows they share its length, and the track shrinks to
    // nothing or one pixel.
    int arrow = std::min(thickness, length / 2);
    int track = length - 2 * arrow;
    int thumb = s.page ? (int)((long long)track * s.page / std::max(Range(s), 1LL)) : thickness;
    // The thumb stays at least 8 long so that it can be seen and hit, unless the track itself is
    // shorter.
    thumb = std::max(std::min(thumb, track), std::min(8, track));
    // The span is 0 or less when the page covers the range. The thumb then stays at the start of
    // the track, and nothing is divided by zero.
    long long span = (long long)MaxPos(s) - s.min;
    int offset = span > 0 ? (int)((long long)(track - thumb) * ((long long)s.pos - s.min) / span) : 0;
    return {arrow, arrow + offset, arrow + offset + thumb};
}

// Turns an offset along the bar into a scroll code, testing from the outside in. With the numbers
// worked out at Measure, 5 is a line up, 50 a page up, 100 the thumb, 150 a page down and 190 a
// line down.
int PartAt(const ScrollBarState& s, int length, int thickness, int at) {
    Geometry g = Measure(s, length, thickness);
    if (at < g.arrow)
        return SB_LINEUP;
    if (at >= length - g.arrow)
        return SB_LINEDOWN;
    if (at < g.thumbStart)
        return SB_PAGEUP;
    if (at >= g.thumbEnd)
        return SB_PAGEDOWN;
    return SB_THUMBPOSITION;
}

void DrawBar(HDC dc, RECT r, const ScrollBarState& s, bool vertical) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    Geometry g = Measure(s, length, thickness);
    // Takes offsets along the bar and turns them into a rectangle across its full thickness, so
    // the code below need not know the direction.
    auto part = [&](int a, int b) {
        RECT p = vertical ? RECT{r.left, r.top + a, r.right, r.top + b}
                          : RECT{r.left + a, r.top, r.left + b, r.bottom};
        FillRect(dc, &p, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &p, EDGE_RAISED, BF_RECT);
        return p;
    };
    // A bar with nothing to scroll looks the same as a disabled one: grey arrows and no thumb.
    const bool usable = Needed(s) && !s.disabled;
    const COLORREF glyph = GetSysColor(usable ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    auto button = [&](int a, int b, Arrow direction) {
        const RECT p = part(a, b);
        DrawArrow(dc, {(p.left + p.right) / 2, (p.top + p.bottom) / 2}, std::min(b - a, thickness) / 4,
                  direction, glyph);
    };
    button(0, g.arrow, vertical ? Arrow::Up : Arrow::Left);
    button(length - g.arrow, length, vertical ? Arrow::Down : Arrow::Right);
    if (usable)
        part(g.thumbStart, g.thumbEnd);
}

void Paint(HWND hwnd, ScrollBarControl& c) {
    Window* w = Find(hwnd);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    DrawBar(dc, ClientRectOf(*w), c.state, w->style & SBS_VERT);
    EndPaint(hwnd, &ps);
}

// The position shares wParam with the code and so travels as 16 bits; a handler that needs more
// must call GetScrollInfo. The control is null for a frame bar, which is how a handler tells the
// two apart.
void SendScroll(HWND target, bool vertical, int code, int pos, HWND control) {
    SendMessage(target, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), (LPARAM)control);
}

} // namespace

void DrawArrow(HDC dc, POINT c, int size, Arrow direction, COLORREF colour) {
    if (size < 1)
        return;
    // For size 4 the half-width is 4 and the depth 2, so an up arrow centred on (10, 10) has its
    // base from (6, 12) to (14, 12) and its point at (10, 8).
    const int h = size, w = std::max(1, size / 2); // the half-width across the point, and the depth along it
    POINT points[3];
    switch (direction) {
    case Arrow::Up:
        points[0] = {c.x - h, c.y + w}, points[1] = {c.x + h, c.y + w}, points[2] = {c.x, c.y - w};
        break;
    case Arrow::Down:
        points[0] = {c.x - h, c.y - w}, points[1] = {c.x + h, c.y - w}, points[2] = {c.x, c.y + w};
        break;
    case Arrow::Left:
        points[0] = {c.x + w, c.y - h}, points[1] = {c.x + w, c.y + h}, points[2] = {c.x - w, c.y};
        break;
    case Arrow::Right:
        points[0] = {c.x - w, c.y - h}, points[1] = {c.x - w, c.y + h}, points[2] = {c.x + w, c.y};
        break;
    }
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // With no pen the brush alone makes the shape; a pen would add an outline in its own colour.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, points, 3);
    // The old objects go back first, because a brush must not be deleted while it is selected into
    // a DC.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// The bars lie just outside the client rectangle, the vertical one against its right side and the
// horizontal one below it. The corner between them is not painted here.
void DrawWindowScrollBars(HWND hwnd, HDC windowDC) {
    Window* w = Find(hwnd);
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    const RECT& c = w->client;
    if (w->style & WS_VSCROLL)
        DrawBar(windowDC, {c.right, c.top, c.right + cx, c.bottom}, w->scroll[SB_VERT], true);
    if (w->style & WS_HSCROLL)
        DrawBar(windowDC, {c.left, c.bottom, c.right, c.bottom + cy}, w->scroll[SB_HORZ], false);
}

// Handles a press on a frame bar as one complete action: a single scroll code, then SB_ENDSCROLL.
// The bar's own position is not changed here; that is left to the window's handler, through
// SetScrollInfo or SetScrollPos.
void TrackWindowScrollBar(HWND hwnd, int hit, POINT screen) {
    Window* w = Find(hwnd);
    bool vertical = hit == HTVSCROLL;
    POINT o = ClientOrigin(*w);
    int length = vertical ? w->client.bottom - w->client.top : w->client.right - w->client.left;
    int thickness = GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
    // The bar runs alongside the client area, so the distance from the client origin is also the
    // offset along the bar.
    int at = vertical ? screen.y - o.y : screen.x - o.x;
    // A copy, so that whatever the handlers do to the window's bar during the sends below does not
    // touch it.
    ScrollBarState s = w->scroll[vertical ? SB_VERT : SB_HORZ];
    int code = PartAt(s, length, thickness, at);
    SendScroll(hwnd, vertical, code, code == SB_THUMBPOSITION ? s.pos : 0, nullptr);
    SendScroll(hwnd, vertical, SB_ENDSCROLL, 0, nullptr);
}

// Brings top back into range and passes rows, page and top to the vertical bar if one of them
// differs from what it was last told. For 50 rows and a page of 10, top stays within 0 to 40. The
// clamp happens even without a bar.
void RowScroll::Keep(HWND hwnd, int rows, int page, bool bar) {
    top = std::clamp(top, 0, std::max(0, rows - page));
    if (!bar || (rows == m_toldRows && page == m_toldPage && top == m_toldTop))
        return;
    // Recorded before SetScrollInfo, which may show or hide the bar and so send messages to the
    // window. If those lead back here with the same values, the call returns at once.
    m_toldRows = rows;
    m_toldPage = page;
    m_toldTop = top;
    SCROLLINFO info{
        sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, rows - 1), (UINT)page, top, 0};
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// Accepts a first row out of range, such as the results of After and AfterWheel, since Keep clamps
// it. The comparison comes after that, so scrolling on at either end causes no repaint.
void RowScroll::MoveTo(HWND hwnd, int first, int rows, int page, bool bar) {
    const int old = top;
    top = first;
    Keep(hwnd, rows, page, bar);
    if (top != old)
        InvalidateRect(hwnd, nullptr, TRUE);
}

// Gives the row a scroll request asks for, not yet clamped: a line up from 0 is -1, and SB_BOTTOM
// gives rows, which is past the last valid top. Pass the result to MoveTo. Thumb positions come
// from the high word, so they reach 65535 at most.
int RowScroll::After(WPARAM request, int rows, int page) const {
    switch (LOWORD(request)) {
    case SB_LINEUP: return top - 1;
    case SB_LINEDOWN: return top + 1;
    case SB_PAGEUP: return top - page;
    case SB_PAGEDOWN: return top + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return HIWORD(request);
    case SB_TOP: return 0;
    case SB_BOTTOM: return rows;
    }
    // SB_ENDSCROLL ends up here and leaves the view where it is.
    return top;
}

int RowScroll::AfterWheel(WPARAM turn) const {
    // A full notch forward is 120, so top falls by 120 * 3 / 120 = 3 rows. The division drops
    // fractions: a turn of 60 moves 1 row, and one below 40 moves none.
    return top - GET_WHEEL_DELTA_WPARAM(turn) * kWheelRows / WHEEL_DELTA;
}

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    auto* c = ControlFor<ScrollBarControl, Paint>(hwnd, msg, wParam, lParam, result);
    if (!c)
        return result;
    Window* w = Find(hwnd);
    bool vertical = w->style & SBS_VERT;
    switch (msg) {
    // The setters go through the public functions with SB_CTL, so a control clamps by the same
    // rules as a frame bar.
    case SBM_SETPOS: return SetScrollPos(hwnd, SB_CTL, (int)wParam, (BOOL)lParam);
    case SBM_GETPOS: return c->state.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        SetScrollRange(hwnd, SB_CTL, (int)wParam, (int)lParam, msg == SBM_SETRANGEREDRAW);
        return c->state.pos;
    case SBM_GETRANGE:
        if (wParam)
            *(LPINT)wParam = c->state.min;
        if (lParam)
            *(LPINT)lParam = c->state.max;
        return 0;
    case SBM_SETSCROLLINFO: return SetScrollInfo(hwnd, SB_CTL, (LPCSCROLLINFO)lParam, (BOOL)wParam);
    case SBM_GETSCROLLINFO: return GetScrollInfo(hwnd, SB_CTL, (LPSCROLLINFO)lParam);
    case SBM_ENABLE_ARROWS:
        c->state.disabled = wParam == ESB_DISABLE_BOTH;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_GETDLGCODE: return 0;
    case WM_LBUTTONDOWN: {
        RECT r = ClientRectOf(*w);
        int length = vertical ? r.bottom : r.right;
        int thickness = vertical ? r.right : r.bottom;
        int code =
            PartAt(c->state, length, thickness, vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam));
        HWND parent = GetParent(hwnd);
        int pos = c->state.pos;
        // The parent gets the code and decides how far to scroll; the control does not move its
        // own thumb.
        SendScroll(parent, vertical, code, code == SB_THUMBPOSITION ? pos : 0, hwnd);
        SendScroll(parent, vertical, SB_ENDSCROLL, 0, hwnd);
        return 0;
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user

using namespace zvr::user;

// Updates the fields named in the mask and returns the position after clamping, which may differ
// from the one asked for. The order matters: the page is limited by the new range, and the
// position by both.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    ScrollBarState* s = StateOf(hwnd, bar);
    if (!s || !info)
        return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = info->nMax;
    }
    // A page cannot exceed the range: 150 on 0 to 99 is stored as 100. The inner max turns the
    // negative count of a reversed range into 0.
    if (info->fMask & SIF_PAGE)
        s->page = (UINT)std::min<long long>(info->nPage, std::max(0LL, Range(*s)));
    if (info->fMask & SIF_POS)
        s->pos = info->nPos;
    Clamp(*s);
    // Read before ShowFrameBar, which can send messages to the window, so the result is the
    // position this call set.
    int pos = s->pos;
    // A change of position alone never shows or hides a frame bar, and a control's visibility is
    // left to ShowScrollBar.
    if (bar != SB_CTL && (info->fMask & (SIF_RANGE | SIF_PAGE))) {
        bool need = Needed(*s);
        // With SIF_DISABLENOSCROLL a bar that is not needed stays visible but disabled; otherwise
        // it is hidden.
        if (info->fMask & SIF_DISABLENOSCROLL) {
            s->disabled = !need;
            ShowFrameBar(hwnd, bar, true);
        } else {
            ShowFrameBar(hwnd, bar, need);
        }
    }
    if (redraw)
        Repaint(hwnd, bar);
    return pos;
}

// Fills in the fields named in the mask and leaves the others as the caller had them.
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    ScrollBarState* s = StateOf(hwnd, bar);
    if (!s || !info)
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s->page;
    if (info->fMask & SIF_POS)
        info->nPos = s->pos;
    // No thumb is dragged here: the track position is the position.
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s->pos;
    return TRUE;
}

// The mask names the range alone, so the page stays as it was, but the position may be clamped and
// a frame bar may appear or vanish.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO si{sizeof si, SIF_RANGE, minPos, maxPos, 0, 0, 0};
    return StateOf(hwnd, bar) ? (SetScrollInfo(hwnd, bar, &si, redraw), TRUE) : FALSE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    ScrollBarState* s = StateOf(hwnd, bar);
    if (!s)
        return FALSE;
    if (minPos)
        *minPos = s->min;
    if (maxPos)
        *maxPos = s->max;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    ScrollBarState* s = StateOf(hwnd, bar);
    if (!s)
        return 0;
    // Saved first, because this function returns the previous position while SetScrollInfo returns
    // the new one.
    int old = s->pos;
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollBarState* s = StateOf(hwnd, bar);
    return s ? s->pos : 0;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd))
        return FALSE;
    // For SB_CTL the handle is the scroll bar control itself, so the whole window is shown or
    // hidden.
    if (bar == SB_CTL)
        return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    if (bar == SB_HORZ || bar == SB_BOTH)
        ShowFrameBar(hwnd, SB_HORZ, show);
    if (bar == SB_VERT || bar == SB_BOTH)
        ShowFrameBar(hwnd, SB_VERT, show);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    // StateOf knows no state for SB_BOTH, so the two bars are handled one by one.
    if (bar == SB_BOTH) {
        EnableScrollBar(hwnd, SB_HORZ, arrows);
        return EnableScrollBar(hwnd, SB_VERT, arrows);
    }
    ScrollBarState* s = StateOf(hwnd, (int)bar);
    if (!s)
        return FALSE;
    // One flag covers the whole bar: ESB_DISABLE_BOTH sets it and other values clear it.
    s->disabled = arrows == ESB_DISABLE_BOTH;
    Repaint(hwnd, (int)bar);
    return TRUE;
}
