// The wait cursor for the life of a scope: shown when the first one begins, the cursor before it back
// when the last one ends. Nested waits share one hourglass.
#pragma once

#include "platform/win32/user/User.h"

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the wait cursor again after something (a message box) changed the cursor.
    void Restore();
};

// 1 begins a wait, -1 ends one, 0 shows the wait cursor again while a wait lasts.
void AfxDoWaitCursor(int nCode);
// How many waits of this thread are under way.
int AfxWaitCursorCount();
