// Shared libraries loaded by name at run time. A Windows name "Name.dll" is looked up as
// "libName.so", first beside the library that holds this code, then on the loader's path.
#pragma once

#include "platform/win32/WinTypes.h"

using FARPROC = void (*)();

HMODULE LoadLibrary(LPCSTR name);
// The entry's address, to be cast to its own type; null when the library has no such entry.
void* GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
