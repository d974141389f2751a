// The up-down control "msctls_updown32": a position in a range, stepped by its two arrows. Before each step
// it proposes the change to its parent (UDN_DELTAPOS), which may refuse it; then it moves, writes the
// position into its buddy window when asked to, and tells the parent with a scroll message.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zvr::user {
namespace {

struct UpDownState : ControlState {
    explicit UpDownState(const CREATESTRUCT& cs) : style(cs.style) {}

    DWORD style;
    int low = 100; // Windows' default range runs downwards: the up arrow lowers the position
    int high = 0;
    int pos = 0;
    HWND buddy = nullptr;
    int pressed = 0; // the arrow held down: +1 up (or right), -1 down (or left), 0 none
};

bool Horizontal(const UpDownState& s) {
    return (s.style & UDS_HORZ) != 0;
}

// The two arrow buttons: the up (right) one first.
void Arrows(HWND hwnd, const UpDownState& s, RECT& up, RECT& down) {
    RECT r;
    GetClientRect(hwnd, &r);
    up = down = r;
    if (Horizontal(s)) {
        int mid = (r.left + r.right) / 2;
        down.right = mid;
        up.left = mid;
    } else {
        int mid = (r.top + r.bottom) / 2;
        up.bottom = mid;
        down.top = mid;
    }
}

void PaintArrow(HDC dc, RECT r, bool pressed, bool horizontal, int direction) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int d = direction; // +1 points up (right), -1 down (left)
    POINT tri[3];
    if (horizontal) {
        tri[0] = {cx + 2 * d, cy};
        tri[1] = {cx - 2 * d, cy - 3};
        tri[2] = {cx - 2 * d, cy + 3};
    } else {
        tri[0] = {cx, cy - 2 * d};
        tri[1] = {cx - 3, cy + 2 * d};
        tri[2] = {cx + 3, cy + 2 * d};
    }
    Polygon(dc, tri, 3);
}

void Paint(HWND hwnd, UpDownState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    RECT up, down;
    Arrows(hwnd, s, up, down);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(IsWindowEnabled(hwnd) ? BLACK_BRUSH : GRAY_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    PaintArrow(dc, up, s.pressed == 1, Horizontal(s), 1);
    PaintArrow(dc, down, s.pressed == -1, Horizontal(s), -1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    EndPaint(hwnd, &ps);
}

int Clamped(const UpDownState& s, long long pos) {
    return (int)std::clamp<long long>(pos, std::min(s.low, s.high), std::max(s.low, s.high));
}

// With UDS_SETBUDDYINT the buddy's text is the position: a user may have typed a new one.
void ReadBuddy(UpDownState& s) {
    if (!(s.style & UDS_SETBUDDYINT) || !IsWindow(s.buddy))
        return;
    char text[64] = "";
    GetWindowText(s.buddy, text, sizeof text);
    std::string digits(text);
    std::erase(digits, ',');
    char* end = nullptr;
    long long value = std::strtoll(digits.c_str(), &end, 10);
    if (end != digits.c_str())
        s.pos = Clamped(s, value);
}

void WriteBuddy(const UpDownState& s) {
    if ((s.style & UDS_SETBUDDYINT) && IsWindow(s.buddy))
        SetWindowText(s.buddy, std::to_string(s.pos).c_str());
}

// One press of an arrow: +1 for up (right), -1 for down (left).
void Step(HWND hwnd, UpDownState& s, int arrow) {
    ReadBuddy(s);
    int delta = s.high >= s.low ? arrow : -arrow;
    NMUPDOWN nm{{hwnd, (UINT_PTR)GetDlgCtrlID(hwnd), UDN_DELTAPOS}, s.pos, delta};
    HWND parent = GetParent(hwnd);
    if (parent && SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm))
        return; // refused
    if (!Control<UpDownState>(hwnd))
        return; // the parent destroyed the control
    long long next = (long long)s.pos + nm.iDelta;
    int lo = std::min(s.low, s.high), hi = std::max(s.low, s.high);
    if ((s.style & UDS_WRAP) && (next < lo || next > hi))
        next = next < lo ? hi : lo;
    s.pos = Clamped(s, next);
    WriteBuddy(s);
    if (parent)
        SendMessage(parent, Horizontal(s) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, s.pos),
                    (LPARAM)hwnd);
}

int ArrowAt(HWND hwnd, const UpDownState& s, POINT p) {
    RECT up, down;
    Arrows(hwnd, s, up, down);
    if (PtInRect(&up, p))
        return 1;
    return PtInRect(&down, p) ? -1 : 0;
}

LRESULT SetRange(UpDownState& s, int low, int high) {
    s.low = low;
    s.high = high;
    s.pos = Clamped(s, s.pos);
    return 0;
}

} // namespace

LRESULT UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    auto* s = ControlFor<UpDownState, Paint>(hwnd, msg, wParam, lParam, result);
    if (!s)
        return result;
    switch (msg) {
    case WM_CREATE:
        // An auto buddy is the control made just before this one: the one above it in the z-order.
        if (s->style & UDS_AUTOBUDDY)
            s->buddy = GetWindow(hwnd, GW_HWNDPREV);
        return 0;
    case WM_STYLECHANGED: s->style = (DWORD)GetWindowLongPtr(hwnd, GWL_STYLE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int arrow = ArrowAt(hwnd, *s, {(short)LOWORD(lParam), (short)HIWORD(lParam)});
        if (!arrow || !IsWindowEnabled(hwnd))
            return 0;
        s->pressed = arrow;
        InvalidateRect(hwnd, nullptr, TRUE);
        SetCapture(hwnd);
        Step(hwnd, *s, arrow);
        return 0;
    }
    case WM_LBUTTONUP:
        if (s->pressed) {
            s->pressed = 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN:
        if ((s->style & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
            Step(hwnd, *s, wParam == VK_UP ? 1 : -1);
            return 0;
        }
        break;
    case UDM_SETRANGE: return SetRange(*s, (short)HIWORD(lParam), (short)LOWORD(lParam));
    case UDM_GETRANGE: return MAKELONG((WORD)s->high, (WORD)s->low);
    case UDM_SETRANGE32: return SetRange(*s, (int)wParam, (int)lParam);
    case UDM_GETRANGE32:
        if (wParam)
            *(int*)wParam = s->low;
        if (lParam)
            *(int*)lParam = s->high;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = s->pos;
        s->pos = Clamped(*s, msg == UDM_SETPOS ? (short)LOWORD(lParam) : (int)lParam);
        WriteBuddy(*s);
        return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32:
        ReadBuddy(*s);
        if (msg == UDM_GETPOS32 && lParam)
            *(BOOL*)lParam = FALSE;
        return msg == UDM_GETPOS ? (LRESULT)MAKELONG((WORD)s->pos, 0) : s->pos;
    case UDM_SETBUDDY: {
        HWND old = s->buddy;
        s->buddy = (HWND)wParam;
        return (LRESULT)old;
    }
    case UDM_GETBUDDY: return (LRESULT)s->buddy;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user
