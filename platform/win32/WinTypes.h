// Basic Windows types, as 32-bit Windows sized them. LONG is 32 bits here, as there;
// message parameters and handles are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using FLOAT = float;
using DATE = double; // days since 30 December 1899, the time of day as the fraction
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using LANGID = WORD;
using LCID = DWORD;

// Narrow characters only; text is UTF-8.
using CHAR = char;
using TCHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPWORD = WORD*;
using LPLONG = LONG*;
using LPINT = int*;
using PVOID = void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Text is narrow, as TCHAR is char, so the literal passes through unchanged and no L prefix is
// added.
#define _T(x) x
#define TEXT(x) x

// Gives each handle type a struct of its own, declared here without a body, so an HPEN does not
// pass for an HBRUSH, and going to HGDIOBJ takes a reinterpret_cast. HANDLE is void* and takes
// them all without a cast.
#define ZVR_DECLARE_HANDLE(name)                                                                             \
    struct name##__;                                                                                         \
    using name = name##__*

using HANDLE = void*;
ZVR_DECLARE_HANDLE(HWND);
ZVR_DECLARE_HANDLE(HDC);
ZVR_DECLARE_HANDLE(HGDIOBJ);
ZVR_DECLARE_HANDLE(HPEN);
ZVR_DECLARE_HANDLE(HBRUSH);
ZVR_DECLARE_HANDLE(HFONT);
ZVR_DECLARE_HANDLE(HBITMAP);
ZVR_DECLARE_HANDLE(HRGN);
ZVR_DECLARE_HANDLE(HPALETTE);
ZVR_DECLARE_HANDLE(HENHMETAFILE);
ZVR_DECLARE_HANDLE(HMETAFILE);
ZVR_DECLARE_HANDLE(HINSTANCE);
ZVR_DECLARE_HANDLE(HMENU);
ZVR_DECLARE_HANDLE(HICON);
ZVR_DECLARE_HANDLE(HCURSOR);
ZVR_DECLARE_HANDLE(HACCEL);
ZVR_DECLARE_HANDLE(HRSRC);
ZVR_DECLARE_HANDLE(HIMAGELIST);
ZVR_DECLARE_HANDLE(HTREEITEM);
using HMODULE = HINSTANCE;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

// Right and bottom lie just outside the rectangle, so width is right - left. Nothing here orders
// the edges: after mapping or mirroring, left may exceed right.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINTS {
    SHORT x;
    SHORT y;
};

#define MAKEWORD(a, b) ((WORD)(((BYTE)((DWORD_PTR)(a)&0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b)&0xff))) << 8))
// The result is signed: a high word of 0x8000 or more makes it negative.
#define MAKELONG(a, b)                                                                                       \
    ((LONG)(((WORD)((DWORD_PTR)(a)&0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b)&0xffff))) << 16))
#define LOWORD(l) ((WORD)((DWORD_PTR)(l)&0xffff))
#define HIWORD(l) ((WORD)((DWORD_PTR)(l) >> 16))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w)&0xff))
#define HIBYTE(w) ((BYTE)((DWORD_PTR)(w) >> 8))
// The DWORD cast stops sign extension where WPARAM has 64 bits: words 0 and 0x8000 give
// 0x80000000, not 0xFFFFFFFF80000000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast to short brings the sign back: a low word of 0xFFF6 gives -10, where LOWORD alone gives
// 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// Red sits in the lowest byte: RGB(1, 2, 3) is 0x030201. Arguments are cut to a byte, so 256
// counts as 0.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
// The top byte tells the kinds of COLORREF apart: 0 for plain RGB, 1 for a palette index, 2 for
// palette-matched RGB.
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
// RGB leaves the top byte 0, so this value cannot be mistaken for white, 0x00FFFFFF.
#define CLR_INVALID 0xFFFFFFFF

#define MAX_PATH 260
