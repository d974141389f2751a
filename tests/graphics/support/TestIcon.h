// Test helper: the bytes of an .ico file built from a function of its pixels.
#pragma once

#include "platform/win32/Win32.h"

#include <cstdint>
#include <vector>

namespace zvr::test {

// What a pixel function gives for a pixel the icon leaves uncovered.
constexpr std::uint32_t kClearPixel = 0xFFFFFFFF;

// An .ico file holding one picture per size, in the order given. The pixel at (x, y), top row first, is
// colour(size, x, y) as COLORREF, or transparent for kClearPixel. 24-bit pictures say so in their AND
// mask; 32-bit ones in their alpha, with an empty mask.
template <class Colour>
std::vector<BYTE> IcoFile(const std::vector<int>& sizes, Colour colour, int bits = 24) {
    const size_t bytesPerPixel = size_t(bits) / 8;
    std::vector<BYTE> out;
    const auto put16 = [&](size_t v) { out.insert(out.end(), {BYTE(v), BYTE(v >> 8)}); };
    const auto put32 = [&](size_t v) {
        out.insert(out.end(), {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)});
    };
    const auto pictureSize = [&](int n) {
        return 40 + (size_t(n) * bytesPerPixel + 3) / 4 * 4 * size_t(n) +
               (size_t(n) + 31) / 32 * 4 * size_t(n);
    };
    put16(0);
    put16(1);
    put16(sizes.size());
    size_t offset = 6 + 16 * sizes.size();
    for (int n : sizes) {
        out.insert(out.end(), {BYTE(n), BYTE(n), 0, 0});
        put16(1);
        put16(size_t(bits));
        put32(pictureSize(n));
        put32(offset);
        offset += pictureSize(n);
    }
    for (int n : sizes) {
        put32(40);
        put32(size_t(n));
        put32(size_t(2 * n));
        put16(1);
        put16(size_t(bits));
        for (int i = 0; i < 6; ++i) {
            put32(0);
        }
        const size_t colourStride = (size_t(n) * bytesPerPixel + 3) / 4 * 4,
                     maskStride = (size_t(n) + 31) / 32 * 4;
        std::vector<BYTE> colours(colourStride * size_t(n)), mask(maskStride * size_t(n));
        for (int y = 0; y < n; ++y) {
            const size_t row = size_t(n - 1 - y); // bottom row first
            for (int x = 0; x < n; ++x) {
                const std::uint32_t c = colour(n, x, y);
                BYTE* p = &colours[row * colourStride + size_t(x) * bytesPerPixel];
                if (c == kClearPixel && bits == 24) {
                    mask[row * maskStride + size_t(x) / 8] |= BYTE(0x80 >> (x % 8));
                } else if (c != kClearPixel) {
                    p[0] = GetBValue(c);
                    p[1] = GetGValue(c);
                    p[2] = GetRValue(c);
                    if (bits == 32) {
                        p[3] = 255;
                    }
                }
            }
        }
        out.insert(out.end(), colours.begin(), colours.end());
        out.insert(out.end(), mask.begin(), mask.end());
    }
    return out;
}

} // namespace zvr::test
