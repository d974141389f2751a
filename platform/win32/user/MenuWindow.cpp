// A popup menu as windows, for when a display shows the windows: each level of the menu is a popup window
// that draws its items; a modal loop follows the mouse (through a capture) and the keys, opens submenus and
// ends with the command chosen, or 0 when the menu is dismissed.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace zvr::user {
namespace {

// Runs the menu on a stack of levels held in a local vector of RunMenuWindow: index 0 is the root,
// and each further level is the submenu of an item in the one before. OpenLevel pushes a level,
// CloseLevelsAfter pops down to a count, and t_levels lets the window procedure find the level it
// must paint. The root window holds the capture throughout, so mouse positions are resolved
// against the levels in screen coordinates. The keys and mouse messages named in the loop's switch
// stop there, while others are dispatched.
constexpr const char* kClassName = "#32768";
constexpr int kItemPadding = 6; // above and below an item's text
constexpr int kSeparatorHeight = 8;
constexpr int kMarkWidth = 20;  // the check mark's column, left of the text
constexpr int kArrowWidth = 20; // the submenu arrow's column, right of the text
constexpr int kMinimumWidth = 120;

// A copy of one menu item taken when its level opens, so later changes to the menu do not reach a
// level already on the screen. The rectangle is in client coordinates of the level's window and is
// filled in by Layout.
struct Item {
    std::string text;
    UINT state = 0;
    UINT id = 0;
    HMENU popup = nullptr;
    RECT rect{};
    bool Separator() const { return state & MF_SEPARATOR; }
    bool Enabled() const { return !(state & (MF_GRAYED | MF_DISABLED)) && !Separator(); }
};

struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    std::vector<Item> items;
    // Index of the highlighted item, or -1 for none. The mouse can also put it on a separator or a
    // disabled item, so choosing has to test the item again.
    int hot = -1;
};

// The levels open now, the top one first; the window procedure draws from them.
thread_local std::vector<Level>* t_levels = nullptr;

// Gives null when no menu runs on this thread and also while a level's window is still being
// created, because OpenLevel stores the handle only after CreateWindowEx returns.
Level* LevelOf(HWND hwnd) {
    if (t_levels)
        for (Level& level : *t_levels)
            if (level.window == hwnd)
                return &level;
    return nullptr;
}

HFONT MenuFont() {
    return (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

void PaintLevel(HWND hwnd, const Level& level) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all{};
    GetClientRect(hwnd, &all);
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < level.items.size(); ++i) {
        const Item& item = level.items[i];
        RECT r = item.rect;
        if (item.Separator()) {
            RECT line{r.left + 2, (r.top + r.bottom) / 2 - 1, r.right - 2, (r.top + r.bottom) / 2 + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        // A disabled item still gets the highlight bar, but its text stays grey because the
        // disabled case is tested first below.
        bool hot = (int)i == level.hot;
        if (hot)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF colour = !item.Enabled() ? GetSysColor(COLOR_GRAYTEXT)
                          : hot           ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                          : GetSysColor(COLOR_MENUTEXT);
        SetTextColor(dc, colour);
        if (item.state & MF_CHECKED) {
            RECT mark{r.left, r.top, r.left + kMarkWidth, r.bottom};
            DrawText(dc, "x", 1, &mark, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
        RECT text{r.left + kMarkWidth, r.top, r.right - kArrowWidth, r.bottom};
        std::string label = item.text, accelerator;
        // Text after the first tab is the accelerator, drawn at the right edge of the same
        // rectangle: "Open\tCtrl+O" gives "Open" on the left and "Ctrl+O" on the right. It is
        // drawn with DT_NOPREFIX so that an '&' in it would show as a character.
        if (size_t tab = label.find('\t'); tab != std::string::npos) {
            accelerator = label.substr(tab + 1);
            label.resize(tab);
        }
        DrawText(dc, label.c_str(), (int)label.size(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!accelerator.empty())
            DrawText(dc, accelerator.c_str(), (int)accelerator.size(), &text,
                     DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (item.popup)
            DrawArrow(dc, {r.right - kArrowWidth / 2, (r.top + r.bottom) / 2}, 4, Arrow::Right, colour);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        // A window without a level falls through to DefWindowProc, whose BeginPaint and EndPaint
        // still validate it; otherwise the paint message would keep coming back.
        if (const Level* level = LevelOf(hwnd)) {
            PaintLevel(hwnd, *level);
            return 0;
        }
        break;
    // A press on the menu must not take the activation from the window that opened it.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // PaintLevel fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Called for each menu; the lookup makes every call after the first successful registration do
// nothing.
void RegisterMenuClass() {
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, kClassName, &wc))
        return;
    wc.lpfnWndProc = MenuWindowProc;
    wc.lpszClassName = kClassName;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
}

std::vector<Item> ReadItems(HMENU menu) {
    std::vector<Item> items(std::max(0, GetMenuItemCount(menu)));
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        item.state = GetMenuState(menu, (UINT)i, MF_BYPOSITION);
        item.popup = GetSubMenu(menu, (int)i);
        // An item with a submenu gets id 0, since it opens a level and is never returned as a
        // command.
        item.id = item.popup ? 0 : GetMenuItemID(menu, (int)i);
        int length = GetMenuString(menu, (UINT)i, nullptr, 0, MF_BYPOSITION);
        // One byte more than the length for the terminator; the text is then cut at the first
        // null, so a failed read leaves it empty.
        item.text.resize((size_t)std::max(0, length) + 1);
        GetMenuString(menu, (UINT)i, item.text.data(), (int)item.text.size(), MF_BYPOSITION);
        item.text.resize(std::strlen(item.text.c_str()));
    }
    return items;
}

// Lays the items out and returns the client size.
SIZE Layout(std::vector<Item>& items) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int width = kMinimumWidth, y = 0;
    for (Item& item : items) {
        RECT measure{0, 0, 0, 0};
        DrawText(dc, item.text.c_str(), (int)item.text.size(), &measure,
                 DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS);
        width = std::max(width, (int)(measure.right + kMarkWidth + kArrowWidth + tm.tmAveCharWidth * 2));
        int height = item.Separator() ? kSeparatorHeight : tm.tmHeight + kItemPadding;
        item.rect = {0, y, 0, y + height};
        y += height;
    }
    // The right edges wait for a second pass because the common width is known only after every
    // item has been measured.
    for (Item& item : items)
        item.rect.right = width;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {width, y};
}

// Opens a level at a screen point (its corner by the alignment flags), kept on the screen.
void OpenLevel(std::vector<Level>& levels, HMENU menu, POINT at, UINT flags, HWND owner) {
    Level level;
    level.menu = menu;
    level.items = ReadItems(menu);
    SIZE client = Layout(level.items);
    RECT frame{0, 0, client.cx, client.cy};
    // The items need the full client size, so the window is made larger by its border. The styles
    // here must match those given to CreateWindowEx below.
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    int x = flags & TPM_RIGHTALIGN ? at.x - width : flags & TPM_CENTERALIGN ? at.x - width / 2 : at.x;
    int y = flags & TPM_BOTTOMALIGN ? at.y - height : flags & TPM_VCENTERALIGN ? at.y - height / 2 : at.y;
    // The inner max keeps the upper bound from falling below 0 when the menu is larger than the
    // screen; std::clamp needs its bounds in order. Such a menu starts at 0.
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    levels.push_back(std::move(level));
    HWND hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP | WS_BORDER, x, y,
                               width, height, owner, nullptr, nullptr, nullptr);
    // The handle must be in the level before the window is shown, or its paint would find no level
    // to draw.
    levels.back().window = hwnd;
    ShowWindow(hwnd, SW_SHOWNA);
}

// Closes the deepest level first and leaves `keep` levels: 1 leaves the root alone, 0 closes the
// whole menu.
void CloseLevelsAfter(std::vector<Level>& levels, size_t keep) {
    while (levels.size() > keep) {
        DestroyWindow(levels.back().window);
        levels.pop_back();
    }
}

// Returns early when nothing changes, so moving the mouse within one item causes no repaint.
void SetHot(Level& level, int hot) {
    if (level.hot == hot)
        return;
    level.hot = hot;
    InvalidateRect(level.window, nullptr, FALSE);
}

// Opens the submenu of the hot item of level `index`, if it has one.
void OpenSubmenu(std::vector<Level>& levels, size_t index, HWND owner) {
    // Whatever was open below this level goes first, even when the hot item then turns out to have
    // no submenu to open.
    CloseLevelsAfter(levels, index + 1);
    Level& level = levels[index];
    if (level.hot < 0 || !level.items[(size_t)level.hot].popup || !level.items[(size_t)level.hot].Enabled())
        return;
    const Item& item = level.items[(size_t)level.hot];
    POINT corner{item.rect.right, item.rect.top};
    ClientToScreen(level.window, &corner);
    // Sent before OpenLevel reads the items, so that changes the owner makes to the submenu in its
    // handler appear in it.
    if (owner)
        SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)item.popup, (LPARAM)level.hot);
    // This pushes to the vector and may move its elements, so `level` must not be used afterwards.
    OpenLevel(levels, item.popup, corner, 0, owner);
}

// The level and item under a screen point; false when the point is on no level.
bool HitTest(std::vector<Level>& levels, POINT screen, size_t& index, int& item) {
    // Searches from the deepest level back, since a submenu may overlap the level it came from.
    for (size_t i = levels.size(); i-- > 0;) {
        RECT r{};
        GetWindowRect(levels[i].window, &r);
        if (!PtInRect(&r, screen))
            continue;
        POINT client = screen;
        ScreenToClient(levels[i].window, &client);
        index = i;
        // Stays -1 when the point is on the window's border. The press still counts as inside the
        // menu and does not dismiss it.
        item = -1;
        for (size_t k = 0; k < levels[i].items.size(); ++k)
            if (PtInRect(&levels[i].items[k].rect, client))
                item = (int)k;
        return true;
    }
    return false;
}

// The next item from `from` in `step` direction that is no separator, wrapping.
int NextItem(const Level& level, int from, int step) {
    int count = (int)level.items.size();
    for (int n = 1; n <= count; ++n) {
        // Adding count before the second remainder keeps the index from going negative: with 5
        // items, from 0 in step -1 gives (-1 + 5) % 5 = 4, and from -1 in step 1 gives 0. If all
        // items are separators, the loop ends and -1 is returned.
        int i = ((from + step * n) % count + count) % count;
        if (!level.items[(size_t)i].Separator())
            return i;
    }
    return -1;
}

// The item whose mnemonic (the letter after '&') is `c`, or -1.
int Mnemonic(const Level& level, char c) {
    for (size_t i = 0; i < level.items.size(); ++i) {
        const std::string& text = level.items[i].text;
        size_t amp = text.find('&');
        if (amp != std::string::npos && amp + 1 < text.size() &&
            std::tolower((unsigned char)text[amp + 1]) == std::tolower((unsigned char)c))
            return (int)i;
    }
    return -1;
}

} // namespace

// Returns 0 when nothing was chosen. The root level stays open until the end, because the loop
// closes levels only down to one, so levels.front() is valid throughout.
UINT RunMenuWindow(HMENU menu, UINT flags, POINT at, HWND owner) {
    RegisterMenuClass();
    std::vector<Level> levels;
    // The previous pointer is kept for a menu that is already running on this thread when another
    // one starts.
    std::vector<Level>* outer = std::exchange(t_levels, &levels);
    OpenLevel(levels, menu, at, flags, owner);
    SetCapture(levels.front().window);
    UINT chosen = 0;
    bool done = false;
    // Chooses the hot item of the deepest level: a command ends the menu, a submenu opens.
    auto choose = [&](size_t index) {
        Level& level = levels[index];
        if (level.hot < 0)
            return;
        const Item& item = level.items[(size_t)level.hot];
        if (item.popup) {
            OpenSubmenu(levels, index, owner);
            // Only when a submenu really opened does its first item that is no separator become
            // hot; a disabled item opens none and leaves the stack as it was.
            if (levels.size() > index + 1)
                SetHot(levels.back(), NextItem(levels.back(), -1, 1));
        } else if (item.Enabled()) {
            chosen = item.id;
            done = true;
        }
    };
    while (!done) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.lParam == 0) // a real quit: the outer loop must see it too
                PostQuitMessage((int)msg.wParam);
            break;
        }
        if (GetCapture() != levels.front().window) {
            break; // someone else took the mouse
        }
        size_t index = 0;
        int item = -1;
        switch (msg.message) {
        case WM_MOUSEMOVE:
            if (HitTest(levels, msg.pt, index, item) && item >= 0) {
                // Moving to another item closes the submenus below this level, while staying on
                // the item that opened one leaves it open. The size test further down keeps an
                // open submenu from being opened again on each move.
                if (index + 1 < levels.size() && levels[index].hot != item)
                    CloseLevelsAfter(levels, index + 1);
                SetHot(levels[index], item);
                if (levels[index].items[(size_t)item].popup && levels.size() == index + 1)
                    OpenSubmenu(levels, index, owner);
            }
            continue;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
            if (!HitTest(levels, msg.pt, index, item))
                done = true; // a press outside the menu dismisses it
            continue;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (HitTest(levels, msg.pt, index, item) && item >= 0) {
                SetHot(levels[index], item);
                choose(index);
            }
            continue;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            TranslateMessage(&msg); // for the mnemonics
            Level& deepest = levels.back();
            switch (msg.wParam) {
            case VK_ESCAPE:
                if (levels.size() == 1)
                    done = true;
                else
                    CloseLevelsAfter(levels, levels.size() - 1);
                break;
            case VK_UP:
            case VK_DOWN:
                // With nothing hot, Down starts from -1 and reaches index 0, while Up starts from
                // 0 and wraps to the last item; separators are skipped in both cases.
                SetHot(deepest, NextItem(deepest, deepest.hot < 0 && msg.wParam == VK_UP ? 0 : deepest.hot,
                                         msg.wParam == VK_UP ? -1 : 1));
                break;
            case VK_RIGHT:
                // Right only enters submenus. Without this test it would run a plain command as
                // Return does.
                if (deepest.hot >= 0 && deepest.items[(size_t)deepest.hot].popup)
                    choose(levels.size() - 1);
                break;
            case VK_LEFT:
                if (levels.size() > 1)
                    CloseLevelsAfter(levels, levels.size() - 1);
                break;
            case VK_RETURN: choose(levels.size() - 1); break;
            case VK_MENU:
            case VK_F10: done = true; break;
            }
            continue;
        }
        case WM_CHAR:
            if (int i = Mnemonic(levels.back(), (char)msg.wParam); i >= 0) {
                SetHot(levels.back(), i);
                choose(levels.size() - 1);
            }
            continue;
        // Swallowed here so that a key's release or a second click does not reach another window
        // while the menu is open.
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK: continue;
        }
        // Paints, timers and other messages still reach their windows, so the rest of the program
        // keeps running behind the menu.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Released only if still held, as the loop also ends when another window has taken the
    // capture.
    if (GetCapture() == levels.front().window)
        ReleaseCapture();
    CloseLevelsAfter(levels, 0);
    // Must come before the return: the vector it points to is local and dies with this call.
    t_levels = outer;
    return chosen;
}

} // namespace zvr::user
