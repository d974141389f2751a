// Kernel pieces: global memory, last error, process and machine identity, the user's
// language, temporary folder, MulDiv and a thread's own data.
#pragma once

#include "platform/win32/WinTypes.h"

// Global memory. Every block is owned by the process; handles are checked, so a stale
// or foreign handle gets an error instead of a crash.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_LOCKCOUNT 0x00FF
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A fixed block's handle is its address; a moveable block must be locked for one.
// Blocks above 2 GB - 1 are refused, as a 32-bit process would fail them.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);
UINT GlobalFlags(HGLOBAL hMem);
HGLOBAL GlobalFree(HGLOBAL hMem); // null on success, hMem on failure

// Error codes
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_NOT_LOCKED 158L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

DWORD GetCurrentProcessId();

// The computer name: the host name's first label in capitals, at most 15 characters.
// On entry *nSize is the buffer size; on success it becomes the length copied.
#define MAX_COMPUTERNAME_LENGTH 15
BOOL GetComputerName(LPSTR lpBuffer, LPDWORD nSize);
// Tests stand in for another machine; null returns to the real name.
void ZvrSetComputerName(LPCSTR name);

// Language ids: English (United States) unless set.
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_GERMAN 0x07
#define LANG_FRENCH 0x0c
#define LANG_JAPANESE 0x11
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
#define MAKELANGID(p, s) ((WORD)((((WORD)(s)) << 10) | (WORD)(p)))
#define PRIMARYLANGID(lgid) ((WORD)(lgid)&0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
LANGID GetUserDefaultLangID();
void ZvrSetUserDefaultLangID(LANGID langId);

// The temporary folder ($TMPDIR or /tmp) with a trailing slash. Returns the length
// copied, or the size needed (with the terminator) when the buffer is too small.
DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer);

// nNumber * nNumerator / nDenominator in 64 bits, rounded half away from zero;
// -1 when nDenominator is 0 or the result does not fit an int.
int MulDiv(int nNumber, int nNumerator, int nDenominator);

// Takes a new thread's share of the thread-local data of the libraries loaded after the program
// started (the C++ library's exception state among them), which the system otherwise allocates at
// first use and, where memory has run out by then, ends the process for at once. Called first thing
// on every thread the library starts, so that the thread's later failure to allocate is an
// exception like any other.
void ZvrTakeThreadData();
