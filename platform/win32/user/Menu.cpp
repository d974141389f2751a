// Menus as data, and TrackPopupMenu answered by the script of the test or host.
#include "platform/win32/user/DisplayBackEnd.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>

namespace zvr::user {
namespace {

// Keeps menus in a table from made-up handles to lists of items, and answers the menu functions
// from it. Submenus are entries of the same table, and an item refers to its submenu by handle.
// Most functions find their item through `FindItem`, by position in one menu or by command through
// the submenus too. `TrackPopupMenu` lets the window update the menu first, then takes a choice
// from the display or the script, checks it against the items and returns or posts it.
struct MenuItem {
    UINT id = 0;
    UINT flags = 0;
    HMENU popup = nullptr;
    std::string text;
};

struct Menu {
    std::vector<MenuItem> items;
};

// Owns each menu. Items hold bare handles, so a submenu that was destroyed elsewhere is simply not
// found when it is looked up.
std::map<HMENU, std::unique_ptr<Menu>> g_menus;
// Raised by 4 before use, so the first handle is 0x30004. `ResetMenus` does not set it back, which
// keeps a handle from before the reset from naming a newer menu.
UINT_PTR g_nextMenu = 0x30000;

Menu* FindMenu(HMENU menu) {
    auto it = g_menus.find(menu);
    return it == g_menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu() {
    auto h = (HMENU)(g_nextMenu += 4);
    g_menus[h] = std::make_unique<Menu>();
    return h;
}

// The item by command (searching submenus) or by position.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags, Menu** owner = nullptr, size_t* index = nullptr) {
    Menu* m = FindMenu(menu);
    if (!m)
        return nullptr;
    // A position counts within this menu alone. `owner` and `index` are written only when an item
    // is found, so callers can preset them.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return nullptr;
        if (owner)
            *owner = m;
        if (index)
            *index = item;
        return &m->items[item];
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        // A submenu is searched at the place where it stands, so the first match in reading order
        // wins. The item that opens a submenu is not matched by command itself, and `owner`
        // becomes the menu that directly holds the match.
        if (it.popup) {
            if (MenuItem* inner = FindItem(it.popup, item, flags, owner, index))
                return inner;
        } else if (it.id == item && !(it.flags & MF_SEPARATOR)) {
            if (owner)
                *owner = m;
            if (index)
                *index = i;
            return &it;
        }
    }
    return nullptr;
}

MenuItem Make(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuItem item;
    // MF_BYPOSITION says how to find an item and is no part of its state, so it is not stored.
    item.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP)
        item.popup = (HMENU)idOrPopup;
    else
        item.id = (UINT)idOrPopup;
    if (text && !(flags & MF_SEPARATOR))
        item.text = text;
    return item;
}

HMENU Build(const std::vector<ResMenuItem>& items) {
    HMENU menu = CreatePopupMenu();
    for (const ResMenuItem& item : items) {
        // The submenu is built in full before it is attached to its parent, to any depth.
        if (item.flags & MF_POPUP)
            AppendMenu(menu, item.flags, (UINT_PTR)Build(item.popup), item.text.c_str());
        else
            AppendMenu(menu, item.flags, item.id, item.text.c_str());
    }
    return menu;
}

} // namespace

void ResetMenus() {
    g_menus.clear();
}

} // namespace zvr::user

using namespace zvr::user;

HMENU CreateMenu() {
    return NewMenu();
}
HMENU CreatePopupMenu() {
    return NewMenu();
}
BOOL IsMenu(HMENU menu) {
    return FindMenu(menu) != nullptr;
}

BOOL DestroyMenu(HMENU menu) {
    Menu* m = FindMenu(menu);
    if (!m)
        return FALSE;
    // The handles are copied because the erase frees the items. Erasing before descending also
    // ends the recursion if a menu contains itself: the second visit no longer finds it.
    std::vector<HMENU> popups;
    for (const MenuItem& item : m->items)
        if (item.popup)
            popups.push_back(item.popup);
    g_menus.erase(menu);
    for (HMENU p : popups)
        DestroyMenu(p);
    return TRUE;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResource(instance, name, RT_MENU);
    const ResMenu* menu = res ? ResourceGetMenu(res) : nullptr;
    // A numeric name that gives no menu through the instance is looked up by its number alone.
    // Each successful call builds a new menu with a handle of its own.
    if (!menu && IS_INTRESOURCE(name))
        menu = ResourceFindMenu((UINT)(ULONG_PTR)name);
    return menu ? Build(menu->items) : nullptr;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* m = FindMenu(menu);
    if (!m)
        return FALSE;
    m->items.push_back(Make(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* owner = FindMenu(menu);
    if (!owner)
        return FALSE;
    size_t index = owner->items.size();
    // An item that is not found, or position 0xFFFFFFFF, means the end: with three items, position
    // 1 inserts at index 1 and position 7 at index 3. By command, `owner` may change to the
    // submenu that holds the item, and the new one goes in there.
    if (position != 0xFFFFFFFF && !FindItem(menu, position, flags, &owner, &index))
        index = owner->items.size();
    owner->items.insert(owner->items.begin() + (std::ptrdiff_t)index, Make(flags, idOrPopup, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    // The item is replaced as a whole, so a check mark or grey state that `flags` does not repeat
    // is lost.
    MenuItem* item = FindItem(menu, position, flags);
    if (!item)
        return FALSE;
    *item = Make(flags, idOrPopup, text);
    return TRUE;
}

// Takes the item out but leaves its submenu alive under its handle; `DeleteMenu` destroys the
// submenu as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    Menu* owner = nullptr;
    size_t index = 0;
    if (!FindItem(menu, position, flags, &owner, &index))
        return FALSE;
    owner->items.erase(owner->items.begin() + (std::ptrdiff_t)index);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    MenuItem* item = FindItem(menu, position, flags);
    if (!item)
        return FALSE;
    // Read before the removal, after which `item` no longer points to this item.
    HMENU popup = item->popup;
    RemoveMenu(menu, position, flags);
    if (popup)
        DestroyMenu(popup);
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = FindMenu(menu);
    return m ? (int)m->items.size() : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    // A negative position becomes a huge unsigned one and is not found: -1 turns into 0xFFFFFFFF.
    MenuItem* item = FindItem(menu, (UINT)position, MF_BYPOSITION);
    if (!item)
        return 0xFFFFFFFF;
    return item->popup ? 0xFFFFFFFF : item->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuItem* item = FindItem(menu, (UINT)position, MF_BYPOSITION);
    return item ? item->popup : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = FindItem(menu, item, flags);
    if (!it)
        return 0xFFFFFFFF;
    // For a submenu the item count goes above the low byte: three items and no other flags give
    // 0x300 | MF_POPUP, or 0x310.
    if (it->popup)
        return (UINT)(GetMenuItemCount(it->popup) << 8) | (it->flags & 0xFF) | MF_POPUP;
    return it->flags;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
    MenuItem* it = FindItem(menu, item, flags);
    if (!it)
        return 0;
    if (!buffer)
        return (int)it->text.size();
    return CopyText(it->text, buffer, maxCount);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    // `check` carries both the new state and, through MF_BYPOSITION, the way to find the item.
    MenuItem* it = FindItem(menu, item, check);
    if (!it)
        return 0xFFFFFFFF;
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    MenuItem* it = FindItem(menu, item, enable);
    if (!it)
        return -1;
    // The old grey and disabled bits are returned, 0 for an enabled item, so -1 stands apart as
    // not found.
    BOOL old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*) {
    if (!FindMenu(menu))
        return FALSE;
    // Sent, not posted: the window's changes to the menu are in place before the choice is made
    // and checked.
    if (hwnd && !(flags & TPM_NONOTIFY))
        SendMessage(hwnd, WM_INITMENUPOPUP, (WPARAM)menu, 0);
    // A person chooses on the display; tests script the answer.
    UINT answer =
        Display() ? RunMenuWindow(menu, flags, {x, y}, hwnd) : NextMenuAnswer({menu, flags, {x, y}, hwnd});
    // Only an item that exists and is enabled can be chosen.
    MenuItem* item = answer ? FindItem(menu, answer, MF_BYCOMMAND) : nullptr;
    if (!item || (item->flags & (MF_GRAYED | MF_DISABLED)))
        answer = 0;
    // The command goes back to the caller and no WM_COMMAND is posted; 0 means nothing was chosen.
    // Without this flag the result is TRUE even then.
    if (flags & TPM_RETURNCMD)
        return (BOOL)answer;
    if (answer && hwnd)
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(answer, 0), 0);
    return TRUE;
}
