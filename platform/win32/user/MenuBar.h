// The menu bar of top-level windows: the functions and codes with Windows' names that it adds to the
// window system.
#pragma once

#include "platform/win32/user/User.h"

#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define HTMENU 5

// A top-level window's menu bar; the window destroys it when it goes.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
