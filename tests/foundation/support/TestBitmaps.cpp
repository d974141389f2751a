/*
 * Builds complete BMP files in memory from a short specification, and provides a white 32-bit
 * drawing surface. MakeFile writes the file header, the info header, the colour table and then the
 * rows, asking the specification's pixel function for each value. Colours are 0xRRGGBB numbers
 * stored blue first.
 */
#include "tests/foundation/support/TestBitmaps.h"

#include <cstring>

namespace testbmp {

namespace {

template <typename T> void Put(std::vector<BYTE>& out, T value) {
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

} // namespace

std::vector<BYTE> MakeFile(const Spec& s) {
    const bool core = s.headerSize == 12;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, giving 151 / 32 * 4 = 16
    // bytes.
    const size_t stride = (size_t(s.bits) * s.width + 31) / 32 * 4;
    const size_t entry = core ? 3 : 4;
    const size_t offBits = 14 + s.headerSize + s.colors.size() * entry;
    const size_t image = stride * s.height;

    std::vector<BYTE> out;
    Put<WORD>(out, 0x4D42);
    Put<DWORD>(out, DWORD(offBits + image));
    Put<DWORD>(out, 0);
    Put<DWORD>(out, DWORD(offBits));
    Put<DWORD>(out, s.headerSize);
    if (core) {
        Put<WORD>(out, WORD(s.width));
        Put<WORD>(out, WORD(s.height));
        Put<WORD>(out, 1);
        Put<WORD>(out, s.bits);
    } else {
        Put<LONG>(out, s.width);
        Put<LONG>(out, s.topDown ? -s.height : s.height);
        Put<WORD>(out, 1);
        Put<WORD>(out, s.bits);
        Put<DWORD>(out, BI_RGB);
        Put<DWORD>(out, DWORD(image));
        Put<LONG>(out, 2835);
        Put<LONG>(out, 2835);
        // Zero stands for a full table, or none above 8 bits; 5 colours at 4 bits are written as
        // 5.
        Put<DWORD>(out, s.colors.size() == (1u << s.bits) || s.bits > 8 ? 0 : DWORD(s.colors.size()));
        Put<DWORD>(out, 0);
        out.resize(14 + s.headerSize); // the rest of a larger header: masks, colour space, all zero
    }
    for (std::uint32_t c : s.colors) {
        out.push_back(BYTE(c));
        out.push_back(BYTE(c >> 8));
        out.push_back(BYTE(c >> 16));
        if (!core)
            out.push_back(0);
    }
    for (LONG row = 0; row < s.height; ++row) {
        const int y = s.topDown ? row : s.height - 1 - row;
        std::vector<BYTE> line(stride, 0);
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = s.pixel(x, y);
            if (s.bits == 24) {
                line[x * 3] = BYTE(v);
                line[x * 3 + 1] = BYTE(v >> 8);
                line[x * 3 + 2] = BYTE(v >> 16);
            } else {
                const int bit = x * s.bits;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 2 goes to byte 1 with
                // shift 4, x = 3 to the same byte with shift 0. The depth must divide 8, and the
                // value must fit in it.
                const int shift = 8 - s.bits - bit % 8;
                line[bit / 8] |= BYTE(v << shift);
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

Surface::Surface(int width, int height) {
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height puts row 0 at the top.
    info.bmiHeader = {40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_bitmap.Attach(
        reinterpret_cast<HGDIOBJ>(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0)));
    m_old = SelectObject(dc.m_hDC, m_bitmap.m_hObject);
    dc.PatBlt(0, 0, width, height, WHITENESS);
}

Surface::~Surface() {
    // A bitmap cannot be deleted while selected, so the old one goes back before the members are
    // destroyed.
    SelectObject(dc.m_hDC, m_old);
}

} // namespace testbmp
