// Dialogs: creation from templates held as data, the dialog class's default procedure, keyboard navigation,
// the default push button and modal loops.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zvr::user {
namespace {

// Builds dialog windows from templates and runs them, with the state of each held in its window's
// control slot and fetched by Control<DialogState>, which gives null once there is none.
// DialogClassProc offers a message to the dialog's own procedure first and passes what that
// declines to DefaultDialogHandling. Keys take another path: a message loop hands them to
// IsDialogMessage, which turns them into focus moves and WM_COMMAND before the focused control
// sees them. A modal call disables the owner, creates the dialog and pumps messages until
// EndDialog has set the ended flag; the window is destroyed after the loop, not by EndDialog.
// Nearly any message sent here can destroy the dialog, so handles and state are checked again
// after sending.
struct DialogState : ControlState {
    // The dialog base units in pixels; these defaults stand when MeasureFont gets no usable
    // measurement.
    int baseX = 6;
    int baseY = 13;
    // Owned: deleted with the state, so it must be cleared before a state that merely borrowed the
    // font goes away.
    HFONT ownFont = nullptr;
    // Set by EndDialog and polled by RunDialogLoop between messages, together with the result.
    bool ended = false;
    INT_PTR result = 0;
    UINT defId = IDOK;
    // The control that had the focus when the dialog was deactivated. It may have been destroyed
    // since, so WM_ACTIVATE tests it with IsChild before using it.
    HWND savedFocus = nullptr;
    ~DialogState() override {
        if (ownFont)
            DeleteObject(ownFont);
    }
};

// Handed to DialogClassProc through the CREATESTRUCT. It lives on the creator's stack, so it may
// be read only while CreateWindowEx is running.
struct CreateParams {
    DLGPROC proc;
    LPARAM initParam;
};

// Messages whose answer is the dialog procedure's return value itself, such as the brush for a
// WM_CTLCOLOR message. For the others a nonzero return just means handled, and the answer is in
// DWLP_MSGRESULT.
bool IsSpecialResult(UINT msg) {
    return msg == WM_INITDIALOG || (msg >= WM_CTLCOLOREDIT && msg <= WM_CTLCOLORSTATIC);
}

// Passing the message lets a control decide on that very key; null asks for its kind and wishes in
// general.
UINT DialogCode(HWND hwnd, const MSG* msg) {
    return (UINT)SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, (LPARAM)msg);
}

// Every control that can take the focus by Tab, in tab order, looking into child windows that hold
// controls of their own (property pages in a sheet).
void CollectTabItems(HWND parent, std::vector<HWND>& out, bool anyStop) {
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        DWORD style = (DWORD)GetWindowLong(h, GWL_STYLE);
        // A hidden or disabled container is skipped here too, and with it everything inside it.
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED))
            continue;
        // The container itself is not listed, only the controls in it, so Tab passes straight into
        // a page.
        if (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
            CollectTabItems(h, out, anyStop);
        else if (anyStop || (style & WS_TABSTOP))
            out.push_back(h);
    }
}

// The item of the list that is or holds hwnd.
int IndexHolding(const std::vector<HWND>& items, HWND hwnd) {
    // Climbing the parents makes a window inside a control, such as the edit field of a combo box,
    // count as that control.
    for (HWND h = hwnd; h; h = GetParent(h)) {
        auto it = std::find(items.begin(), items.end(), h);
        if (it != items.end())
            return (int)(it - items.begin());
    }
    return -1;
}

void FocusControl(HWND dialog, HWND control) {
    if (!control)
        return;
    SetFocus(control);
    // The focus change sends messages whose handlers may destroy the control, hence the IsWindow
    // test. Controls that report DLGC_HASSETSEL get their whole text selected, so typing replaces
    // it.
    if (IsWindow(control) && (DialogCode(control, nullptr) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, -1);
}

// The dialog whose keys a dialog within dialogs (a page of a property sheet) takes: Enter presses the
// outermost one's default button, Escape cancels it and Tab goes round all of its controls.
HWND OutermostDialog(HWND dialog) {
    // All three conditions are needed: a child dialog without WS_EX_CONTROLPARENT keeps its own
    // keys, and a parent that has no dialog state ends the climb.
    while ((GetWindowLong(dialog, GWL_STYLE) & WS_CHILD) &&
           (GetWindowLong(dialog, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) &&
           Control<DialogState>(GetParent(dialog)))
        dialog = GetParent(dialog);
    return dialog;
}

// Asked by message, so the dialog procedure can answer in place of the stored defId. The result is
// null when there is no default or no child has its id.
HWND DefaultButton(HWND dialog) {
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(def) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(def)) : nullptr;
}

// Looks to the dialog like a click notification from the control. It is sent, so the dialog may be
// gone on return.
void Command(HWND dialog, int id, HWND control) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)control);
}

// The button style that shows whether a push button is the default one.
void MarkDefault(HWND button, bool isDefault) {
    // Only controls that call themselves push buttons are restyled; setting the style of a check
    // box or another class would change what it is.
    if (!button || !(DialogCode(button, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return;
    SendMessage(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void MeasureFont(DialogState& s) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, s.ownFont ? (HGDIOBJ)s.ownFont : GetStockObject(DEFAULT_GUI_FONT));
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{0, 0};
    TEXTMETRIC tm{};
    if (GetTextExtentPoint32(dc, letters, 52, &size) && GetTextMetrics(dc, &tm) && size.cx > 0 &&
        tm.tmHeight > 0) {
        // The mean letter width, rounded to nearest: the 52 letters are halved in two steps. A
        // width of 340 gives 340 / 26 = 13, then (13 + 1) / 2 = 7, where 340 / 52 is about 6.5.
        s.baseX = (size.cx / 26 + 1) / 2;
        s.baseY = tm.tmHeight;
    }
    // The font must be out of the device context before anyone deletes it.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

// Template units are quarters of baseX across and eighths of baseY down. With a base of 6 by 13, x
// = 10 and cx = 50 give left 15 and right 15 + 75 = 90. The size is rounded apart from the
// position, so items of equal size stay equal wherever they lie.
RECT MapRect(const DialogState& s, int x, int y, int cx, int cy) {
    int left = MulDiv(x, s.baseX, 4), top = MulDiv(y, s.baseY, 8);
    return {left, top, left + MulDiv(cx, s.baseX, 4), top + MulDiv(cy, s.baseY, 8)};
}

LRESULT DefaultDialogHandling(HWND hwnd, DialogState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETFONT: s.font = (HFONT)wParam; return 0;
    case WM_GETFONT: return (LRESULT)s.font;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        // Posted rather than sent, so the command runs from the message loop after WM_CLOSE has
        // returned. A disabled Cancel button blocks closing; a dialog without one still gets
        // IDCANCEL.
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        // With lParam set, wParam is the control to focus; otherwise wParam is a direction,
        // nonzero meaning backwards.
        HWND target = lParam ? (HWND)wParam : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
        FocusControl(hwnd, target);
        return 0;
    }
    case DM_GETDEFID: return MAKELONG(s.defId, DC_HASDEFID);
    case DM_SETDEFID:
        MarkDefault(GetDlgItem(hwnd, (int)s.defId), false);
        // Fetched anew instead of using s, because restyling the old button sends messages that
        // could have destroyed the dialog and its state.
        if (Control<DialogState>(hwnd))
            Control<DialogState>(hwnd)->defId = (UINT)wParam;
        MarkDefault(GetDlgItem(hwnd, (int)wParam), true);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Focus outside the dialog is not recorded, so an earlier saved control is kept.
            if (IsChild(hwnd, GetFocus()))
                s.savedFocus = GetFocus();
        } else if (!IsChild(hwnd, GetFocus())) {
            // Goes back to the control left at deactivation if it is still in the dialog, else to
            // the first tab stop.
            HWND target =
                IsChild(hwnd, s.savedFocus) ? s.savedFocus : GetNextDlgTabItem(hwnd, nullptr, FALSE);
            if (target)
                FocusControl(hwnd, target);
            else if (GetFocus() != hwnd)
                SetFocus(hwnd); // a dialog without controls takes the keys itself
        }
        return 0;
    case WM_SETFOCUS:
        // The dialog window passes the focus on to its first tab stop and keeps it only when there
        // is none.
        if (HWND target = GetNextDlgTabItem(hwnd, nullptr, FALSE))
            FocusControl(hwnd, target);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The template's starting lines of a combo or list box, added as the dialog's initialisation data is.
void AddStrings(HWND control, const std::vector<std::string>& strings) {
    if (strings.empty())
        return;
    char cls[32] = "";
    GetClassName(control, cls, sizeof cls);
    // The window class decides the message; for other classes it stays 0 and the strings are
    // ignored.
    UINT add = CompareNoCase(cls, "ComboBox") == 0  ? CB_ADDSTRING
               : CompareNoCase(cls, "ListBox") == 0 ? LB_ADDSTRING
                                                    : 0;
    for (const std::string& text : strings)
        if (add)
            SendMessage(control, add, 0, (LPARAM)text.c_str());
}

} // namespace

LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // The state and the procedure are set before the dispatch below, so WM_NCCREATE itself
        // already reaches the dialog procedure.
        Find(hwnd)->control = std::make_unique<DialogState>();
        auto* cs = (CREATESTRUCT*)lParam;
        if (cs && cs->lpCreateParams)
            SetWindowLongPtr(hwnd, DWLP_DLGPROC, (LONG_PTR)((CreateParams*)cs->lpCreateParams)->proc);
    }
    if (auto proc = (DLGPROC)GetWindowLongPtr(hwnd, DWLP_DLGPROC)) {
        // Cleared first, so that a procedure which handles a message without setting a result
        // returns 0 and not the answer to an earlier message.
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(hwnd, msg, wParam, lParam);
        if (handled)
            return IsSpecialResult(msg) ? handled : GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
        // The procedure may have destroyed the window and still returned 0; default handling must
        // then not run.
        if (!IsWindow(hwnd))
            return 0;
    }
    auto* s = Control<DialogState>(hwnd);
    return s ? DefaultDialogHandling(hwnd, *s, msg, wParam, lParam)
             : DefWindowProc(hwnd, msg, wParam, lParam);
}

INT_PTR RunDialogLoop(HWND dialog) {
    NotifyModalLoop(dialog);
    MSG msg;
    for (;;) {
        // Looked up on each turn, since the last message may have destroyed the dialog; the loop
        // then ends with -1.
        auto* s = Control<DialogState>(dialog);
        if (!s)
            return -1;
        if (s->ended)
            return s->result;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // GetMessage has taken the quit message off the queue, so it is posted again with the
            // same exit code. One with a nonzero lParam ends this loop alone.
            if (msg.lParam == 0) // a real quit: the outer loop must see it too
                PostQuitMessage((int)msg.wParam);
            return -1;
        }
        // IsDialogMessage dispatches what it accepts, so only messages for windows outside the
        // dialog are dispatched here.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

// A destroyed dialog counts as ended too.
bool DialogEnded(HWND dialog) {
    auto* s = Control<DialogState>(dialog);
    return !s || s->ended;
}

} // namespace zvr::user

using namespace zvr::user;

// Goes straight to the default handling without calling the dialog procedure, so a procedure may
// call it without recursing into itself.
LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = Control<DialogState>(hwnd);
    return s ? DefaultDialogHandling(hwnd, *s, msg, wParam, lParam)
             : DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const ResDialogTemplate* tmpl, HWND parent, DLGPROC proc,
                               LPARAM initParam) {
    if (!tmpl)
        return nullptr;
    // A temporary state to measure with: the units are needed to size the window, which does not
    // exist yet.
    DialogState units;
    LOGFONT lf{};
    // Points to pixels at 96 per inch, negative to ask for character height rather than cell
    // height. The fallback of 8 points gives 8 * 96 / 72, rounded to 11, so -11.
    lf.lfHeight = -MulDiv(tmpl->fontSize ? tmpl->fontSize : 8, 96, 72);
    lf.lfWeight = 400;
    // The structure was zeroed and the last byte is left out of the copy, so a long name is cut
    // but still terminated.
    std::strncpy(lf.lfFaceName, tmpl->fontName.empty() ? "MS Sans Serif" : tmpl->fontName.c_str(),
                 sizeof lf.lfFaceName - 1);
    HFONT font = CreateFontIndirect(&lf);
    units.ownFont = font;
    MeasureFont(units);
    // Takes the font back; otherwise the destructor of the temporary state would delete the font
    // the dialog is about to use.
    units.ownFont = nullptr;

    DWORD style = (DWORD)tmpl->style;
    DWORD exStyle = tmpl->exStyle;
    if (style & DS_CONTROL)
        exStyle |= WS_EX_CONTROLPARENT;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    RECT r = MapRect(units, tmpl->x, tmpl->y, tmpl->cx, tmpl->cy);
    // The template gives the client area; the outer size is found by adding the border and caption
    // for the final styles, which is why exStyle is completed first.
    RECT frame{0, 0, r.right - r.left, r.bottom - r.top};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    POINT at{r.left, r.top};
    // A popup's template position is relative to the parent's client area, while a child window
    // keeps parent coordinates.
    if (!(style & WS_CHILD) && parent)
        ClientToScreen(parent, &at);
    // Replaces the template position. A frame 300 wide in an area from 0 to 1024 starts at (1024 -
    // 300) / 2 = 362.
    if (style & DS_CENTER) {
        RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (parent)
            GetWindowRect(GetAncestorTopLevel(parent), &around);
        at.x = (around.left + around.right - (frame.right - frame.left)) / 2;
        at.y = (around.top + around.bottom - (frame.bottom - frame.top)) / 2;
    }
    CreateParams params{proc, initParam};
    // WS_VISIBLE is held back until the controls exist and WM_INITDIALOG has run, so the dialog
    // does not appear half built.
    HWND dialog = CreateWindowEx(exStyle, "#32770", tmpl->caption.c_str(), style & ~WS_VISIBLE, at.x, at.y,
                                 frame.right - frame.left, frame.bottom - frame.top, parent, nullptr,
                                 instance, &params);
    auto* s = Control<DialogState>(dialog);
    // Without a state nobody owns the font yet, so it is deleted here. Once ownFont is set below,
    // destroying the dialog is enough.
    if (!s) {
        DeleteObject(font);
        if (dialog)
            DestroyWindow(dialog);
        return nullptr;
    }
    s->baseX = units.baseX;
    s->baseY = units.baseY;
    s->ownFont = font;
    SendMessage(dialog, WM_SETFONT, (WPARAM)font, FALSE);

    for (const ResDialogItem& item : tmpl->items) {
        RECT cr = MapRect(units, item.x, item.y, item.cx, item.cy);
        HWND control =
            CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                           item.style | WS_CHILD, cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top,
                           dialog, (HMENU)(UINT_PTR)item.id, instance, nullptr);
        // One control that cannot be created abandons the whole dialog.
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessage(control, WM_SETFONT, (WPARAM)font, FALSE);
        if (auto strings = tmpl->strings.find(item.id); strings != tmpl->strings.end())
            AddStrings(control, strings->second);
        // The style bits mean something else in other classes, so the control must also confirm
        // that it is a default push button. If several do, the last one wins.
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            (DialogCode(control, nullptr) & DLGC_DEFPUSHBUTTON))
            if (auto* ds = Control<DialogState>(dialog))
                ds->defId = item.id;
    }
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // A nonzero answer asks for the focus to go to the first tab stop; a procedure that has set
    // the focus itself returns 0. It may also have destroyed windows, hence the tests here and
    // below.
    if (SendMessage(dialog, WM_INITDIALOG, (WPARAM)first, initParam) && IsWindow(first))
        FocusControl(dialog, first);
    if (IsWindow(dialog) && (style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : nullptr;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM initParam) {
    HRSRC res = FindResource(instance, name, RT_DIALOG);
    const ResDialogTemplate* tmpl = res ? ResourceGetDialog(res) : nullptr;
    // A numeric name not found as a resource of the instance is looked up by its id instead.
    if (!tmpl && IS_INTRESOURCE(name))
        tmpl = ResourceFindDialog((UINT)(ULONG_PTR)name);
    return CreateDialogIndirectParam(instance, tmpl, parent, proc, initParam);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const ResDialogTemplate* tmpl, HWND parent, DLGPROC proc,
                               LPARAM initParam) {
    // The top-level ancestor is disabled rather than the parent passed in, which may be just a
    // child within it.
    HWND owner = parent ? GetAncestorTopLevel(parent) : nullptr;
    // Remembered so that an owner already disabled, say by an outer modal dialog, is not enabled
    // when this one ends.
    bool reenable = owner && IsWindowEnabled(owner);
    if (reenable)
        EnableWindow(owner, FALSE);
    HWND dialog = CreateDialogIndirectParam(instance, tmpl, owner, proc, initParam);
    INT_PTR result = -1;
    if (dialog) {
        // EndDialog may have been called during WM_INITDIALOG; the dialog is then not shown here
        // and the loop returns its result at once.
        if (!DialogEnded(dialog))
            ShowWindow(dialog, SW_SHOW);
        result = RunDialogLoop(dialog);
    }
    // Done before the dialog is hidden, so that the owner can be activated when the dialog goes
    // away; a disabled owner would be passed over.
    if (reenable)
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) {
        ShowWindow(dialog, SW_HIDE);
        DestroyWindow(dialog);
    }
    return result;
}

// A missing template returns -1 before the owner is touched.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM initParam) {
    HRSRC res = FindResource(instance, name, RT_DIALOG);
    const ResDialogTemplate* tmpl = res ? ResourceGetDialog(res) : nullptr;
    if (!tmpl && IS_INTRESOURCE(name))
        tmpl = ResourceFindDialog((UINT)(ULONG_PTR)name);
    return tmpl ? DialogBoxIndirectParam(instance, tmpl, parent, proc, initParam) : -1;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    auto* s = Control<DialogState>(dialog);
    if (!s)
        return FALSE;
    // Just a mark: the window stays valid while the calling procedure finishes, and RunDialogLoop
    // sees it before fetching another message.
    s->ended = true;
    s->result = result;
    return TRUE;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    // FALSE leaves the message to the caller. TRUE means it has been dealt with, dispatched or
    // not, and must not be dispatched again.
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    dialog = OutermostDialog(dialog);
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
        // The window the message is for says which keys it keeps. A break in the switch below lets
        // such a key go on to normal dispatch.
        UINT code = DialogCode(msg->hwnd, msg);
        bool wantAll = code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
        int key = (int)msg->wParam;
        if (msg->message == WM_CHAR) {
            if (!wantAll && (key == '\t' || key == '\r' || key == 27) &&
                !(key == '\t' && (code & DLGC_WANTTAB)))
                return TRUE; // the key did its work on WM_KEYDOWN
        } else if (!wantAll) {
            switch (key) {
            case VK_TAB:
                if (code & DLGC_WANTTAB)
                    break;
                // GetKeyState is negative while the key is down, so Shift+Tab goes backwards.
                // Sending a message lets the dialog procedure step in.
                SendMessage(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN: {
                if (code & DLGC_WANTARROWS)
                    break;
                HWND next = GetNextDlgGroupItem(dialog, msg->hwnd, key == VK_LEFT || key == VK_UP);
                if (next && next != msg->hwnd) {
                    FocusControl(dialog, next);
                    // Arrow keys select as well as move among automatic radio buttons; other
                    // controls merely get the focus.
                    if ((DialogCode(next, nullptr) & DLGC_RADIOBUTTON) &&
                        ((DWORD)GetWindowLong(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                        SendMessage(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            case VK_RETURN: {
                HWND focus = GetFocus();
                // A focused push button takes Enter before the default button does; if it is
                // disabled, the key is swallowed.
                if (focus && (DialogCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                    if (IsWindowEnabled(focus))
                        Command(dialog, GetDlgCtrlID(focus), focus);
                    return TRUE;
                }
                HWND def = DefaultButton(dialog);
                if (def && !IsWindowEnabled(def)) {
                    MessageBeep(0);
                    return TRUE;
                }
                LRESULT id = SendMessage(dialog, DM_GETDEFID, 0, 0);
                // Without a default id Enter means IDOK, even if no such button exists, in which
                // case the control handle is null.
                Command(dialog, HIWORD(id) == DC_HASDEFID ? LOWORD(id) : IDOK, def);
                return TRUE;
            }
            case VK_ESCAPE: {
                HWND cancel = GetDlgItem(dialog, IDCANCEL);
                if (!cancel || IsWindowEnabled(cancel))
                    Command(dialog, IDCANCEL, cancel);
                return TRUE;
            }
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    // Looks at direct children only; with duplicate ids the first in sibling order is found.
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (GetDlgCtrlID(h) == id)
            return h;
    return nullptr;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> items;
    CollectTabItems(dialog, items, false);
    if (items.empty())
        return nullptr;
    int at = control ? IndexHolding(items, control) : -1;
    int n = (int)items.size();
    // No starting control, or one outside the list, begins at the first item, or the last when
    // going backwards.
    if (at < 0)
        return previous ? items.back() : items.front();
    // Adding n - 1 steps back without a negative remainder: with 4 items, going back from 0 gives
    // (0 + 3) % 4 = 3, and going on from 3 gives 0.
    return items[(at + (previous ? n - 1 : 1)) % n];
}

HWND GetNextDlgGroupItem(HWND, HWND control, BOOL previous) {
    if (!IsWindow(control))
        return nullptr;
    std::vector<HWND> group;
    // The group runs from the WS_GROUP control at or before this one to the next WS_GROUP control.
    HWND start = control;
    while (!(GetWindowLong(start, GWL_STYLE) & WS_GROUP) && GetWindow(start, GW_HWNDPREV))
        start = GetWindow(start, GW_HWNDPREV);
    for (HWND h = start; h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != start && (GetWindowLong(h, GWL_STYLE) & WS_GROUP))
            break;
        // The starting control is kept even when hidden or disabled, as its place in the group is
        // needed to step from it.
        if (h == control || (IsWindowVisible(h) && IsWindowEnabled(h)))
            group.push_back(h);
    }
    auto it = std::find(group.begin(), group.end(), control);
    // Alone in its group the control is its own neighbour, which IsDialogMessage takes as no move.
    if (it == group.end() || group.size() == 1)
        return control;
    int at = (int)(it - group.begin()), n = (int)group.size();
    return group[(at + (previous ? n - 1 : 1)) % n];
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    return SetWindowText(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // An absent control leaves an empty string, which GetDlgItemInt relies on to report
        // failure instead of reading an unset buffer.
        if (buffer && maxCount > 0)
            buffer[0] = 0;
        return 0;
    }
    return (UINT)GetWindowText(item, buffer, maxCount);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    std::snprintf(text, sizeof text, isSigned ? "%d" : "%u", isSigned ? (int)value : value);
    return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char text[64];
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // Accepts one whole number with blanks around it and nothing else: "12 " gives 12, while
    // "12a", an empty text and, when unsigned, "-5" fail. errno catches values too long even for
    // the 64-bit parse, and the range test those beyond 32 bits.
    bool ok = end != p && end && *end == 0 && errno == 0 && (isSigned || *p != '-') &&
              (isSigned ? (v >= INT32_MIN && v <= INT32_MAX) : (v >= 0 && v <= UINT32_MAX));
    if (translated)
        *translated = ok;
    // Zero stands for both failure and a real 0, which only translated tells apart. A signed -5
    // comes back as its unsigned bit pattern.
    return ok ? (UINT)v : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? (UINT)SendMessage(item, BM_GETCHECK, 0, 0) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    // Ids without a control are skipped, and a checkId outside the range clears every button in
    // it.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND item = GetDlgItem(dialog, id))
            SendMessage(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), msg, wParam, lParam);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    auto* s = Control<DialogState>(dialog);
    // The units are those measured from this dialog's font, so a window without dialog state
    // cannot be mapped and the rectangle is left alone.
    if (!s || !rect)
        return FALSE;
    *rect = {MulDiv(rect->left, s->baseX, 4), MulDiv(rect->top, s->baseY, 8),
             MulDiv(rect->right, s->baseX, 4), MulDiv(rect->bottom, s->baseY, 8)};
    return TRUE;
}

// A fixed pair, 8 across in the low word and 16 down in the high word, independent of any dialog's
// font; use MapDialogRect for a particular dialog.
LONG GetDialogBaseUnits() {
    return MAKELONG(8, 16);
}
