// The menu bar of a top-level window: its place in the frame below the caption, its drawing, the item under
// a point, and opening an item's menu by a press on it or by Alt with the item's mnemonic.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

#include <cctype>

namespace zvr::user {
namespace {

// Works a bar's layout out afresh on each call from the window's styles and the widths of its item
// texts, so drawing, hit-testing and the popup's position agree without cached rectangles. BarOf
// decides whether there is a bar, and drawing, hit-testing and tracking do nothing when it returns
// null. A press becomes an index through MenuBarItemAt, a key through MenuBarMnemonic, and
// TrackMenuBar takes either. While the popup runs, two thread-local variables tell the drawing
// which item to highlight.
constexpr int kBarItemPadding = 8; // left and right of an item's text

// The item whose menu is open, drawn highlighted.
thread_local HWND t_openBar = nullptr;
thread_local int t_openItem = -1;

// Null for a child window whatever its menu field holds, and for a handle that is no longer a
// menu, so callers need only this one test.
HMENU BarOf(const Window& w) {
    return (w.style & WS_CHILD) || !IsMenu(w.menu) ? nullptr : w.menu;
}

std::string ItemText(HMENU menu, int index) {
    // The first call only asks for the length; the extra byte is room for the terminator, which
    // the resize below cuts off again.
    std::string text((size_t)std::max(0, GetMenuString(menu, (UINT)index, nullptr, 0, MF_BYPOSITION)) + 1,
                     '\0');
    text.resize((size_t)GetMenuString(menu, (UINT)index, text.data(), (int)text.size(), MF_BYPOSITION));
    return text;
}

bool ItemEnabled(HMENU menu, int index) {
    return !(GetMenuState(menu, (UINT)index, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
}

// The bar in window coordinates.
RECT BarRect(const Window& w) {
    // An empty rectangle grown by the frame gives the frame's thickness, negative at left and top.
    // With {-4, -23, 4, 4}, a window 300 wide and a menu height of 19, the bar is {4, 23, 296,
    // 42}. The client and static edges are masked out because they lie inside the frame, below the
    // bar.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, w.style, FALSE, w.exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    return {-frame.left, -frame.top, w.rect.right - w.rect.left - frame.right,
            -frame.top + GetSystemMetrics(SM_CYMENU)};
}

// The items' rectangles in window coordinates, left to right.
std::vector<RECT> ItemRects(const Window& w, HMENU menu) {
    std::vector<RECT> rects;
    const RECT bar = BarRect(w);
    HDC dc = GetDC(nullptr);
    // Must be the font DrawWindowMenuBar selects, or the measured widths would not fit the drawn
    // text.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int x = bar.left;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const std::string text = ItemText(menu, i);
        RECT size{0, 0, 0, 0};
        DrawText(dc, text.c_str(), (int)text.size(), &size, DT_CALCRECT | DT_SINGLELINE);
        // A text 30 wide takes 30 + 2 * 8 = 46, so from x = 4 the item spans 4 to 50 and the next
        // one starts at 50.
        const int width = size.right - size.left + 2 * kBarItemPadding;
        rects.push_back({x, bar.top, x + width, bar.bottom});
        x += width;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return rects;
}

} // namespace

int MenuBarHeight(const Window& w) {
    return BarOf(w) ? GetSystemMetrics(SM_CYMENU) : 0;
}

// Expects a DC whose origin is the window's corner, not the client area's, since the rectangles
// are in window coordinates.
void DrawWindowMenuBar(HWND hwnd, HDC dc) {
    Window* w = Find(hwnd);
    HMENU menu = w ? BarOf(*w) : nullptr;
    if (!menu)
        return;
    RECT bar = BarRect(*w);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const std::vector<RECT> rects = ItemRects(*w, menu);
    for (int i = 0; i < (int)rects.size(); ++i) {
        RECT r = rects[(size_t)i];
        const bool open = hwnd == t_openBar && i == t_openItem;
        if (open)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(!ItemEnabled(menu, i) ? COLOR_GRAYTEXT
                                     : open                ? COLOR_HIGHLIGHTTEXT
                                                           : COLOR_MENUTEXT));
        const std::string text = ItemText(menu, i);
        DrawText(dc, text.c_str(), (int)text.size(), &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    SelectObject(dc, oldFont);
}

int MenuBarItemAt(HWND hwnd, POINT screen) {
    Window* w = Find(hwnd);
    HMENU menu = w ? BarOf(*w) : nullptr;
    if (!menu)
        return -1;
    const RECT window = ScreenRect(*w);
    const POINT at{screen.x - window.left, screen.y - window.top};
    const std::vector<RECT> rects = ItemRects(*w, menu);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], at))
            return (int)i;
    return -1;
}

int MenuBarMnemonic(HWND hwnd, char c) {
    Window* w = Find(hwnd);
    HMENU menu = w ? BarOf(*w) : nullptr;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        const std::string text = ItemText(menu, i);
        const size_t amp = text.find('&');
        // Without an '&', find gives npos and npos + 1 wraps to 0, so the item's first letter
        // serves as its mnemonic; an empty text fails the size test.
        if (amp + 1 < text.size() &&
            std::tolower((unsigned char)text[amp + 1]) == std::tolower((unsigned char)c))
            return i;
    }
    return -1;
}

// Returns only when the popup has closed. An index of -1, as the two lookups give for no match, is
// ignored.
void TrackMenuBar(HWND hwnd, int item) {
    Window* w = Find(hwnd);
    HMENU menu = w ? BarOf(*w) : nullptr;
    if (!menu || item < 0 || item >= GetMenuItemCount(menu) || !ItemEnabled(menu, item))
        return;
    HMENU popup = GetSubMenu(menu, item);
    // An item without a submenu is itself a command and is posted at once.
    if (!popup) {
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(GetMenuItemID(menu, item), 0), 0);
        return;
    }
    const RECT r = ItemRects(*w, menu)[(size_t)item];
    const RECT window = ScreenRect(*w);
    t_openBar = hwnd;
    t_openItem = item;
    DrawMenuBar(hwnd);
    const UINT chosen = (UINT)TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                             window.left + r.left, window.top + r.bottom, 0, hwnd, nullptr);
    // Cleared before the window is tested, so that no highlight stays recorded if a handler
    // destroyed the window while the popup ran. The pointer w is not used after that call for the
    // same reason.
    t_openBar = nullptr;
    t_openItem = -1;
    if (!IsWindow(hwnd))
        return;
    DrawMenuBar(hwnd);
    if (chosen)
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

} // namespace zvr::user

using namespace zvr::user;

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = Find(hwnd);
    if (!w || (w->style & WS_CHILD) || (menu && !IsMenu(menu)))
        return FALSE;
    // The menu replaced here is not destroyed by this function.
    w->menu = menu;
    // The client area gives the bar its room, or takes it back.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !BarOf(*w))
        return FALSE;
    HDC dc = GetWindowDC(hwnd);
    DrawWindowMenuBar(hwnd, dc);
    ReleaseDC(hwnd, dc);
    return TRUE;
}
