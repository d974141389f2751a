/*
 * Turns the bytes of a device-independent bitmap into a checked DibFormat and then uses that
 * format to convert single rows to and from 0x00RRGGBB pixels. Parsing goes from the raw header
 * fields through limits on planes, depth, size and compression to the stride, masks and colour
 * table, and it yields nothing at the first check that fails. The row functions check neither the
 * row number nor the buffers, so they rely on a format that passed parsing and on bits that hold
 * its imageSize. No state is kept between calls; what a conversion needs travels in the DibFormat.
 */
#include "platform/win32/gdi/Dib.h"

#include <bit>
#include <climits>

namespace zvr::win32 {

namespace {

// Large enough for any picture a report holds, small enough that a forged header cannot make us
// allocate gigabytes.
constexpr std::uint64_t kMaxPixels = 1ull << 28;
// Limits each side to 262144. The area limit applies as well, so a picture that wide may have at
// most 1024 rows, and at 32 bits a pixel the image stays within 1 GiB.
constexpr LONG kMaxSide = 1 << 18;

std::uint32_t Rgb(BYTE r, BYTE g, BYTE b) {
    return static_cast<std::uint32_t>(r) << 16 | g << 8 | b;
}

// Extracts the bits under the mask and stretches them to 0..255, so that a full channel gives
// exactly 255. With mask 0x7C00 the shift is 10 and the maximum 31: a stored 31 becomes 255 and a
// stored 16 becomes 131.
BYTE Channel(DWORD value, DWORD mask) {
    // A header's own masks can be zero. Then countr_zero gives 32, which is no valid shift for a
    // DWORD, and the maximum would be a zero divisor.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask >> shift);
    const std::uint64_t v = (value & mask) >> shift;
    const std::uint64_t max = (bits >= 32) ? 0xFFFFFFFFull : ((1ull << bits) - 1);
    return static_cast<BYTE>(v * 255 / max);
}

// The inverse of Channel: the top bits of an 8-bit channel, placed under the mask.
DWORD Pack(BYTE channel, DWORD mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask >> shift);
    const std::uint64_t max = (bits >= 32) ? 0xFFFFFFFFull : ((1ull << bits) - 1);
    // Up to 8 bits the low bits are dropped: 255 under a 5-bit mask is 255 >> 3 = 31. Wider masks
    // scale up instead, in 64 bits because channel * max can exceed 32.
    const std::uint64_t v = bits <= 8 ? channel >> (8 - bits) : channel * max / 255;
    return static_cast<DWORD>(v << shift) & mask;
}

DWORD PackRgb(const DibFormat& f, BYTE r, BYTE g, BYTE b) {
    return Pack(r, f.masks[0]) | Pack(g, f.masks[1]) | Pack(b, f.masks[2]);
}

// Appends `count` colours to f.colors. The table's bounds are not checked here: Parse compares
// `available` with InfoSize() first.
bool ReadColorTable(DibFormat& f, const BYTE* table, size_t count, size_t entrySize, UINT usage,
                    const std::vector<PALETTEENTRY>* palette) {
    f.colors.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const BYTE* e = table + i * entrySize;
        if (usage == DIB_PAL_COLORS) {
            const WORD index = ReadLe16(e);
            if (palette && index < palette->size()) {
                const PALETTEENTRY& pe = (*palette)[index];
                f.colors.push_back(Rgb(pe.peRed, pe.peGreen, pe.peBlue));
            } else {
                // An index outside the palette, or no palette at all, still adds an entry (black),
                // so that later entries keep the positions the pixels refer to.
                f.colors.push_back(0);
            }
        } else {
            // Entries are stored blue, green, red. The fourth byte of a 4-byte entry is skipped
            // through entrySize, so core tables with 3-byte entries read the same way.
            f.colors.push_back(Rgb(e[2], e[1], e[0]));
        }
    }
    return true;
}

// Linear search by squared RGB distance. On a tie the lower index wins, and an empty table gives
// 0. The largest distance, 3 * 255 * 255 = 195075, fits a long.
int NearestIndex(const std::vector<std::uint32_t>& colors, std::uint32_t c) {
    int best = 0;
    long bestDistance = LONG_MAX;
    for (size_t i = 0; i < colors.size(); ++i) {
        const long dr = long(colors[i] >> 16 & 0xFF) - long(c >> 16 & 0xFF);
        const long dg = long(colors[i] >> 8 & 0xFF) - long(c >> 8 & 0xFF);
        const long db = long(colors[i] & 0xFF) - long(c & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0) {
                break;
            }
        }
    }
    return best;
}

} // namespace

namespace {

// With `tables`, the bit-field masks and colour table after the header are read and must lie within
// `available`; without, only the header is, and the format keeps its default masks and no colours.
std::optional<DibFormat> Parse(const void* info, size_t available, UINT usage,
                               const std::vector<PALETTEENTRY>* palette, bool tables) {
    const auto* p = static_cast<const BYTE*>(info);
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) {
        return std::nullopt;
    }
    const std::optional<DibHeader> header = ReadDibHeader(p, available);
    if (!header) {
        return std::nullopt;
    }
    DibFormat f;
    f.headerSize = header->size;
    f.width = header->width;
    f.height = header->height;
    f.topDown = header->topDown;
    f.bitCount = header->bitCount;
    f.compression = header->compression;
    const WORD planes = header->planes;
    const DWORD clrUsed = header->clrUsed;
    size_t entrySize = header->core ? 3 : 4;
    if (usage == DIB_PAL_COLORS) {
        entrySize = 2;
    }
    const WORD bc = f.bitCount;
    if (planes != 1 || !(bc == 1 || bc == 4 || bc == 8 || bc == 16 || bc == 24 || bc == 32)) {
        return std::nullopt;
    }
    // Must come before the stride and image size are computed: it keeps those products small and
    // rules out the negative width that ReadDibHeader lets through.
    if (f.width <= 0 || f.height <= 0 || f.width > kMaxSide || f.height > kMaxSide ||
        std::uint64_t(f.width) * std::uint64_t(f.height) > kMaxPixels) {
        return std::nullopt;
    }
    const bool bitFields = f.compression == BI_BITFIELDS;
    if (!(f.compression == BI_RGB || (bitFields && (bc == 16 || bc == 32)))) {
        return std::nullopt;
    }
    // Rounds the row's bits up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 +
    // 31) / 32 = 8 units, so 32 bytes.
    f.stride = ((std::uint64_t(f.width) * bc + 31) / 32) * 4;
    f.imageSize = f.stride * f.height;

    size_t colorCount = clrUsed;
    if (bc <= 8) {
        const size_t max = size_t(1) << bc;
        // A count of zero stands for the full table, for example 256 entries at 8 bits.
        if (colorCount == 0) {
            colorCount = max;
        }
        if (colorCount > max) {
            return std::nullopt;
        }
    } else if (colorCount > 256) {
        return std::nullopt;
    }
    const size_t maskBytes = bitFields && f.headerSize == 40 ? 12 : 0; // masks after a 40-byte header
    if (bc == 16) {
        f.masks[0] = 0x7C00, f.masks[1] = 0x03E0, f.masks[2] = 0x001F;
    } else if (bc == 32) {
        f.masks[0] = 0xFF0000, f.masks[1] = 0x00FF00, f.masks[2] = 0x0000FF;
    }
    if (bitFields && tables) {
        // One offset serves both layouts: after a 40-byte header the masks follow at byte 40, and
        // in the 108 and 124-byte headers they are fields at that same offset. Only the first case
        // adds 12 bytes to the table size.
        const BYTE* m = p + 40;
        if (available < f.headerSize + maskBytes) {
            return std::nullopt;
        }
        for (int i = 0; i < 3; ++i) {
            f.masks[i] = ReadLe32(m + 4 * i);
        }
    }
    f.colorTableBytes = maskBytes + colorCount * entrySize;
    if (!tables) {
        return f;
    }
    if (available < f.InfoSize()) {
        return std::nullopt;
    }
    if (bc <= 8) {
        ReadColorTable(f, p + f.headerSize + maskBytes, colorCount, entrySize, usage, palette);
    }
    return f;
}

} // namespace

// The size field comes first and selects the layout, so four bytes are needed before anything
// else, and then the whole header.
std::optional<DibHeader> ReadDibHeader(const BYTE* p, size_t available) {
    if (!p || available < 4) {
        return std::nullopt;
    }
    DibHeader h;
    h.size = ReadLe32(p);
    h.core = h.size == 12;
    if ((!h.core && h.size != 40 && h.size != 108 && h.size != 124) || available < h.size) {
        return std::nullopt;
    }
    // Core dimensions are unsigned 16-bit numbers, so such a DIB is never top-down; compression
    // and clrUsed keep their defaults, BI_RGB and 0.
    if (h.core) {
        h.width = ReadLe16(p + 4);
        h.height = ReadLe16(p + 6);
        h.planes = ReadLe16(p + 8);
        h.bitCount = ReadLe16(p + 10);
        return h;
    }
    h.width = static_cast<LONG>(ReadLe32(p + 4));
    const auto height = static_cast<LONG>(ReadLe32(p + 8));
    // Negating this value would overflow a LONG.
    if (height == INT32_MIN) {
        return std::nullopt;
    }
    h.topDown = height < 0;
    h.height = h.topDown ? -height : height;
    h.planes = ReadLe16(p + 12);
    h.bitCount = ReadLe16(p + 14);
    h.compression = ReadLe32(p + 16);
    h.sizeImage = ReadLe32(p + 20);
    h.clrUsed = ReadLe32(p + 32);
    return h;
}

std::optional<DibFormat> ParseDib(const void* info, size_t available, UINT usage,
                                  const std::vector<PALETTEENTRY>* palette) {
    return Parse(info, available, usage, palette, true);
}

std::optional<DibFormat> ParseDibHeader(const void* header, size_t available) {
    return Parse(header, available, DIB_RGB_COLORS, nullptr, false);
}

std::optional<DibFormat> ParsePackedDib(std::span<const BYTE> packed) {
    auto format = ParseDib(packed.data(), packed.size());
    // The subtraction cannot wrap, since ParseDib succeeds only when InfoSize() fits in the given
    // size.
    if (!format || packed.size() - format->InfoSize() < format->imageSize) {
        return std::nullopt;
    }
    return format;
}

// Bottom-up images store the last row first: with a height of 3, row 0 of the picture is stored
// row 2. `y` must lie in 0..height - 1.
const BYTE* DibRow(const DibFormat& f, const BYTE* bits, LONG y) {
    const size_t stored = f.topDown ? size_t(y) : size_t(f.height - 1 - y);
    return bits + stored * f.stride;
}

BYTE* DibRow(const DibFormat& f, BYTE* bits, LONG y) {
    return const_cast<BYTE*>(DibRow(f, static_cast<const BYTE*>(bits), y));
}

// Writes f.width pixels to `out`. A pixel index beyond a short colour table decodes as black
// instead of reading past the table.
void DecodeDibRow(const DibFormat& f, const BYTE* row, std::uint32_t* out) {
    const auto indexed = [&](unsigned index) { return index < f.colors.size() ? f.colors[index] : 0u; };
    for (LONG x = 0; x < f.width; ++x) {
        switch (f.bitCount) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5. At 4
        // bits the even pixel likewise takes the high half of the byte.
        case 1: out[x] = indexed(row[x >> 3] >> (7 - (x & 7)) & 1); break;
        case 4: out[x] = indexed((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4)); break;
        case 8: out[x] = indexed(row[x]); break;
        case 16: {
            const DWORD v = ReadLe16(row + 2 * x);
            out[x] = Rgb(Channel(v, f.masks[0]), Channel(v, f.masks[1]), Channel(v, f.masks[2]));
            break;
        }
        case 24: out[x] = Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: {
            const DWORD v = ReadLe32(row + 4 * x);
            out[x] = Rgb(Channel(v, f.masks[0]), Channel(v, f.masks[1]), Channel(v, f.masks[2]));
            break;
        }
        }
    }
}

// The reverse of DecodeDibRow; indexed formats take the nearest table colour. Runs of one colour
// are searched for once, because the last colour and its index are remembered.
void EncodeDibRow(const DibFormat& f, const std::uint32_t* in, BYTE* row) {
    // Pixels are masked to 24 bits before the lookup, so this start value matches none of them and
    // the first pixel is always searched for.
    std::uint32_t lastColor = 0xFFFFFFFF;
    int lastIndex = 0;
    const auto index = [&](std::uint32_t c) {
        if (c != lastColor) {
            lastColor = c;
            lastIndex = NearestIndex(f.colors, c);
        }
        return lastIndex;
    };
    // The 1 and 4-bit cases OR their pixels into shared bytes and need them to start at zero.
    std::fill(row, row + f.stride, BYTE{0}); // padding included: no stale bytes leave the process
    for (LONG x = 0; x < f.width; ++x) {
        const std::uint32_t c = in[x] & 0xFFFFFF;
        const BYTE r = c >> 16, g = c >> 8 & 0xFF, b = c & 0xFF;
        switch (f.bitCount) {
        case 1: row[x >> 3] |= static_cast<BYTE>(index(c) << (7 - (x & 7))); break;
        case 4: row[x >> 1] |= static_cast<BYTE>((x & 1) ? index(c) : index(c) << 4); break;
        case 8: row[x] = static_cast<BYTE>(index(c)); break;
        case 16: {
            const DWORD v = PackRgb(f, r, g, b);
            row[2 * x] = v & 0xFF;
            row[2 * x + 1] = v >> 8 & 0xFF;
            break;
        }
        case 24: row[3 * x] = b, row[3 * x + 1] = g, row[3 * x + 2] = r; break;
        default: {
            const DWORD v = PackRgb(f, r, g, b);
            for (int i = 0; i < 4; ++i) {
                row[4 * x + i] = v >> (8 * i) & 0xFF;
            }
            break;
        }
        }
    }
}

// Gives 2 entries for 1 bit, 16 for 4 bits, 256 for 8 bits and an empty table for other depths.
std::vector<RGBQUAD> DefaultColorTable(WORD bitCount) {
    static const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    std::vector<RGBQUAD> table;
    const auto add = [&](BYTE r, BYTE g, BYTE b) { table.push_back(RGBQUAD{b, g, r, 0}); };
    if (bitCount == 1) {
        add(0, 0, 0);
        add(255, 255, 255);
    } else if (bitCount == 4 || bitCount == 8) {
        for (const auto& c : vga) {
            add(c[0], c[1], c[2]);
        }
    }
    if (bitCount == 8) {
        // A cube of six levels per channel in steps of 51 (0 to 255) adds 216 colours to the first
        // 16, making 232.
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 6; ++g) {
                for (int b = 0; b < 6; ++b) {
                    add(BYTE(r * 51), BYTE(g * 51), BYTE(b * 51));
                }
            }
        }
        // The 24 places left take greys from 10 (255 / 25) to 244 (24 * 255 / 25). Black and white
        // are left out, as the table already has them.
        for (int i = 1; table.size() < 256; ++i) {
            const BYTE level = static_cast<BYTE>(i * 255 / 25);
            add(level, level, level);
        }
    }
    return table;
}

} // namespace zvr::win32
