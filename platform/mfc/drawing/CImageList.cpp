/*
 * Keeps equally sized images as 32-bit pixel arrays and paints them with raster operations. Create
 * fixes the size and flags and empties the list; until it has succeeded, Add refuses. Add cuts a
 * bitmap into cells and appends to m_images and m_masks together, so one index serves both, and
 * Draw combines the pair at that index.
 */
#include "platform/mfc/drawing/CImageList.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

// The negative height makes the rows run from the top down, so row y of a pixel array starts at y
// * cx without flipping.
BITMAPINFO TopDown32(int cx, int cy) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A COLORREF holds red in its low byte, a 32-bit DIB pixel holds blue there, so the two change
// places: RGB(255, 0, 128), which is 0x008000FF, becomes 0x00FF0080.
uint32_t PixelOf(COLORREF c) {
    return static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 |
           GetBValue(c);
}

} // namespace

BOOL CImageList::Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0) {
        return FALSE;
    }
    m_cx = cx;
    m_cy = cy;
    m_flags = flags;
    m_images.clear();
    m_masks.clear();
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
    BITMAP bm{};
    if (m_cx <= 0 || !bitmap || !bitmap->GetBitmap(&bm) || bm.bmWidth < m_cx || bm.bmHeight < m_cy) {
        return -1;
    }
    std::vector<uint32_t> strip(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(m_cy));
    BITMAPINFO info = TopDown32(bm.bmWidth, m_cy);
    const HDC hdc = CreateCompatibleDC(nullptr);
    const int lines =
        GetDIBits(hdc, *bitmap, 0, static_cast<UINT>(m_cy), strip.data(), &info, DIB_RGB_COLORS);
    DeleteDC(hdc);
    if (lines <= 0) {
        return -1;
    }
    const int first = GetImageCount();
    const uint32_t transparent = PixelOf(mask);
    // Only whole cells are taken: a bitmap 40 wide with m_cx 16 gives cells at 0 and 16, and the
    // last 8 columns are dropped.
    for (int left = 0; left + m_cx <= bm.bmWidth; left += m_cx) {
        std::vector<uint32_t> image(static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy));
        std::vector<uint32_t> imageMask(image.size(), 0);
        for (int y = 0; y < m_cy; ++y) {
            for (int x = 0; x < m_cx; ++x) {
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(m_cx) + static_cast<size_t>(x);
                // The top byte is not colour and is masked off, as it would spoil the comparison
                // with transparent.
                uint32_t pixel = strip[static_cast<size_t>(y) * static_cast<size_t>(bm.bmWidth) +
                                       static_cast<size_t>(left + x)] &
                                 kWhite;
                if ((m_flags & ILC_MASK) && pixel == transparent) {
                    imageMask[at] = kWhite;
                    // Black here and white in the mask: Draw's AND then keeps the background and
                    // its OR adds nothing to it.
                    pixel = 0;
                }
                image[at] = pixel;
            }
        }
        m_images.push_back(std::move(image));
        m_masks.push_back(std::move(imageMask));
    }
    return first;
}

int CImageList::GetImageCount() const {
    return static_cast<int>(m_images.size());
}

BOOL CImageList::GetImageInfo(int image, IMAGEINFO* info) const {
    if (image < 0 || image >= GetImageCount() || !info) {
        return FALSE;
    }
    *info = IMAGEINFO{};
    info->rcImage = RECT{image * m_cx, 0, (image + 1) * m_cx, m_cy};
    return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int image, POINT at, UINT style) const {
    if (!dc || image < 0 || image >= GetImageCount()) {
        return FALSE;
    }
    const BITMAPINFO info = TopDown32(m_cx, m_cy);
    const auto blit = [&](const std::vector<uint32_t>& pixels, DWORD rop) {
        return StretchDIBits(dc->m_hDC, at.x, at.y, m_cx, m_cy, 0, 0, m_cx, m_cy, pixels.data(), &info,
                             DIB_RGB_COLORS, rop) != 0;
    };
    const size_t i = static_cast<size_t>(image);
    if ((style & ILD_TRANSPARENT) && (m_flags & ILC_MASK)) {
        // Punch the image's shape out of the background, then paint the image into it.
        return blit(m_masks[i], SRCAND) && blit(m_images[i], SRCPAINT);
    }
    return blit(m_images[i], SRCCOPY);
}
