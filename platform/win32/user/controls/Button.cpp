// The "Button" control: push buttons, check boxes (two- and three-state), radio buttons, group boxes and
// owner-drawn buttons, which the parent paints on WM_DRAWITEM.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

namespace zvr::user {
namespace {

// The check and pressed state of one button, next to what ControlState holds. In this control
// `check` is written only by BM_SETCHECK and `pushed` only by SetPushed, so that a change of
// either also repaints the button.
struct ButtonState : ControlState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
};

// The kind is read from the live style on each call and never cached, so a BM_SETSTYLE that
// changes it takes effect from the next message on.
UINT ButtonKind(HWND hwnd) {
    return (UINT)GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK;
}

// These are the kinds that hold a check. For the others BM_GETCHECK answers BST_UNCHECKED,
// BM_SETCHECK does nothing and Paint draws no box.
bool IsCheckKind(UINT kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON || kind == BS_3STATE ||
           kind == BS_AUTO3STATE || kind == BS_AUTORADIOBUTTON;
}

bool IsRadio(UINT kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// An automatic radio button unchecks the other automatic radio buttons of its group.
void CheckInGroup(HWND hwnd) {
    HWND dialog = GetParent(hwnd);
    HWND first = hwnd;
    // A group begins at a window with WS_GROUP and runs to the next one. With siblings A
    // (WS_GROUP), B, C and D (WS_GROUP), a click on C walks back to A, then forward over A and B,
    // skips C itself and stops at D. Without a WS_GROUP before it, the group begins at the first
    // sibling.
    for (HWND h = hwnd; h; h = GetWindow(h, GW_HWNDPREV)) {
        first = h;
        if (GetWindowLong(h, GWL_STYLE) & WS_GROUP)
            break;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (GetWindowLong(h, GWL_STYLE) & WS_GROUP))
            break;
        // The low style bits mean other things in other window classes, so the kind alone does not
        // prove a radio button; the window must have a ButtonState too.
        if (h != hwnd && GetParent(h) == dialog && ButtonKind(h) == BS_AUTORADIOBUTTON &&
            Control<ButtonState>(h))
            SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

// The automatic kinds change their check before BN_CLICKED goes out, so a parent that asks from
// its handler reads the new state. The other kinds only notify, and the parent sets the check
// itself. The parent may destroy the button while it handles the notice, so `s` must not be used
// after it.
void Click(HWND hwnd, ButtonState& s) {
    switch (ButtonKind(hwnd)) {
    case BS_AUTOCHECKBOX: SendMessage(hwnd, BM_SETCHECK, s.check ? BST_UNCHECKED : BST_CHECKED, 0); break;
    // Steps through unchecked (0), checked (1) and indeterminate (2), then back: (2 + 1) % 3 is 0.
    case BS_AUTO3STATE: SendMessage(hwnd, BM_SETCHECK, (s.check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON: CheckInGroup(hwnd); break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
    if (s.pushed != pushed) {
        s.pushed = pushed;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void PaintCheckMark(HDC dc, RECT box, UINT check) {
    if (check == BST_INDETERMINATE) {
        RECT in{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
        FillRect(dc, &in, GetSysColorBrush(COLOR_BTNSHADOW));
    } else if (check == BST_CHECKED) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
        // Two strokes, the second one pixel lower, make the tick two pixels thick. In a box at 0,0
        // the first runs from 3,6 through 5,8 towards 10,3.
        for (int i = 0; i < 2; ++i) {
            MoveToEx(dc, box.left + 3, box.top + 6 + i, nullptr);
            LineTo(dc, box.left + 5, box.top + 8 + i);
            LineTo(dc, box.left + 10, box.top + 3 + i);
        }
        SelectObject(dc, old);
    }
}

// The parent draws the whole button; the face is filled first so that a parent that draws nothing leaves
// no stale pixels.
void PaintOwnerDrawn(HWND hwnd, const ButtonState& s, HDC dc, const RECT& r) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    UINT state = (s.pushed ? ODS_SELECTED : 0) | (s.focus ? ODS_FOCUS : 0) |
                 (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    // The item and the device context need to last only for this call, since SendMessage returns
    // after the parent has drawn. The action is ODA_DRAWENTIRE even when only the focus or the
    // pressed look has changed.
    DRAWITEMSTRUCT item{ODT_BUTTON, (UINT)GetDlgCtrlID(hwnd), 0, ODA_DRAWENTIRE, state, hwnd, dc, r, 0};
    SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, (LPARAM)&item);
}

void Paint(HWND hwnd, ButtonState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    RECT r;
    GetClientRect(hwnd, &r);
    if (ButtonKind(hwnd) == BS_OWNERDRAW) {
        PaintOwnerDrawn(hwnd, s, dc, r);
        EndPaint(hwnd, &ps);
        return;
    }
    char text[256];
    GetWindowText(hwnd, text, sizeof text);
    UINT kind = ButtonKind(hwnd);
    DWORD style = (DWORD)GetWindowLong(hwnd, GWL_STYLE);
    if (kind == BS_GROUPBOX) {
        SIZE ext{0, 0};
        GetTextExtentPoint32(dc, text, (int)strlen(text), &ext);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        // The frame starts at half the caption's height, so its top line runs behind the middle of
        // the text. The label then wipes the line there: a caption 40 wide clears from 8 to 52 and
        // is drawn from 10, which leaves a gap of 2 on either side.
        RECT frame{r.left, r.top + ext.cy / 2, r.right, r.bottom};
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (text[0]) {
            RECT label{r.left + 8, r.top, r.left + 12 + ext.cx, r.top + ext.cy};
            FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
            label.left += 2;
            DrawText(dc, text, -1, &label, DT_SINGLELINE | DT_LEFT | DT_TOP);
        }
    } else if (IsCheckKind(kind)) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        int size = 13;
        // Centres the 13-pixel box in the height: in a client area 20 high it runs from 3 to 16.
        // BS_LEFTTEXT moves the box to the right edge and the text to its left.
        int top = (r.top + r.bottom - size) / 2;
        bool left = !(style & BS_LEFTTEXT);
        RECT box{left ? r.left : r.right - size, top, left ? r.left + size : r.right, top + size};
        HBRUSH ground = GetSysColorBrush(s.pushed ? COLOR_BTNFACE : COLOR_WINDOW);
        if (IsRadio(kind)) {
            HGDIOBJ oldBrush = SelectObject(dc, ground);
            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
            Ellipse(dc, box.left, box.top, box.right, box.bottom);
            if (s.check) {
                // The brush this call hands back is the ground, not the original, so it is
                // dropped; `oldBrush` from the first selection is the one to restore.
                SelectObject(dc, GetStockObject(BLACK_BRUSH));
                Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
            }
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
        } else {
            FillRect(dc, &box, ground);
            DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
            PaintCheckMark(dc, box, s.check);
        }
        RECT label = left ? RECT{box.right + 4, r.top, r.right, r.bottom}
                          : RECT{r.left, r.top, box.left - 4, r.bottom};
        DrawText(dc, text, -1, &label, DT_SINGLELINE | DT_VCENTER | (left ? DT_LEFT : DT_RIGHT));
        if (s.focus && text[0]) {
            RECT fr = label;
            // DT_CALCRECT measures without drawing, which makes the focus rectangle fit the text
            // and not the whole label area.
            DrawText(dc, text, -1, &fr, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
            InflateRect(&fr, 1, 1);
            DrawFocusRect(dc, &fr);
        }
    } else {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        RECT edge = r;
        if (kind == BS_DEFPUSHBUTTON) {
            FrameRect(dc, &edge, (HBRUSH)GetStockObject(BLACK_BRUSH));
            // The raised or sunken edge moves in by one pixel, or it would paint over the black
            // frame that marks the default button.
            InflateRect(&edge, -1, -1);
        }
        DrawEdge(dc, &edge, s.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        RECT label = r;
        if (s.pushed)
            OffsetRect(&label, 1, 1);
        DrawText(dc, text, -1, &label, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (s.focus) {
            RECT fr = r;
            InflateRect(&fr, -4, -4);
            DrawFocusRect(dc, &fr);
        }
    }
    EndPaint(hwnd, &ps);
}

// Tells a dialog how to treat the button, with the default push button told apart from the others.
// Check boxes take the plain DLGC_BUTTON at the end.
UINT DialogCode(UINT kind) {
    switch (kind) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    }
    return DLGC_BUTTON;
}

} // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // A null state ends the message here, with the result that ControlFor left.
    auto* s = ControlFor<ButtonState, Paint>(hwnd, msg, wParam, lParam, result);
    if (!s)
        return result;
    UINT kind = ButtonKind(hwnd);
    switch (msg) {
    case BM_GETCHECK: return IsCheckKind(kind) ? s->check : BST_UNCHECKED;
    case BM_SETCHECK: {
        UINT check = (UINT)wParam;
        if (!IsCheckKind(kind))
            return 0;
        // A kind with two states cannot show the third, so indeterminate becomes checked; the next
        // test does the same with values above 2, so 5 is stored as 1.
        if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE)
            check = BST_CHECKED;
        if (check > BST_INDETERMINATE)
            check = BST_CHECKED;
        if (s->check != check) {
            s->check = check;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        if (IsRadio(kind)) // a checked radio button is the group's tab stop
            SetWindowLong(hwnd, GWL_STYLE,
                          check ? (GetWindowLong(hwnd, GWL_STYLE) | WS_TABSTOP)
                                : (GetWindowLong(hwnd, GWL_STYLE) & ~WS_TABSTOP));
        return 0;
    }
    // The check fills the two lowest bits and the flags lie above it: checked, pushed and focused
    // gives 1 + 4 + 8 = 13.
    case BM_GETSTATE: return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focus ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hwnd, *s, wParam != 0); return 0;
    case BM_SETSTYLE: {
        // Only the low word, which holds the button's own styles, is replaced; WS_TABSTOP,
        // WS_GROUP and the other window styles above it stay.
        DWORD style = ((DWORD)GetWindowLong(hwnd, GWL_STYLE) & ~0xFFFFu) | (DWORD)(wParam & 0xFFFF);
        SetWindowLong(hwnd, GWL_STYLE, (LONG)style);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled(hwnd) && kind != BS_GROUPBOX)
            Click(hwnd, *s);
        return 0;
    case WM_GETDLGCODE: return DialogCode(kind);
    // A group box lets the mouse through to the controls that stand inside its frame.
    case WM_NCHITTEST: return kind == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (kind == BS_GROUPBOX)
            return 0;
        SetFocus(hwnd);
        // The capture brings the release here even when the mouse has left the button by then.
        SetCapture(hwnd);
        SetPushed(hwnd, *s, true);
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != hwnd)
            return 0;
        // Must be read before ReleaseCapture, which resets it. A release outside the client area
        // is no click: on a button 80 wide, x = 79 counts and x = 80 does not. The state is
        // fetched again afterwards because messages have run in between.
        bool was = s->pushed;
        ReleaseCapture(); // clears the pushed look through WM_CAPTURECHANGED
        RECT r;
        GetClientRect(hwnd, &r);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (was && pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom &&
            Control<ButtonState>(hwnd))
            Click(hwnd, *Control<ButtonState>(hwnd));
        return 0;
    }
    case WM_CAPTURECHANGED: SetPushed(hwnd, *s, false); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            SetPushed(hwnd, *s, true);
        return 0;
    case WM_KEYUP:
        // The click comes on release, and only while the button is still pushed: losing the focus
        // with the key down clears the flag and so cancels it.
        if (wParam == VK_SPACE && s->pushed) {
            SetPushed(hwnd, *s, false);
            Click(hwnd, *s);
        }
        return 0;
    case WM_CHAR: return 0;
    case WM_KILLFOCUS: SetPushed(hwnd, *s, false); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user
