/*
 * Wraps menu handles in objects and forwards menu operations to the Win32 functions. A map kept
 * per thread ties handles to objects: Attach enters an owner, Detach takes it out, and FromHandle
 * looks there before it makes a temporary. The create and load methods end in Attach, while
 * DestroyMenu and the destructor go through Detach, so object and map change together.
 */
#include "platform/mfc/windows/CMenu.h"
#include "platform/mfc/app/AfxResource.h"
#include "platform/mfc/windows/CWnd.h"

#include "platform/mfc/windows/HandleMap.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
thread_local zvr::mfc::HandleMap<HMENU, CMenu> t_menus;
} // namespace

CMenu::~CMenu() {
    // The object owns its menu: call Detach first if the handle must outlive it.
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    if (!hMenu)
        return nullptr;
    if (CMenu* owner = t_menus.Permanent(hMenu))
        return owner;
    auto make = [](HMENU h) {
        auto temp = std::make_unique<CMenu>();
        temp->m_hMenu = h;
        return temp;
    };
    return t_menus.Temporary(hMenu, make, [](HMENU) { return true; });
}

void CMenu::DeleteTempMap() {
    // The handle is cleared first because the destructor would otherwise destroy a menu that the
    // temporary does not own.
    t_menus.DeleteTemporaries([](CMenu& menu) { menu.m_hMenu = nullptr; });
}

BOOL CMenu::Attach(HMENU hMenu) {
    // A null handle is refused, so a failed create or load comes back from its caller as FALSE.
    if (!hMenu || m_hMenu)
        return FALSE;
    m_hMenu = hMenu;
    t_menus.Attach(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h)
        t_menus.Detach(h, this);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}
BOOL CMenu::LoadMenu(UINT nIDResource) {
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
    return Attach(::LoadMenu(AfxFindResourceHandle(lpszResourceName, RT_MENU), lpszResourceName));
}
BOOL CMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    // Detach runs before the call, so the map no longer names the handle when the system destroys
    // it.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return (UINT)::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
int CMenu::GetMenuItemCount() const {
    return ::GetMenuItemCount(m_hMenu);
}
UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // The first call, without a buffer, only measures the text; the length excludes the
    // terminator, hence n + 1 below.
    int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::string text((size_t)n + 1, '\0');
    n = ::GetMenuString(m_hMenu, nIDItem, text.data(), n + 1, nFlags);
    text.resize((size_t)n);
    rString = text.c_str();
    return n;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    // An item without a submenu gives nullptr. Otherwise the result may be a temporary, so don't
    // keep it past DeleteTempMap.
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
