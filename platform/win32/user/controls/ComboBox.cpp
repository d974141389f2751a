// The "ComboBox" control: a drop-down (an edit field over a list) or a drop list (a choice only). The list
// drops as a popup "ComboLBox" window under the field, or over it where the screen has more room.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>

namespace zvr::user {
namespace {

// The child id of the edit field, by which WM_COMMAND knows the field's notices.
constexpr int kEditId = 1001;

// The state of one combo box. `list` is the master copy of the items and the selection; the popup
// gets its own copy each time it drops. The height given at creation is kept for the dropped list,
// because WM_CREATE shrinks the window itself to one line.
struct ComboState : ControlState {
    explicit ComboState(const CREATESTRUCT& cs) : droppedHeight(cs.cy) { list.sorted = cs.style & CBS_SORT; }

    ItemList list;
    // The selection when the list dropped, which CloseList puts back on a cancel.
    int beforeDrop = CB_ERR;
    int reported = CB_ERR; // the selection the parent last heard of with CBN_SELCHANGE while dropped
    // Only a CBS_DROPDOWN box has an edit field. Elsewhere this stays null, and the code tests it
    // to tell whether the text is typed or comes from the selected item.
    HWND edit = nullptr;
    // Null while the list is closed; this is the one record of whether it is open.
    HWND dropped = nullptr;
    int droppedHeight;
    int droppedWidth = 0; // the dropped list's least width; 0: the control's
    int itemHeight = 16;
    size_t limit = 0x7FFFFFFE;
};

DWORD ComboKind(HWND hwnd) {
    return (DWORD)GetWindowLong(hwnd, GWL_STYLE) & 3;
}

// The height of the field of a drop-down or a drop list: one line of the list.
int FieldHeight(const ComboState& s) {
    return s.itemHeight + 6;
}

// The dropped list's frame, top and bottom.
int ListFrame() {
    return 2 * GetSystemMetrics(SM_CYBORDER);
}

// Gives an empty string when nothing is selected, so callers need no test of their own.
std::string CurrentText(const ComboState& s) {
    return (s.list.current >= 0 && s.list.current < s.list.Count()) ? s.list.items[s.list.current].text
                                                                    : std::string();
}

// Brings the field, the open list and the screen in step with a new selection; an index that the
// list does not accept clears it. No CBN_SELCHANGE is sent from here: MoveSelection and CloseList
// do that, so a selection set by the program through CB_SETCURSEL is not reported as the user's.
void SetCurrent(HWND hwnd, ComboState& s, int index) {
    s.list.current = s.list.Valid((WPARAM)index) ? index : CB_ERR;
    if (s.edit)
        SetWindowText(s.edit, CurrentText(s).c_str());
    if (s.dropped)
        SendMessage(s.dropped, LB_SETCURSEL, (WPARAM)s.list.current, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Closes an open list and does nothing when there is none. With `ok` the current selection stands;
// without it the one from before the drop returns.
void CloseList(HWND hwnd, bool ok) {
    auto* s = Control<ComboState>(hwnd);
    if (!s || !s->dropped)
        return;
    HWND list = s->dropped;
    // Cleared before the window goes, so that a nested CloseList finds nothing to close and
    // SetCurrent sends nothing to a destroyed list.
    s->dropped = nullptr;
    DestroyWindow(list);
    int before = s->beforeDrop;
    if (!ok)
        SetCurrent(hwnd, *s, before);
    NotifyParent(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyParent(hwnd, CBN_CLOSEUP);
    // The parent may have destroyed the box while handling the notices, so the state is fetched
    // again. Opened at item 2 and moved by key to 3, which MoveSelection has reported, the list
    // closes without a further CBN_SELCHANGE; a mouse pick of 5 differs from the reported 2 and
    // sends one.
    if ((s = Control<ComboState>(hwnd)) != nullptr && ok && s->list.current != s->reported)
        NotifyParent(hwnd, CBN_SELCHANGE);
}

// Where the list drops, in screen coordinates: whole lines, as many as the height given fits (one at
// least, every item at most), under the field, or over it when the screen has more room there. A list
// that shows fewer lines than it has scrolls, with a scroll bar.
RECT DroppedRect(HWND hwnd, const ComboState& s) {
    RECT field;
    GetWindowRect(hwnd, &field);
    const int frame = ListFrame();
    const int line = std::max(1, s.itemHeight);
    // With a height of 120, a field of 22, a frame of 2 and lines of 16, (120 - 22 - 2) / 16 gives
    // 6 lines, or 4 if there are only 4 items. The inner max keeps the upper bound at 1 for an
    // empty list, as std::clamp needs a bound no lower than 1 here.
    const int wanted = std::clamp((s.droppedHeight - (field.bottom - field.top) - frame) / line, 1,
                                  std::max(1, s.list.Count()));
    const int below = (GetSystemMetrics(SM_CYSCREEN) - field.bottom - frame) / line;
    const int above = (field.top - frame) / line;
    // Opens upwards only when the lines do not fit below and there is more room above. On a screen
    // 600 high, a field from 538 to 560 leaves 2 lines below and 33 above, so 6 lines of 16 with a
    // frame of 2 go up and start at 538 - 98 = 440.
    const bool up = wanted > below && above > below;
    const int height = std::max(1, std::min(wanted, up ? above : below)) * line + frame;
    const int top = up ? field.top - height : field.bottom;
    return {field.left, top, field.left + std::max<int>(field.right - field.left, s.droppedWidth),
            top + height};
}

void DropList(HWND hwnd) {
    auto* s = Control<ComboState>(hwnd);
    if (!s || s->dropped)
        return;
    // Sent before the list is measured and filled, so a parent may add the items in its handler
    // and they still show. The handler may also destroy the box, hence the new fetch of the state.
    NotifyParent(hwnd, CBN_DROPDOWN);
    if ((s = Control<ComboState>(hwnd)) == nullptr)
        return;
    const RECT r = DroppedRect(hwnd, *s);
    // Turns the height back into lines to see whether all items show: (98 - 2) / 16 is 6, so ten
    // items need the scroll bar.
    const int lines = (r.bottom - r.top - ListFrame()) / std::max(1, s->itemHeight);
    const DWORD bar = lines < s->list.Count() ? WS_VSCROLL : 0;
    HWND list = CreateWindowEx(WS_EX_TOOLWINDOW, "ComboLBox", "", WS_POPUP | WS_BORDER | bar, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, hwnd, nullptr, nullptr, nullptr);
    if (!list || (s = Control<ComboState>(hwnd)) == nullptr)
        return;
    s->dropped = list;
    // Both start at the present selection: one is what a cancel restores, the other what the
    // parent already knows.
    s->beforeDrop = s->reported = s->list.current;
    SendMessage(list, kListSetCombo, 0, (LPARAM)hwnd);
    SendMessage(list, WM_SETFONT, (WPARAM)s->font, 0);
    SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(s->itemHeight, 0));
    // The popup is created without a sorting style, so the items keep the order of `list`. They
    // must, since the selection passes between the two as a bare index.
    for (const auto& item : s->list.items)
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM)item.text.c_str());
    SendMessage(list, LB_SETCURSEL, (WPARAM)s->list.current, 0);
    // Shown without being activated, so the focus stays with the box; losing it would close the
    // list again through WM_KILLFOCUS.
    ShowWindow(list, SW_SHOWNA);
}

// Moves the selection for the keyboard and reports it. The target is held within the list, so Up
// on the first item changes nothing and sends nothing.
void MoveSelection(HWND hwnd, ComboState& s, int to) {
    to = std::max(0, std::min(to, s.list.Count() - 1));
    if (s.list.Count() == 0 || to == s.list.current)
        return;
    SetCurrent(hwnd, s, to);
    // Noted before the parent is told, so that closing the list later does not report the same
    // item twice. CBN_SELENDOK goes out here only with the list closed; for an open one CloseList
    // sends it.
    s.reported = to;
    if (!s.dropped)
        NotifyParent(hwnd, CBN_SELENDOK);
    if (Control<ComboState>(hwnd))
        NotifyParent(hwnd, CBN_SELCHANGE);
}

void Paint(HWND hwnd, ComboState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(IsWindowEnabled(hwnd) ? COLOR_WINDOW : COLOR_BTNFACE));
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    int button = GetSystemMetrics(SM_CXVSCROLL);
    RECT arrow{r.right - 2 - button, r.top + 2, r.right - 2, r.bottom - 2};
    FillRect(dc, &arrow, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &arrow, EDGE_RAISED, BF_RECT);
    int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
    POINT tri[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Polygon(dc, tri, 3);
    SelectObject(dc, oldBrush);
    if (!s.edit) {
        RECT text{r.left + 4, r.top + 2, arrow.left - 2, r.bottom - 2};
        // The highlight marks the focus on a closed drop list. DT_NOPREFIX below draws an
        // ampersand in an item as it is, not as an underline.
        if (GetFocus() == hwnd && !s.dropped) {
            FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        DrawText(dc, CurrentText(s).c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    EndPaint(hwnd, &ps);
}

// Answers the messages that work on the items. ComboBoxProc repaints the box after each of them,
// and one not listed here gets CB_ERR.
LRESULT ListMessage(HWND hwnd, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    ItemList& list = s.list;
    // lParam is a string only for the messages that say so: a data word or an empty buffer otherwise.
    auto text = [lParam] { return std::string(lParam ? (LPCSTR)lParam : ""); };
    switch (msg) {
    case CB_ADDSTRING: return list.Add(text());
    case CB_INSERTSTRING: return list.Insert((int)wParam, text());
    case CB_DELETESTRING: {
        // Compared before the deletion, because afterwards the same index stands for another item.
        bool selected = list.current == (int)wParam;
        int left = list.Delete((int)wParam);
        if (selected)
            SetCurrent(hwnd, s, CB_ERR); // the field shows no choice
        return left;
    }
    case CB_RESETCONTENT:
        list.items.clear();
        SetCurrent(hwnd, s, CB_ERR);
        return CB_OKAY;
    case CB_GETCOUNT: return list.Count();
    case CB_GETCURSEL: return s.list.current;
    case CB_SETCURSEL: SetCurrent(hwnd, s, (int)wParam); return list.Valid(wParam) ? (LRESULT)wParam : CB_ERR;
    case CB_GETLBTEXT: return list.GetText(wParam, lParam);
    case CB_GETLBTEXTLEN: return list.GetTextLength(wParam);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: return list.Find((int)wParam, text(), msg == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        int index = list.Find((int)wParam, text(), false);
        // A search without a match leaves the selection as it was.
        if (index != CB_ERR)
            SetCurrent(hwnd, s, index);
        return index;
    }
    case CB_SETITEMDATA: return list.SetData(wParam, lParam);
    case CB_GETITEMDATA: return list.GetData(wParam);
    }
    return CB_ERR;
}

} // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        Find(hwnd)->style &= ~(WS_VSCROLL | WS_HSCROLL); // the scroll bars belong to the dropped list
    if (msg == WM_SETFONT)
        if (auto* combo = Control<ComboState>(hwnd); combo && combo->edit)
            SendMessage(combo->edit, WM_SETFONT, wParam, lParam);
    LRESULT result = 0;
    auto* s = ControlFor<ComboState, Paint>(hwnd, msg, wParam, lParam, result);
    if (!s)
        return result;
    // Sends the whole range to ListMessage except the messages named here, which the switch below
    // answers. A message of this range that gets a case below must be added to the exceptions, or
    // it never arrives there.
    if (msg >= CB_ADDSTRING && msg <= CB_FINDSTRINGEXACT && msg != CB_SHOWDROPDOWN &&
        msg != CB_GETDROPPEDSTATE && msg != CB_GETDROPPEDCONTROLRECT && msg != CB_SETITEMHEIGHT &&
        msg != CB_GETITEMHEIGHT && msg != CB_GETDROPPEDWIDTH && msg != CB_SETDROPPEDWIDTH) {
        LRESULT r = ListMessage(hwnd, *s, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    switch (msg) {
    case WM_CREATE: {
        RECT r;
        GetClientRect(hwnd, &r);
        int height = FieldHeight(*s);
        if (ComboKind(hwnd) == CBS_DROPDOWN) {
            int button = GetSystemMetrics(SM_CXVSCROLL);
            // The field leaves room for the arrow button and the border: a client width of 120
            // with a button of 16 gives an edit 98 wide.
            s->edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 3, 3,
                                     std::max(0, (int)r.right - button - 6), height - 6, hwnd,
                                     (HMENU)(UINT_PTR)kEditId, nullptr, nullptr);
        }
        // Shrinks the box to its one-line field. The height asked for equals FieldHeight, so
        // WM_WINDOWPOSCHANGING does not take it for a new list height and the one from creation
        // survives.
        if (ComboKind(hwnd) != CBS_SIMPLE)
            SetWindowPos(hwnd, nullptr, 0, 0, r.right, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        // A drop-down or a drop list moved with a height keeps its field one line high and takes the
        // height for its dropped list, as when it was made.
        auto* pos = (WINDOWPOS*)lParam;
        // With lines of 16 the field is 22 high, so a resize to 200 stores 200 for the list and
        // leaves the window at 22. Under SWP_NOSIZE the height means nothing and is not looked at.
        if (ComboKind(hwnd) != CBS_SIMPLE && !(pos->flags & SWP_NOSIZE) && pos->cy != FieldHeight(*s)) {
            s->droppedHeight = pos->cy;
            pos->cy = FieldHeight(*s);
        }
        break;
    }
    case WM_SETTEXT:
        if (s->edit)
            return SetWindowText(s->edit, (LPCSTR)lParam);
        if (ComboKind(hwnd) == CBS_DROPDOWNLIST) {
            // A drop list can show only its own items, so the text must match one exactly;
            // otherwise the selection is cleared and CB_ERR returned.
            int index = s->list.Find(-1, lParam ? (LPCSTR)lParam : "", true);
            SetCurrent(hwnd, *s, index);
            return index == CB_ERR ? CB_ERR : TRUE;
        }
        break;
    case WM_GETTEXT:
        if (s->edit)
            return SendMessage(s->edit, WM_GETTEXT, wParam, lParam);
        return CopyText(CurrentText(*s), (LPSTR)lParam, (int)wParam);
    case WM_GETTEXTLENGTH: return s->edit ? GetWindowTextLength(s->edit) : (LRESULT)CurrentText(*s).size();
    case CB_LIMITTEXT:
        if (s->edit)
            SendMessage(s->edit, EM_LIMITTEXT, wParam, 0);
        return s->edit ? TRUE : CB_ERR;
    case CB_GETEDITSEL: return s->edit ? SendMessage(s->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        // The casts keep the sign, so 0xFFFF arrives as -1, which EM_SETSEL understands in its own
        // way, and not as position 65535.
        return s->edit ? (SendMessage(s->edit, EM_SETSEL, (SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)), TRUE)
                       : CB_ERR;
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropList(hwnd);
        else
            CloseList(hwnd, true);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped != nullptr;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT r;
            GetWindowRect(hwnd, &r);
            r.bottom = r.top + s->droppedHeight;
            *(LPRECT)lParam = r;
        }
        return CB_OKAY;
    case CB_SETITEMHEIGHT:
        // Zero is refused because the line height serves as a divisor when the list is laid out.
        if (LOWORD(lParam) == 0)
            return CB_ERR;
        s->itemHeight = LOWORD(lParam);
        return CB_OKAY;
    // Index -1 asks for the field, 16 + 6 = 22 by default; other values ask for a line of the
    // list.
    case CB_GETITEMHEIGHT: return (int)wParam == -1 ? FieldHeight(*s) : s->itemHeight;
    case CB_GETDROPPEDWIDTH: {
        RECT r;
        GetWindowRect(hwnd, &r);
        return std::max<int>(r.right - r.left, s->droppedWidth);
    }
    case CB_SETDROPPEDWIDTH:
        s->droppedWidth = std::max(0, (int)wParam);
        return SendMessage(hwnd, CB_GETDROPPEDWIDTH, 0, 0);
    case kComboListPicked:
        // The pick is stored before the list closes, so that CloseList compares it with the
        // reported selection and sends CBN_SELCHANGE if it is new.
        if (s->list.Valid(wParam))
            SetCurrent(hwnd, *s, (int)wParam);
        CloseList(hwnd, true);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_UPDATE)
            NotifyParent(hwnd, CBN_EDITUPDATE);
        else if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE)
            NotifyParent(hwnd, CBN_EDITCHANGE);
        return 0;
    // While the list is open the box claims all keys; otherwise a dialog would take Enter and
    // Escape, which here close the list.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != hwnd && GetFocus() != s->edit)
            SetFocus(hwnd);
        // Moving the focus runs handlers that may destroy the box, so the state is looked up again
        // and `s` is not used past this point.
        if (!Control<ComboState>(hwnd))
            return 0;
        if (Control<ComboState>(hwnd)->dropped)
            CloseList(hwnd, true);
        else
            DropList(hwnd);
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP: MoveSelection(hwnd, *s, s->list.current - 1); return 0;
        case VK_DOWN: MoveSelection(hwnd, *s, s->list.current < 0 ? 0 : s->list.current + 1); return 0;
        case VK_HOME: MoveSelection(hwnd, *s, 0); return 0;
        case VK_END: MoveSelection(hwnd, *s, s->list.Count() - 1); return 0;
        case VK_F4:
            if (s->dropped)
                CloseList(hwnd, true);
            else
                DropList(hwnd);
            return 0;
        case VK_RETURN: CloseList(hwnd, true); return 0;
        case VK_ESCAPE: CloseList(hwnd, false); return 0;
        }
        return 0;
    case WM_SYSKEYDOWN: // Alt+Down drops the list
        if (wParam != VK_DOWN)
            break;
        DropList(hwnd);
        return 0;
    case WM_CHAR: {
        // A typed character selects the next item starting with it.
        if (s->edit || (unsigned char)wParam < 32)
            return 0;
        int index = s->list.Find(s->list.current, std::string(1, (char)wParam), false);
        if (index != CB_ERR)
            MoveSelection(hwnd, *s, index);
        return 0;
    }
    case WM_SETFOCUS:
        // The box hands the focus on to its edit field and selects all the text there, so that
        // typing replaces it.
        if (s->edit) {
            SetFocus(s->edit);
            SendMessage(s->edit, EM_SETSEL, 0, -1);
        }
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if ((HWND)wParam == s->edit)
            return 0;
        CloseList(hwnd, false);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_DESTROY:
        // The popup is destroyed directly and not through CloseList, so the parent gets no closing
        // notices from a box that is going away.
        if (s->dropped)
            DestroyWindow(s->dropped);
        break;
    case WM_MOUSEWHEEL: // the wheel scrolls a dropped list, which never has the focus
        if (s->dropped)
            return SendMessage(s->dropped, msg, wParam, lParam);
        break;
    case WM_SHOWWINDOW:
        if (!wParam)
            CloseList(hwnd, false); // a hidden box leaves no list on the screen
        break;
    case WM_ENABLE:
        // The edit field is a window of its own and would still take input if only the box were
        // disabled.
        if (s->edit)
            EnableWindow(s->edit, (BOOL)wParam);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user
