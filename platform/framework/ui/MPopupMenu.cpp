/*
 * Loads menus and cursors by resource number and shows a menu's first drop-down.
 */
#include "platform/framework/ui/MPopupMenu.h"

#include "platform/mfc/app/AfxResource.h"

BOOL MPopupMenu::LoadMenu(UINT id) {
    // A menu loaded earlier is destroyed first, so this object can be loaded again without leaking
    // its handle.
    if (m_hMenu) {
        DestroyMenu();
    }
    return CMenu::LoadMenu(id);
}

BOOL MPopupMenu::Track(CWnd* owner, POINT at, UINT flags) {
    CMenu* popup = GetPopup();
    return popup ? popup->TrackPopupMenu(flags, at.x, at.y, owner) : FALSE;
}

HCURSOR MLoadCursor(UINT id) {
    const LPCSTR name = MAKEINTRESOURCE(id);
    // The module is found first because LoadCursor with a null module looks among the system's
    // cursors.
    const HINSTANCE module = AfxFindResourceHandle(name, RT_CURSOR);
    HCURSOR cursor = module ? ::LoadCursor(module, name) : nullptr;
    return cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW);
}
