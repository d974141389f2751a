/*
 * Gives a test a memory DC that draws into a bitmap whose pixels it can read directly. The
 * constructor selects the bitmap into the DC, and it stays selected until the destructor.
 */
#include "tests/graphics/support/RasterTarget.h"

#include "platform/win32/gdi/DeviceContext.h"

#include <stdexcept>

namespace zvr::test {

RasterTarget::RasterTarget(int width, int height) : m_width(width), m_height(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    if (!m_bitmap || !m_dc.CreateCompatibleDC(nullptr))
        throw std::runtime_error("no raster DC");
    m_old = SelectObject(m_dc.m_hDC, m_bitmap);
}

RasterTarget::~RasterTarget() {
    // The bitmap is taken out of the DC first, because a selected bitmap cannot be deleted.
    SelectObject(m_dc.m_hDC, m_old);
    DeleteObject(m_bitmap);
}

int RasterTarget::CountNonWhite() const {
    int n = 0;
    // Rows of 32-bit pixels need no padding, so one index runs over them all; the mask drops the
    // byte that holds no colour.
    for (int i = 0; i < m_width * m_height; i++)
        n += (Pixels()[i] & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

bool RasterTarget::SavePng(const char* path) const {
    return zvr::win32::SaveBitmapAsPng(m_bitmap, path);
}

} // namespace zvr::test
