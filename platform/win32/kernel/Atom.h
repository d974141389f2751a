// Global atoms, and the names registered as clipboard formats and window messages.
#pragma once

#include "platform/win32/WinTypes.h"

#define MAXINTATOM 0xC000
#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define IS_INTATOM(a) ((((ULONG_PTR)(a)) >> 16) == 0)

// String atoms count their references and are numbered from 0xC000 up; names compare
// without regard to ASCII case and hold 1 to 255 bytes. An integer atom ("#123" or
// MAKEINTATOM(123), below 0xC000) is its own number.
ATOM GlobalAddAtom(LPCSTR lpString);
ATOM GlobalFindAtom(LPCSTR lpString);
ATOM GlobalDeleteAtom(ATOM nAtom); // 0 on success, nAtom on failure
UINT GlobalGetAtomName(ATOM nAtom, LPSTR lpBuffer, int nSize);

// Clipboard formats and window messages share one table of their own: ids from 0xC000
// up, never freed; the same name (in any case) gives the same id. 0 for an empty name.
UINT RegisterClipboardFormat(LPCSTR lpszFormat);
UINT RegisterWindowMessage(LPCSTR lpString);
// The name of a registered format; 0 for a predefined or unknown format.
int GetClipboardFormatName(UINT format, LPSTR lpszFormatName, int cchMaxCount);
