// Bitmap files and drawing surfaces for the foundation tests.
#pragma once

#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/win32/gdi/Gdi.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace testbmp {

struct Spec {
    LONG width = 1;
    LONG height = 1;
    WORD bits = 24;
    DWORD headerSize = 40; // 12, 40, 108 or 124
    bool topDown = false;
    // Colour table as 0xRRGGBB; empty for none.
    std::vector<std::uint32_t> colors;
    // A pixel's colour index, or its 0xRRGGBB at 24 bits; y counted from the top.
    std::function<std::uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
};

// A complete .bmp file: file header, header, colour table and padded rows, the image size filled in.
std::vector<BYTE> MakeFile(const Spec& spec);

// A memory DC holding a white 32-bit surface; pixels read back as COLORREF.
class Surface {
public:
    Surface(int width, int height);
    ~Surface();
    CDC dc;
    COLORREF Pixel(int x, int y) { return dc.GetPixel(x, y); }

private:
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
};

} // namespace testbmp
