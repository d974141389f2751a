// MTabWnd: the window that holds a tab strip and the windows of its tabs. What stands here
// is what the strip asks of it: whether the current tab may be left.
#pragma once

#include "platform/mfc/CWnd.h"

class MTabWnd : public CWnd {
    DECLARE_DYNCREATE(MTabWnd)
public:
    MTabWnd() = default;
    // Asked before a click changes the tab; hosts derive to keep the user on a tab.
    virtual BOOL OKToSwitch() { return TRUE; }
};
