// Window classes of the library's controls, which dialog templates and hosts name: the class is
// registered under its name, and a window made by that name gets its control object on its first
// message.
#pragma once

#include "platform/mfc/windows/CWnd.h"

// Registers `className` (once; again is no error) with `procedure`, an arrow cursor, the window's
// colour as background and double clicks.
BOOL RegisterControlClass(const char* className, WNDPROC procedure);

// What the class's procedure does: on the first message of a window that has no object yet, `make`
// gives one, which takes the window over; the default answer otherwise, and FALSE when the object
// cannot take the window (the window is then not made).
LRESULT AttachControlObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, CWnd* (*make)());
