// The packed device-independent bitmap: one global memory block with the header, the colour table and the
// pixel rows, as the clipboard and .bmp files carry it. Pictures come from files, which are untrusted: every
// reader checks the header, the colour table and the rows against the bytes really there.
#pragma once

#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/mfc/objects/CRect.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/kernel/Kernel.h"

#include <optional>

class CDC;

// Handle of a packed DIB in moveable global memory.
using HDIB = HGLOBAL;

// The checked layout of a packed DIB of `size` bytes at `p`; nothing for a malformed or short one.
struct DibLayout {
    DWORD headerSize = 0;
    bool core = false;
    LONG width = 0;
    LONG height = 0; // positive
    bool topDown = false;
    WORD bitCount = 0;
    DWORD compression = 0;
    WORD colors = 0;
    size_t maskBytes = 0; // bit-field masks between a 40-byte header and its colour table
    size_t colorTableBytes = 0;
    size_t stride = 0;
    size_t imageSize = 0;
    size_t TableOffset() const { return headerSize + maskBytes; }
    size_t BitsOffset() const { return TableOffset() + colorTableBytes; }
};
std::optional<DibLayout> DibCheckLayout(const BYTE* p, size_t size);

class MBitmap {
public:
    // Wraps the handle without taking it over; with resource set the handle is a loaded resource.
    MBitmap(HDIB dib = 0, int resource = 0);
    ~MBitmap();
    MBitmap(const MBitmap&) = delete;
    MBitmap& operator=(const MBitmap&) = delete;

    // Frees an owned block and forgets the handle and the palette.
    void Clear();
    BOOL IsLoaded() const { return m_hDib != nullptr; }

    // The header, colour table and bits; null when empty or when the block is not a well-formed DIB.
    BITMAPINFO* Lock();
    const BITMAPINFO* Lock() const;
    void Unlock() const;

    // Width and height in pixels (the height without its sign); (-1, -1) when empty.
    CSize Size() const;
    DWORD Width() const { return static_cast<DWORD>(Size().cx); }
    DWORD Height() const { return static_cast<DWORD>(Size().cy); }
    BOOL IsBottomUpDIB() const;
    BOOL IsTopDownDIB() const { return !IsBottomUpDIB(); }

    BOOL LoadFile(CFile& file);
    BOOL Store(CFile& file); // CFileException passes to the caller
    BOOL LoadResource(HINSTANCE module, LPCSTR name);
    BOOL CopyResource(HINSTANCE module, LPCSTR name);
    BOOL LoadBitmap(HBITMAP bitmap);
    BOOL CreateOnePixel(COLORREF colour);
    HBITMAP ToBitmap(CDC* dc);

    BOOL CreatePalette();
    CPalette* GetPalette();

    COLORREF GetPixel(CDC* dc, int x, int y, CPalette* palette);
    // Paints the source rectangle (all of the bitmap when null) into the destination, stretching when the
    // sizes differ or the raster operation is not SRCCOPY. A null palette means the bitmap's own.
    BOOL Paint(CDC& dc, RECT const* dest, RECT const* src, CPalette* palette, DWORD rop);
    BOOL Paint(CDC* dc, RECT const& dest, RECT const* src, CPalette* palette, DWORD rop) {
        return Paint(*dc, &dest, src, palette, rop);
    }
    BOOL Paint(CDC* dc, RECT const& dest, RECT const& src, CPalette* palette, DWORD rop) {
        return Paint(*dc, &dest, &src, palette, rop);
    }

    // Crops an 8-bit DIB to a rectangle inside it (top row first); FALSE and unchanged otherwise.
    BOOL Trim(CRect const& keep);
    BOOL AlterColor(COLORREF from, COLORREF to);
    BOOL Stretch(CDC* dc, SIZE const& size);

private:
    friend BOOL DibPaintToDC(HDC, RECT const*, HDIB, RECT const*, CPalette*);
    friend BOOL DibMakePalette(HDIB, CPalette*);
    friend BOOL DibWriteFile(HDIB, CFile&);

    // Locks the block and checks it; null (and unlocked) for an empty or malformed DIB.
    BYTE* LockChecked(DibLayout& layout) const;
    BOOL PaintDC(HDC dc, RECT const& dest, RECT const* src, CPalette* palette, DWORD rop);
    void Adopt(HGLOBAL block);

    HDIB m_hDib = nullptr;
    BOOL m_bOwned = FALSE;
    BOOL m_bResource = FALSE;
    CPalette m_palette;
};

// Routines on bare handles and locked headers. The header routines trust a DIB that a reader of this file
// has checked; they read 12-byte core headers and 40-, 108- and 124-byte info headers.
BOOL DibPaintToDC(HDC dc, RECT const* dest, HDIB dib, RECT const* src, CPalette* palette);
BOOL DibMakePalette(HDIB dib, CPalette* palette);
LPBYTE DibBitsPointer(const void* header);
DWORD DibPixelWidth(const void* header);
DWORD DibPixelHeight(const void* header); // without the sign of a top-down DIB
WORD DibColorTableBytes(const void* header);
WORD DibColorCount(const void* header);
HGLOBAL DuplicateGlobal(HGLOBAL block);
// Reads a .bmp file from the current position; null for anything but a complete, well-formed bitmap.
HDIB DibReadFile(CFile& file);
// Writes a .bmp file of a DIB with an info header (40, 108 or 124 bytes; not a core header); a
// CFileException passes to the caller.
BOOL DibWriteFile(HDIB dib, CFile& file);
