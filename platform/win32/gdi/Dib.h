// Device-independent bitmaps: reading and checking a header, and converting rows between the DIB's
// format and 0x00RRGGBB pixels. Headers are 12 (core), 40, 108 or 124 bytes; pixels are 1, 4, 8, 16, 24 or
// 32 bits; compressed DIBs other than bit fields are refused.
#pragma once

#include "platform/win32/gdi/Gdi.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zvr::win32 {

struct DibFormat {
    LONG width = 0;
    LONG height = 0; // always positive
    bool topDown = false;
    WORD bitCount = 0;
    DWORD compression = BI_RGB;
    size_t headerSize = 0;
    size_t colorTableBytes = 0;        // including bit-field masks after a 40-byte header
    size_t stride = 0;                 // bytes per row, padded to 4
    size_t imageSize = 0;              // stride * height
    std::vector<std::uint32_t> colors; // the colour table as 0x00RRGGBB
    DWORD masks[3] = {0, 0, 0};        // red, green, blue for 16 and 32 bits

    size_t InfoSize() const { return headerSize + colorTableBytes; }
};

// The fields of a DIB header as stored: a 12-byte core header or a 40, 108 or 124-byte info header. The
// height has no sign: topDown says which way the rows run.
struct DibHeader {
    DWORD size = 0;
    bool core = false;
    LONG width = 0;
    LONG height = 0;
    bool topDown = false;
    WORD planes = 0;
    WORD bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    DWORD clrUsed = 0;
};

// The header at `p`, which must lie within `available` bytes; nothing for another header size or a height
// that has no positive counterpart. The values are not checked further.
std::optional<DibHeader> ReadDibHeader(const BYTE* p, size_t available);

// Reads and checks a header and its colour table. `available` is the number of bytes that may be read
// from `info` (header and colour table; a packed DIB's whole size also covers its bits). DIB_PAL_COLORS
// tables are indexes into `palette`. Returns nothing for a header that is malformed or too large.
std::optional<DibFormat> ParseDib(const void* info, size_t available, UINT usage = DIB_RGB_COLORS,
                                  const std::vector<PALETTEENTRY>* palette = nullptr);

// The header alone, as CreateDIBitmap describes the bitmap it makes: nothing after it is read, so the
// format has no colours and the default bit-field masks.
std::optional<DibFormat> ParseDibHeader(const void* header, size_t available);

// A packed DIB (header, colour table, bits) whose bits must all lie inside `packed`.
std::optional<DibFormat> ParsePackedDib(std::span<const BYTE> packed);

// Row y counted from the top of the picture.
const BYTE* DibRow(const DibFormat& format, const BYTE* bits, LONG y);
BYTE* DibRow(const DibFormat& format, BYTE* bits, LONG y);

void DecodeDibRow(const DibFormat& format, const BYTE* row, std::uint32_t* out);
void EncodeDibRow(const DibFormat& format, const std::uint32_t* in, BYTE* row);

// Little-endian numbers as the file formats of pictures store them.
inline DWORD ReadLe32(const BYTE* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24;
}
inline WORD ReadLe16(const BYTE* p) {
    return static_cast<WORD>(p[0] | p[1] << 8);
}

// The colour table GetDIBits gives formats of 8 bits or fewer.
std::vector<RGBQUAD> DefaultColorTable(WORD bitCount);

} // namespace zvr::win32
