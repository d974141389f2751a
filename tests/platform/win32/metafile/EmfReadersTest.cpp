// Enhanced metafiles as other readers take them: pattern blits under the null pen, and pens
// thinner than a device pixel as hairlines.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

DWORD u32(const std::vector<BYTE>& b, size_t at) {
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}

struct Rec {
    DWORD type;
    std::vector<BYTE> bytes;
    LONG i32(size_t at) const { return static_cast<LONG>(u32(bytes, at)); }
};

// The records of a closed metafile, the header and EOF left out.
std::vector<Rec> recordsOf(HDC dc) {
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<BYTE> file(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(file.size()), file.data());
    DeleteEnhMetaFile(emf);
    std::vector<Rec> out;
    for (size_t at = 0; at + 8 <= file.size(); at += u32(file, at + 4)) {
        const DWORD type = u32(file, at);
        if (type != EMR_HEADER && type != EMR_EOF)
            out.push_back(
                {type, std::vector<BYTE>(file.begin() + at, file.begin() + at + u32(file, at + 4))});
    }
    return out;
}

std::vector<DWORD> kindsOf(const std::vector<Rec>& records) {
    std::vector<DWORD> kinds;
    for (const Rec& r : records)
        kinds.push_back(r.type);
    return kinds;
}

// A metafile in pixels of the screen it is made for: logical units are device units.
HDC pixelMetafile() {
    return CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
}

} // namespace

// Blits of a pattern go under the null pen, one selection for a row of them; the DC's pen comes
// back before anything drawn with it and before a save, and a pen selected meanwhile replaces it.
TEST(EmfReadersTest, PatternBlitsGoUnderTheNullPen) {
    HDC dc = pixelMetafile();
    HPEN red = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(red));
    PatBlt(dc, 0, 0, 10, 10, PATCOPY);
    PatBlt(dc, 20, 0, 10, 10, PATCOPY);
    Rectangle(dc, 0, 20, 10, 30);
    PatBlt(dc, 40, 0, 10, 10, PATCOPY);
    SaveDC(dc);
    PatBlt(dc, 60, 0, 10, 10, PATCOPY);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    LineTo(dc, 5, 5);
    const std::vector<Rec> records = recordsOf(dc);
    DeleteObject(reinterpret_cast<HGDIOBJ>(red));
    const DWORD nullPen = ENHMETA_STOCK_OBJECT | NULL_PEN;
    std::vector<std::pair<DWORD, DWORD>> seen; // kind, and the object of a selection
    for (const Rec& r : records)
        seen.emplace_back(r.type, r.type == EMR_SELECTOBJECT ? DWORD(r.i32(8)) : 0);
    const std::vector<std::pair<DWORD, DWORD>> expected{{EMR_CREATEPEN, 0},
                                                        {EMR_SELECTOBJECT, 1},
                                                        {EMR_SELECTOBJECT, nullPen},
                                                        {EMR_BITBLT, 0},
                                                        {EMR_BITBLT, 0},
                                                        {EMR_SELECTOBJECT, 1},
                                                        {EMR_RECTANGLE, 0},
                                                        {EMR_SELECTOBJECT, nullPen},
                                                        {EMR_BITBLT, 0},
                                                        {EMR_SELECTOBJECT, 1},
                                                        {EMR_SAVEDC, 0},
                                                        {EMR_SELECTOBJECT, nullPen},
                                                        {EMR_BITBLT, 0},
                                                        {EMR_SELECTOBJECT, ENHMETA_STOCK_OBJECT | BLACK_PEN},
                                                        {EMR_LINETO, 0}};
    EXPECT_EQ(seen, expected);
}

// On a page of thousandths of an inch recorded for a 96 dpi screen, a pen 1 or 10 units wide is
// less than a pixel: it goes out as a hairline, which readers draw, and not as a line they leave
// out; 11 units are more than a pixel.
TEST(EmfReadersTest, PensThinnerThanAPixelAreHairlines) {
    for (const int width : {1, 10, 11}) {
        SCOPED_TRACE(width);
        RECT frame{0, 0, 2540, 2540};
        HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
        SetMapMode(dc, MM_HIENGLISH);
        HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
        LineTo(dc, 500, -500);
        const std::vector<Rec> records = recordsOf(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
        const std::vector<DWORD> kinds = kindsOf(records);
        const bool hairline = width * 96 / 1000.0 < 1;
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), DWORD(EMR_EXTCREATEPEN)), hairline ? 1 : 0);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), DWORD(EMR_CREATEPEN)), hairline ? 0 : 1);
    }
}
