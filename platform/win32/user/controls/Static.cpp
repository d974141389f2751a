// The "Static" control: text, rectangles, frames, etched lines, a bitmap, and a picture its parent draws
// on WM_DRAWITEM.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

namespace zvr::user {
namespace {

// The image handle is borrowed: nothing here deletes it, and STM_SETIMAGE hands the previous one
// back, so freeing it remains the caller's business.
struct StaticState : ControlState {
    HANDLE image = nullptr;
};

// Copies the bitmap at its own size from the top left corner, without stretching. A null handle,
// or one GetObject cannot describe as a bitmap, draws nothing.
void PaintImage(HDC dc, const RECT& r, HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObject(bitmap, sizeof info, &info))
        return;
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, bitmap);
    BitBlt(dc, r.left, r.top, info.bmWidth, info.bmHeight, src, 0, 0, SRCCOPY);
    // The bitmap is taken out of the memory DC before that is deleted, which leaves it free to be
    // selected again at the next paint.
    SelectObject(src, old);
    DeleteDC(src);
}

void Paint(HWND hwnd, StaticState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    RECT r;
    GetClientRect(hwnd, &r);
    DWORD style = (DWORD)GetWindowLong(hwnd, GWL_STYLE);
    // Text longer than 1023 characters is cut off in the drawing.
    char text[1024];
    GetWindowText(hwnd, text, sizeof text);
    switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
        static const int colours[] = {COLOR_WINDOWFRAME, COLOR_BTNSHADOW, COLOR_WINDOW};
        // The three rectangle styles have consecutive values in the order of the table, so
        // SS_GRAYRECT gives index 1, COLOR_BTNSHADOW. The frames below use the same scheme.
        FillRect(dc, &r, GetSysColorBrush(colours[(style & SS_TYPEMASK) - SS_BLACKRECT]));
        break;
    }
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
        static const int colours[] = {COLOR_WINDOWFRAME, COLOR_BTNSHADOW, COLOR_WINDOW};
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &r, GetSysColorBrush(colours[(style & SS_TYPEMASK) - SS_BLACKFRAME]));
        break;
    }
    case SS_ETCHEDHORZ: {
        // The etched line is two pixels thick at the top, however tall the control is.
        RECT line{r.left, r.top, r.right, r.top + 2};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        break;
    }
    case SS_ETCHEDVERT: {
        RECT line{r.left, r.top, r.left + 2, r.bottom};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        break;
    }
    case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); break;
    case SS_BITMAP:
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        PaintImage(dc, r, (HBITMAP)s.image);
        break;
    case SS_ICON: break;
    case SS_OWNERDRAW: {
        // The item lives on the stack and its DC is valid until EndPaint. That is enough because
        // SendMessage returns after the parent has finished drawing. The background is filled
        // first, so the parent draws over it.
        DRAWITEMSTRUCT item{ODT_STATIC, (UINT)GetDlgCtrlID(hwnd), 0, ODA_DRAWENTIRE, 0, hwnd, dc, r, 0};
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, (LPARAM)&item);
        break;
    }
    default: {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        // Plain left-aligned text takes the default and wraps, as centred and right-aligned text
        // do; the two single-line styles do not.
        switch (style & SS_TYPEMASK) {
        case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
        case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP: format |= DT_SINGLELINE; break;
        default: format |= DT_WORDBREAK;
        }
        DrawText(dc, text, -1, &r, format | DT_EXPANDTABS);
    }
    }
    // SS_SUNKEN lies outside the type mask and combines with the types above, so its edge is drawn
    // last, over their content.
    if (style & SS_SUNKEN)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    auto* s = ControlFor<StaticState, Paint>(hwnd, msg, wParam, lParam, result);
    if (!s)
        return result;
    switch (msg) {
    // Without SS_NOTIFY the control lets the mouse through to what lies beneath it, such as the
    // parent or a group box.
    case WM_NCHITTEST: return (GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETIMAGE: {
        HANDLE old = s->image;
        s->image = (HANDLE)lParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        return (LRESULT)old;
    }
    case STM_GETIMAGE: return (LRESULT)s->image;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY)
            NotifyParent(hwnd, msg == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user
