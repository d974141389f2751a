// The tab control "SysTabControl32": a row of tabs over a display area, or with TCS_MULTILINE as many rows
// as its width needs; TCN_SELCHANGING may refuse a change, TCN_SELCHANGE reports it.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>

namespace zvr::user {
namespace {

// Includes a margin of 2 above the tabs: a tab is 18 high, so the first row runs from 2 to 20 and
// the second from 20 to 38.
constexpr int kTabHeight = 20;

// The tabs and the index of the selected one. The message handlers keep current at -1 while there
// are no tabs and at a valid index otherwise, so code that inserts or removes tabs must adjust it
// too.
struct TabState : ControlState {
    struct Tab {
        std::string text;
        int image = -1;
        LPARAM param = 0;
    };
    std::vector<Tab> tabs;
    int current = -1;
};

// Every tab's rectangle, in order; rows of a multi-line control fill its width from the top down.
std::vector<RECT> TabRects(HWND hwnd, const TabState& s) {
    HDC dc = GetDC(hwnd);
    SelectObject(dc, s.font ? (HGDIOBJ)s.font : GetStockObject(DEFAULT_GUI_FONT));
    RECT client{};
    GetClientRect(hwnd, &client);
    const bool multiline = (GetWindowLongPtr(hwnd, GWL_STYLE) & TCS_MULTILINE) != 0;
    std::vector<RECT> rects;
    int x = 2, top = 2;
    for (const TabState::Tab& tab : s.tabs) {
        SIZE ext{0, 0};
        GetTextExtentPoint32(dc, tab.text.c_str(), (int)tab.text.size(), &ext);
        // The text is centred when painted, so these 12 pixels leave about 6 on either side.
        const int width = ext.cx + 12;
        // In a client 100 wide, tabs of 60 and 50 need two rows: the second would end at 112, past
        // 98. The test x > 2 keeps a tab wider than the control on the row it starts, instead of
        // leaving an empty row above it.
        if (multiline && x > 2 && x + width > client.right - 2) {
            x = 2;
            top += kTabHeight - 2;
        }
        // One rectangle per tab, in the same order; Paint and the click handler index both lists
        // with the same number.
        rects.push_back({x, top, x + width, top + kTabHeight - 2});
        x += width;
    }
    ReleaseDC(hwnd, dc);
    return rects;
}

RECT TabRect(HWND hwnd, const TabState& s, int index) {
    const std::vector<RECT> rects = TabRects(hwnd, s);
    return index >= 0 && index < (int)rects.size() ? rects[index] : RECT{0, 0, 0, 0};
}

// The height the rows of tabs take above the display area.
int TabsHeight(HWND hwnd, const TabState& s) {
    const std::vector<RECT> rects = TabRects(hwnd, s);
    // Rows are added downwards, so the last tab has the lowest bottom: 20 for one row, 38 for two.
    // An empty control keeps the height of one row.
    return rects.empty() ? kTabHeight : rects.back().bottom;
}

LRESULT Notify(HWND hwnd, UINT code) {
    NMHDR nm{hwnd, (UINT_PTR)GetDlgCtrlID(hwnd), code};
    return SendMessage(GetParent(hwnd), WM_NOTIFY, nm.idFrom, (LPARAM)&nm);
}

// Changes the selection for the user, by mouse or arrow key, and asks the parent first. An index
// out of range or already selected is ignored, so the arrow keys can pass current - 1 or current +
// 1 without checking the ends.
void Choose(HWND hwnd, int index) {
    auto* s = Control<TabState>(hwnd);
    if (!s || index < 0 || index >= (int)s->tabs.size() || index == s->current)
        return;
    // A nonzero answer refuses the change.
    if (Notify(hwnd, TCN_SELCHANGING))
        return;
    // The parent's handler may have removed tabs or destroyed the control, so the state is fetched
    // and the index checked again.
    if ((s = Control<TabState>(hwnd)) == nullptr || index >= (int)s->tabs.size())
        return;
    // Stored before TCN_SELCHANGE goes out, so a parent that asks for TCM_GETCURSEL in its handler
    // gets the new tab.
    s->current = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, TCN_SELCHANGE);
}

void Paint(HWND hwnd, TabState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    const std::vector<RECT> rects = TabRects(hwnd, s);
    RECT body{r.left, r.top + TabsHeight(hwnd, s), r.right, r.bottom};
    DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
    for (int i = 0; i < (int)s.tabs.size(); ++i) {
        RECT tab = rects[i];
        // The selected tab grows by 2 on each side to stand out. In a single row its bottom goes
        // from 20 to 21, one pixel over the top edge of the body, which joins the two.
        if (i == s.current)
            InflateRect(&tab, 2, 2), tab.bottom -= 1;
        FillRect(dc, &tab, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        DrawText(dc, s.tabs[i].text.c_str(), -1, &tab, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    EndPaint(hwnd, &ps);
}

bool ReadItem(const TabState::Tab& tab, TCITEM* item) {
    if (!item)
        return false;
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0)
        CopyText(tab.text, item->pszText, item->cchTextMax);
    if (item->mask & TCIF_IMAGE)
        item->iImage = tab.image;
    if (item->mask & TCIF_PARAM)
        item->lParam = tab.param;
    return true;
}

// Fields missing from the mask keep their values, so TCM_SETITEM can change one alone and a new
// tab keeps image -1 and param 0.
void WriteItem(TabState::Tab& tab, const TCITEM* item) {
    if ((item->mask & TCIF_TEXT) && item->pszText)
        tab.text = item->pszText;
    if (item->mask & TCIF_IMAGE)
        tab.image = item->iImage;
    if (item->mask & TCIF_PARAM)
        tab.param = item->lParam;
}

} // namespace

LRESULT TabControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    auto* s = ControlFor<TabState, Paint>(hwnd, msg, wParam, lParam, result);
    if (!s)
        return result;
    int count = (int)s->tabs.size();
    switch (msg) {
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEM: {
        if (!lParam)
            return -1;
        // An index past the end appends the tab.
        int index = std::min<int>((int)wParam, count);
        if (index < 0)
            return -1;
        TabState::Tab tab;
        WriteItem(tab, (const TCITEM*)lParam);
        s->tabs.insert(s->tabs.begin() + index, tab);
        // The selection follows its tab: with current 1, an insert at 0 makes it 2. The first tab
        // put into an empty control becomes the selected one, without a notification.
        if (s->current >= index)
            ++s->current;
        if (s->current < 0)
            s->current = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return index;
    }
    case TCM_GETITEM:
        return (int)wParam >= 0 && (int)wParam < count && ReadItem(s->tabs[wParam], (TCITEM*)lParam);
    case TCM_SETITEM:
        if ((int)wParam < 0 || (int)wParam >= count || !lParam)
            return FALSE;
        WriteItem(s->tabs[wParam], (const TCITEM*)lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_DELETEITEM:
        if ((int)wParam < 0 || (int)wParam >= count)
            return FALSE;
        // If the selected tab is removed, the one that takes its place is selected, or the new
        // last one: removing 2 of three tabs leaves 1 selected.
        s->tabs.erase(s->tabs.begin() + wParam);
        if (s->current > (int)wParam) // the selected tab moves up with the others
            --s->current;
        else if (s->current == (int)wParam)
            s->current = s->tabs.empty() ? -1 : std::min<int>(s->current, (int)s->tabs.size() - 1);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_DELETEALLITEMS:
        s->tabs.clear();
        s->current = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETCURSEL: return s->current;
    // Unlike Choose, this sends no notifications; the parent is the one making the change.
    case TCM_SETCURSEL: {
        int old = s->current;
        if ((int)wParam < 0 || (int)wParam >= count)
            return -1;
        s->current = (int)wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_GETITEMRECT:
        if ((int)wParam < 0 || (int)wParam >= count || !lParam)
            return FALSE;
        *(LPRECT)lParam = TabRect(hwnd, *s, (int)wParam);
        return TRUE;
    // With wParam zero a window rectangle becomes the display area inside it; otherwise the
    // reverse. For one row of tabs, (0, 0, 300, 200) becomes (2, 22, 298, 198), and the other
    // direction gives the first back.
    case TCM_ADJUSTRECT: {
        auto* r = (LPRECT)lParam;
        if (!r)
            return 0;
        int sign = wParam ? -1 : 1;
        r->left += sign * 2;
        r->right -= sign * 2;
        r->top += sign * (TabsHeight(hwnd, *s) + 2);
        r->bottom -= sign * 2;
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const std::vector<RECT> rects = TabRects(hwnd, *s);
        for (int i = 0; i < count; ++i) {
            const RECT& tab = rects[i];
            // Right and bottom are exclusive, so a point on the border of two tabs belongs to one
            // of them.
            if (pt.x >= tab.left && pt.x < tab.right && pt.y >= tab.top && pt.y < tab.bottom) {
                // The parent may change the tabs during this call, so the loop ends right after it
                // and s is not used again.
                Choose(hwnd, i);
                break;
            }
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_LEFT)
            Choose(hwnd, s->current - 1);
        else if (wParam == VK_RIGHT)
            Choose(hwnd, s->current + 1);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user
