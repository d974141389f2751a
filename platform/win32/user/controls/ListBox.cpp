// The "ListBox" control (and "ComboLBox", the list a combo box drops): strings with data words, single and
// multiple selection, LBN_ notifications; with LBS_OWNERDRAWFIXED the parent draws each line on WM_DRAWITEM.
// Lines that do not fit scroll, with the frame's scroll bar (when made with one), the wheel and the keys.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>

namespace zvr::user {

// Returns the index where the line ended up, which in a sorted list is rarely the last one.
int ItemList::Add(const std::string& text) {
    if (!sorted)
        return Insert(-1, text);
    // The search needs the lines to be in order already. Equal texts go behind the ones present:
    // adding "b" to "a", "B", "c" gives index 2.
    auto it = std::upper_bound(items.begin(), items.end(), text, [](const std::string& t, const Item& i) {
        return CompareNoCase(t, i.text) < 0;
    });
    return Insert((int)(it - items.begin()), text);
}

// A negative index appends, and an index equal to the count does the same; beyond that the list
// stays unchanged. The sort order is not looked at here.
int ItemList::Insert(int index, const std::string& text) {
    if (index < 0)
        index = Count();
    if (index > Count())
        return LB_ERR;
    items.insert(items.begin() + index, {text});
    if (current >= index)
        ++current;
    return index;
}

// Returns the number of lines left, not the index. Deleting the current line leaves no selection,
// and a current line further down moves up by one with its text.
int ItemList::Delete(int index) {
    if (index < 0 || index >= Count())
        return LB_ERR;
    items.erase(items.begin() + index);
    if (current == index)
        current = LB_ERR;
    else if (current > index)
        --current;
    return Count();
}

// The search begins on the line after `start`, wraps round and tests `start` itself last. A
// `start` outside the list counts as -1, which means from the top.
int ItemList::Find(int start, const std::string& text, bool exact) const {
    int n = Count();
    if (n == 0)
        return LB_ERR;
    if (start < -1 || start >= n)
        start = -1;
    // With three lines and start 1 the order is 2, 0, 1; with start -1 it is 0, 1, 2.
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const std::string& t = items[i].text;
        // Without `exact`, a line matches when it begins with the text, ignoring case. The size
        // test skips lines shorter than the text.
        bool hit = exact ? CompareNoCase(t, text) == 0
                         : t.size() >= text.size() && CompareNoCase(t.substr(0, text.size()), text) == 0;
        if (hit)
            return i;
    }
    return LB_ERR;
}

// The message carries no buffer size, so the caller must provide room for GetTextLength plus one
// for the terminator.
LRESULT ItemList::GetText(WPARAM index, LPARAM buffer) const {
    if (!Valid(index) || !buffer)
        return LB_ERR;
    return CopyText(items[index].text, (LPSTR)buffer, (int)items[index].text.size() + 1);
}

LRESULT ItemList::GetTextLength(WPARAM index) const {
    return Valid(index) ? (LRESULT)items[index].text.size() : LB_ERR;
}

LRESULT ItemList::SetData(WPARAM index, LPARAM data) {
    if (!Valid(index))
        return LB_ERR;
    items[index].data = data;
    return LB_OKAY;
}

// A stored data word of -1 cannot be told from LB_ERR by the result alone.
LRESULT ItemList::GetData(WPARAM index) const {
    return Valid(index) ? items[index].data : LB_ERR;
}

namespace {

struct ListState : ControlState {
    explicit ListState(const CREATESTRUCT& cs) : bar(cs.style & WS_VSCROLL) {
        list.sorted = cs.style & LBS_SORT;
    }

    ItemList list;
    RowScroll scroll; // the first line shown
    bool bar;         // made with a scroll bar, which stays its own while it is hidden
    // In pixels; LB_SETITEMHEIGHT admits 1 to 255.
    int itemHeight = 16;
    // Set by kListSetCombo. While it is not null the list sends no LBN_ notifications, draws its
    // own lines, leaves the focus alone and reports a pick to this window when the button is
    // released.
    HWND combo = nullptr; // the combo box that dropped this list
};

DWORD ListStyle(HWND hwnd) {
    return (DWORD)GetWindowLong(hwnd, GWL_STYLE);
}
// Both multiple styles are treated alike: choosing a line toggles it and leaves the others as they
// are.
bool Multiple(HWND hwnd) {
    return ListStyle(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

void Notify(HWND hwnd, const ListState& s, UINT code) {
    if (s.combo)
        return;
    if (ListStyle(hwnd) & LBS_NOTIFY)
        NotifyParent(hwnd, code);
}

int IndexAt(HWND hwnd, const ListState& s, int y) {
    int index = s.scroll.top + y / std::max(1, s.itemHeight);
    return index < s.list.Count() ? index : LB_ERR;
}

// The lines the client area shows whole, at least one.
int ListPageLines(HWND hwnd, const ListState& s) {
    // A client height of 100 with lines of 16 gives 6; the part of a seventh line is not counted.
    RECT r{};
    GetClientRect(hwnd, &r);
    return std::max(1, (int)(r.bottom / std::max(1, s.itemHeight)));
}

// Keeps the first line shown within the lines there are, and the scroll bar in step with it.
void KeepLinesShown(HWND hwnd, ListState& s) {
    s.scroll.Keep(hwnd, s.list.Count(), ListPageLines(hwnd, s), s.bar);
}

void ScrollLinesTo(HWND hwnd, ListState& s, int top) {
    s.scroll.MoveTo(hwnd, top, s.list.Count(), ListPageLines(hwnd, s), s.bar);
}

// Makes the line current and scrolls it into view; an index outside the list is ignored. It sends
// no notification: mouse and key handling do that themselves, so a selection made by message stays
// silent.
void Select(HWND hwnd, ListState& s, int index) {
    if (index < 0 || index >= s.list.Count())
        return;
    if (Multiple(hwnd))
        s.list.items[index].selected = !s.list.items[index].selected;
    s.list.current = index;
    const int visible = ListPageLines(hwnd, s);
    if (index < s.scroll.top)
        s.scroll.top = index;
    else if (index >= s.scroll.top + visible)
        s.scroll.top = index - visible + 1;
    KeepLinesShown(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Paint(HWND hwnd, ListState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    // Deleting lines or changing their height only invalidates the window, so the first line shown
    // is brought back into range here, before the loop starts from it.
    KeepLinesShown(hwnd, s);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    bool multiple = Multiple(hwnd);
    // Runs until y reaches the bottom edge, so a line that shows only in part is drawn too.
    for (int i = s.scroll.top, y = 0; i < s.list.Count() && y < r.bottom; ++i, y += s.itemHeight) {
        RECT item{0, y, r.right, y + s.itemHeight};
        bool selected = multiple ? s.list.items[i].selected : i == s.list.current;
        if (selected) {
            FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            // Set for every unselected line, since a highlighted line before it leaves its text
            // colour in the DC.
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        item.left += 2;
        DrawText(dc, s.list.items[i].text.c_str(), -1, &item, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    EndPaint(hwnd, &ps);
}

// Fills the background and then has the parent draw each line in turn through a synchronous
// WM_DRAWITEM.
void PaintOwnerDrawn(HWND hwnd, ListState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    KeepLinesShown(hwnd, s);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    HWND parent = GetParent(hwnd);
    UINT id = (UINT)GetDlgCtrlID(hwnd);
    UINT disabled = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
    bool multiple = Multiple(hwnd);
    // At least 1, or y would never advance and the loop would not end by reaching the bottom.
    int height = std::max(1, s.itemHeight);
    // The parent may change the list while it draws: the count is asked again for every line.
    for (int i = s.scroll.top, y = 0; y < r.bottom; ++i, y += height) {
        // The state is looked up anew after every send, because the parent may also have destroyed
        // the list. Neither `s` nor a line reference may be carried over from one round to the
        // next.
        auto* now = Control<ListState>(hwnd);
        if (!now || i >= now->list.Count())
            break;
        const ItemList::Item& line = now->list.items[i];
        bool selected = multiple ? line.selected : i == now->list.current;
        // The focus mark goes to the current line alone, and only while the list has the focus;
        // with multiple selection that line need not be selected.
        UINT state =
            (selected ? ODS_SELECTED : 0) | (now->focus && i == now->list.current ? ODS_FOCUS : 0) | disabled;
        DRAWITEMSTRUCT item{ODT_LISTBOX,
                            id,
                            (UINT)i,
                            ODA_DRAWENTIRE,
                            state,
                            hwnd,
                            dc,
                            RECT{0, y, r.right, y + height},
                            (ULONG_PTR)line.data};
        SendMessage(parent, WM_DRAWITEM, id, (LPARAM)&item);
    }
    EndPaint(hwnd, &ps);
}

// A list dropped by a combo box draws its own text even with the owner-draw style.
void PaintAny(HWND hwnd, ListState& s) {
    if ((ListStyle(hwnd) & LBS_OWNERDRAWFIXED) && !s.combo)
        PaintOwnerDrawn(hwnd, s);
    else
        Paint(hwnd, s);
}

} // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // A null state means there is nothing left to do here, and `result` is the answer to return.
    auto* s = ControlFor<ListState, PaintAny>(hwnd, msg, wParam, lParam, result);
    if (!s)
        return result;
    ItemList& list = s->list;
    // A lambda, so that lParam is read as a string only by the messages that carry one; a null
    // pointer counts as empty text.
    auto text = [&] { return std::string(lParam ? (LPCSTR)lParam : ""); };
    switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // Only LB_ADDSTRING respects the sort order. LB_INSERTSTRING puts the line where it is
        // told, with -1 for the end.
        int index = msg == LB_ADDSTRING ? list.Add(text()) : list.Insert((int)wParam, text());
        InvalidateRect(hwnd, nullptr, TRUE);
        return index;
    }
    // Invalidating first does no harm: it only marks the area, and painting comes later with the
    // line gone.
    case LB_DELETESTRING: InvalidateRect(hwnd, nullptr, TRUE); return list.Delete((int)wParam);
    case LB_RESETCONTENT:
        list.items.clear();
        // Clearing the items does not touch `current`, which would otherwise point at a line that
        // no longer exists.
        s->list.current = LB_ERR;
        ScrollLinesTo(hwnd, *s, 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_GETCOUNT: return list.Count();
    case LB_GETTEXT: return list.GetText(wParam, lParam);
    case LB_GETTEXTLEN: return list.GetTextLength(wParam);
    case LB_SETCURSEL:
        if (Multiple(hwnd))
            return LB_ERR;
        // An index outside the list, such as -1, removes the selection; LB_ERR is the answer even
        // though that succeeded.
        if (!list.Valid(wParam)) {
            s->list.current = LB_ERR;
            InvalidateRect(hwnd, nullptr, TRUE);
            return LB_ERR;
        }
        Select(hwnd, *s, (int)wParam);
        return (LRESULT)wParam;
    case LB_GETCURSEL: return s->list.current;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: return list.Find((int)wParam, text(), msg == LB_FINDSTRINGEXACT);
    // With multiple selection the match is only reported, not selected.
    case LB_SELECTSTRING: {
        int index = list.Find((int)wParam, text(), false);
        if (index != LB_ERR && !Multiple(hwnd))
            Select(hwnd, *s, index);
        return index;
    }
    case LB_SETITEMDATA: return list.SetData(wParam, lParam);
    case LB_GETITEMDATA: return list.GetData(wParam);
    case LB_SETSEL: {
        if (!Multiple(hwnd))
            return LB_ERR;
        bool on = wParam != 0;
        // An lParam of -1 sets or clears every line at once. The current line and the scroll
        // position stay as they are.
        if ((int)lParam == -1)
            for (auto& item : list.items)
                item.selected = on;
        else if (list.Valid((WPARAM)lParam))
            list.items[lParam].selected = on;
        else
            return LB_ERR;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case LB_GETSEL:
        if (!list.Valid(wParam))
            return LB_ERR;
        return Multiple(hwnd) ? list.items[wParam].selected : (int)wParam == s->list.current;
    case LB_GETSELCOUNT:
        if (!Multiple(hwnd))
            return LB_ERR;
        return std::count_if(list.items.begin(), list.items.end(), [](const auto& i) { return i.selected; });
    // wParam is the room in the caller's array, counted in ints, and no more than that is written.
    // The indices come out in ascending order; without an array the result is 0.
    case LB_GETSELITEMS: {
        if (!Multiple(hwnd))
            return LB_ERR;
        int written = 0;
        for (int i = 0; i < list.Count() && written < (int)wParam; ++i)
            if (list.items[i].selected && lParam)
                ((int*)lParam)[written++] = i;
        return written;
    }
    case LB_GETTOPINDEX: return s->scroll.top;
    case LB_SETTOPINDEX:
        // Index 0 is let through even for an empty list, where no index is valid.
        if (!list.Valid(wParam) && wParam != 0)
            return LB_ERR;
        ScrollLinesTo(hwnd, *s, (int)wParam);
        return 0;
    case LB_GETITEMHEIGHT: return s->itemHeight;
    case LB_SETITEMHEIGHT:
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        s->itemHeight = LOWORD(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_GETITEMRECT: {
        if (!list.Valid(wParam) || !lParam)
            return LB_ERR;
        RECT r;
        GetClientRect(hwnd, &r);
        int y = ((int)wParam - s->scroll.top) * s->itemHeight;
        *(LPRECT)lParam = {0, y, r.right, y + s->itemHeight};
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
        if (!s->combo)
            SetFocus(hwnd);
        int index = IndexAt(hwnd, *s, GET_Y_LPARAM(lParam));
        if (index != LB_ERR && (s = Control<ListState>(hwnd)) != nullptr) {
            Select(hwnd, *s, index);
            Notify(hwnd, *s, LBN_SELCHANGE);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        // The pick counts on release, not on press. A release below the last line is sent as well,
        // with LB_ERR as the index.
        if (s->combo)
            SendMessage(s->combo, kComboListPicked, (WPARAM)IndexAt(hwnd, *s, GET_Y_LPARAM(lParam)), 0);
        return 0;
    case WM_LBUTTONDBLCLK: Notify(hwnd, *s, LBN_DBLCLK); return 0;
    case WM_KEYDOWN: {
        int to = s->list.current;
        if (wParam == VK_UP)
            to = std::max(0, s->list.current - 1);
        else if (wParam == VK_DOWN)
            to = std::min(list.Count() - 1, s->list.current + 1);
        else if (wParam == VK_HOME)
            to = 0;
        else if (wParam == VK_END)
            to = list.Count() - 1;
        // At either end of the list the target equals the current line, so a repeated arrow key
        // neither selects nor notifies again.
        if (to != s->list.current && to >= 0) {
            Select(hwnd, *s, to);
            // Comes last because the parent may destroy the list while handling it; the state is
            // not used afterwards.
            Notify(hwnd, *s, LBN_SELCHANGE);
        }
        return 0;
    }
    case WM_VSCROLL:
        // The scroll state works out the new first line from the request, and ScrollLinesTo
        // applies it with the current count and page size.
        ScrollLinesTo(hwnd, *s, s->scroll.After(wParam, list.Count(), ListPageLines(hwnd, *s)));
        return 0;
    case WM_MOUSEWHEEL: ScrollLinesTo(hwnd, *s, s->scroll.AfterWheel(wParam)); return 0;
    case WM_SETFOCUS: Notify(hwnd, *s, LBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: Notify(hwnd, *s, LBN_KILLFOCUS); return 0;
    case kListSetCombo: s->combo = (HWND)lParam; return 0;
    case WM_MOUSEACTIVATE:
        if (s->combo) // a dropped list never takes the activation (nor the focus) from its combo box
            return MA_NOACTIVATE;
        // Any other list leaves the decision to the default handling.
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user
