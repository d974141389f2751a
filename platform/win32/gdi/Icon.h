// Icons and cursors: pictures with a transparency mask, read from the bytes of an .ico file and drawn through
// a device context as a mask (ANDed) and an image (XORed), so they reach every back end that draws bitmaps.
#pragma once

#include "platform/win32/gdi/Gdi.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_DEFAULTSIZE 0x0008

namespace zvr::win32 {

// One picture of an icon, top row first, as 32-bit pixels ready for StretchDIBits: the mask is white where
// the icon is transparent and black where it covers; the image is the colour where it covers, black
// elsewhere.
struct IconImage {
    LONG width = 0;
    LONG height = 0;
    std::vector<std::uint32_t> mask;
    std::vector<std::uint32_t> image;
};

// The 32 by 32 picture of an .ico file, or its first when it has none of that size. Pictures of 1, 4, 8,
// 24 or 32 bits with their AND mask are read; a 32-bit picture whose alpha is used takes its transparency
// from the alpha (less than half is transparent). Malformed, truncated or compressed files give nothing.
std::optional<IconImage> ParseIco(std::span<const BYTE> file);

// A cursor's picture and its hot spot (inside the picture), from the bytes of a .cur file: read as an .ico
// file's picture is.
struct CursorImage {
    IconImage picture;
    POINT hotSpot;
};
std::optional<CursorImage> ParseCur(std::span<const BYTE> file);
// A new cursor handle owning the picture, which lives as long as the program; null when the bytes are
// refused.
HCURSOR CreateCursorFromCur(std::span<const BYTE> file);
// The picture of a cursor made by CreateCursorFromCur; null for any other handle (the stock cursors too).
const CursorImage* FindCursor(HCURSOR cursor);

// A new icon handle owning the picture; null when the bytes are refused.
HICON CreateIconFromIco(std::span<const BYTE> file);

} // namespace zvr::win32

// Draws the icon with its top-left corner at (x, y), stretched to cx by cy (0: its own size). Frame steps
// and flicker-free brushes are not supported: step and brush must be 0.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH brush, UINT flags);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// Frees an icon made by LoadIcon or CreateIconFromIco; FALSE for any other handle.
BOOL DestroyIcon(HICON icon);
