// The window system's clock in milliseconds: the test clock that tests advance, unless the
// real one is in use.
#pragma once

#include "platform/win32/kernel/Kernel.h"

DWORD GetTickCount();
