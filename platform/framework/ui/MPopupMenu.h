// Host resources by number through the resource chain: a popup menu (the first drop-down
// of a menu resource) and a cursor.
#pragma once

#include "platform/mfc/windows/CMenu.h"

class MPopupMenu : public CMenu {
public:
    // Loads menu `id` from the host's resources; FALSE when no module holds it.
    BOOL LoadMenu(UINT id);
    // The drop-down to show: the menu's first; null before a menu is loaded.
    CMenu* GetPopup() const { return m_hMenu ? GetSubMenu(0) : nullptr; }
    // Shows the drop-down at a screen point for `owner`; the command chosen with
    // TPM_RETURNCMD, else nonzero when shown.
    BOOL Track(CWnd* owner, POINT at, UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON);
};

// Cursor `id` of the host's resources; the standard arrow when no module holds it.
HCURSOR MLoadCursor(UINT id);
