// Test helper of the plot graphics: a memory DC drawing into a 32-bit top-down DIB whose pixels
// the test reads back.
#pragma once

#include "platform/mfc/drawing/CDC.h"

#include <cstdint>

namespace zvr::test {

class RasterTarget {
public:
    RasterTarget(int width, int height);
    ~RasterTarget();
    RasterTarget(const RasterTarget&) = delete;
    RasterTarget& operator=(const RasterTarget&) = delete;

    CDC& dc() { return m_dc; }
    const uint32_t* Pixels() const { return static_cast<const uint32_t*>(m_bits); }
    uint32_t* Pixels() { return static_cast<uint32_t*>(m_bits); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Pixels whose colour is not white.
    int CountNonWhite() const;
    bool SavePng(const char* path) const;

private:
    int m_width, m_height;
    void* m_bits = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    CDC m_dc;
};

} // namespace zvr::test
