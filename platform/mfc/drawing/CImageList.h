// CImageList: a list of small images of one size, each with an optional transparent colour,
// drawn by index. The images are kept as 32-bit pixels, so a list outlives the bitmaps it
// was filled from.
#pragma once

#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CRect.h"

#include <cstdint>
#include <vector>

class CBitmap;
class CDC;

#define ILC_MASK 0x0001
#define ILC_COLOR32 0x0020
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001

struct IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
};

class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Images of cx by cy pixels; the counts are hints only.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Cuts the bitmap into images from the left; pixels of colour `mask` are transparent
    // (with ILC_MASK). The index of the first image added, or -1.
    int Add(CBitmap* bitmap, COLORREF mask);
    int GetImageCount() const;
    // The image's place in the list's strip; FALSE for an index out of range.
    BOOL GetImageInfo(int image, IMAGEINFO* info) const;
    // Draws the image at its natural size with its top-left at `at`; ILD_TRANSPARENT leaves
    // the transparent pixels untouched.
    BOOL Draw(CDC* dc, int image, POINT at, UINT style) const;
    CSize ImageSize() const { return CSize(m_cx, m_cy); }

private:
    int m_cx = 0, m_cy = 0;
    UINT m_flags = 0;
    std::vector<std::vector<uint32_t>> m_images; // BGRA, top row first
    std::vector<std::vector<uint32_t>> m_masks;  // white where transparent, else black
};
