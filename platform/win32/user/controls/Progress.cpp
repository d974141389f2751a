// The progress bar "msctls_progress32": a range, a position and a step.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>

namespace zvr::user {
namespace {

// The range, position and step behind the bar. SetPos and SetRange pass pos through Clamped before
// storing it, so Paint can take it as lying within the range.
struct ProgressState : ControlState {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
};

// Takes a long long so that a sum of two ints arrives here without overflow. The result lies
// between two ints, so the cast back loses nothing. The ends are sorted first, so a range given
// high to low clamps too: with 0 to 100, 130 becomes 100.
int Clamped(const ProgressState& s, long long pos) {
    return (int)std::max<long long>(std::min<long long>(pos, std::max(s.low, s.high)),
                                    std::min(s.low, s.high));
}

void Paint(HWND hwnd, ProgressState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    // An empty or reversed range draws no bar, which also keeps the division below from dividing
    // by zero.
    long long span = (long long)s.high - s.low;
    if (span > 0) {
        int inner = r.right - r.left - 2;
        // A client 202 wide has 200 inside the edge, so position 25 of 0 to 100 fills 50.
        int filled = (int)((long long)inner * (s.pos - s.low) / span);
        RECT bar{r.left + 1, r.top + 1, r.left + 1 + filled, r.bottom - 1};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    EndPaint(hwnd, &ps);
}

LRESULT SetPos(HWND hwnd, ProgressState& s, long long pos) {
    int old = s.pos;
    s.pos = Clamped(s, pos);
    if (s.pos != old)
        InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

LRESULT SetRange(HWND hwnd, ProgressState& s, int low, int high) {
    // Packed before the fields are overwritten. Each limit keeps just its low 16 bits in this
    // return value.
    LRESULT old = MAKELONG((WORD)s.low, (WORD)s.high);
    s.low = low;
    s.high = high;
    // The old position may lie outside the new range.
    s.pos = Clamped(s, s.pos);
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

} // namespace

LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    auto* s = ControlFor<ProgressState, Paint>(hwnd, msg, wParam, lParam, result);
    if (!s)
        return result;
    switch (msg) {
    case PBM_SETRANGE: return SetRange(hwnd, *s, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32: return SetRange(hwnd, *s, (int)wParam, (int)lParam);
    case PBM_GETRANGE:
        if (lParam)
            *(PBRANGE*)lParam = {s->low, s->high};
        return wParam ? s->low : s->high;
    case PBM_SETPOS: return SetPos(hwnd, *s, (int)wParam);
    case PBM_GETPOS: return s->pos;
    case PBM_DELTAPOS: return SetPos(hwnd, *s, (long long)s->pos + (int)wParam);
    case PBM_SETSTEP: {
        int old = s->step;
        s->step = (int)wParam;
        return old;
    }
    case PBM_STEPIT: {
        // Past the end the bar starts again from the bottom of its range.
        long long next = (long long)s->pos + s->step;
        // With 0 to 100, position 95 and step 10, next is 105 and becomes 5. A negative step that
        // passes the bottom does not wrap: SetPos stops it there.
        if (next > std::max(s->low, s->high))
            next = s->low + (next - std::max(s->low, s->high));
        return SetPos(hwnd, *s, next);
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user
