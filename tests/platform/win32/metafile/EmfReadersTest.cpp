// Enhanced metafiles as other readers take them: runs of connected lines as one polyline, pattern
// blits under the null pen, pens thinner than a device pixel as hairlines, and bottom-aligned texts
// written on their baseline.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

DWORD ReadU32(const std::vector<BYTE>& b, size_t at) {
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}

struct PlayedRec {
    DWORD type;
    std::vector<BYTE> bytes;
    LONG i32(size_t at) const { return static_cast<LONG>(ReadU32(bytes, at)); }
    short i16(size_t at) const { return static_cast<short>(bytes[at] | bytes[at + 1] << 8); }
    // The points of EMR_POLYLINE16.
    std::vector<POINT> Points16() const {
        std::vector<POINT> points;
        for (LONG i = 0; i < i32(24); ++i)
            points.push_back({i16(28 + 4 * i), i16(30 + 4 * i)});
        return points;
    }
};

// The records of a closed metafile, the header and EOF left out.
std::vector<PlayedRec> recordsOf(HDC dc) {
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<BYTE> file(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(file.size()), file.data());
    DeleteEnhMetaFile(emf);
    std::vector<PlayedRec> out;
    for (size_t at = 0; at + 8 <= file.size(); at += ReadU32(file, at + 4)) {
        const DWORD type = ReadU32(file, at);
        if (type != EMR_HEADER && type != EMR_EOF)
            out.push_back(
                {type, std::vector<BYTE>(file.begin() + at, file.begin() + at + ReadU32(file, at + 4))});
    }
    return out;
}

std::vector<DWORD> kindsOf(const std::vector<PlayedRec>& records) {
    std::vector<DWORD> kinds;
    for (const PlayedRec& r : records)
        kinds.push_back(r.type);
    return kinds;
}

// A metafile in pixels of the screen it is made for: logical units are device units.
HDC pixelMetafile() {
    return CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
}

} // namespace

static bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}

// A frame drawn line by line is one polyline, under the DC's pen selected for it, as some readers
// start without a pen; a line that starts elsewhere begins the next; a dashed pen keeps its lines,
// as its dashes start again with each.
TEST(EmfReadersTest, ConnectedLinesGoOutAsOnePolyline) {
    HDC dc = pixelMetafile();
    MoveToEx(dc, 10, 10, nullptr);
    for (const POINT p : {POINT{90, 10}, POINT{90, 60}, POINT{10, 60}, POINT{10, 10}})
        LineTo(dc, p.x, p.y);
    MoveToEx(dc, 20, 30, nullptr);
    LineTo(dc, 80, 30);
    HPEN dashed = CreatePen(PS_DASH, 0, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(dashed));
    MoveToEx(dc, 20, 40, nullptr);
    LineTo(dc, 50, 40);
    LineTo(dc, 80, 40);
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(dashed));
    const std::vector<PlayedRec> records = recordsOf(dc);
    ASSERT_EQ(kindsOf(records),
              (std::vector<DWORD>{EMR_SELECTOBJECT, EMR_POLYLINE16, EMR_POLYLINE16, EMR_EXTCREATEPEN,
                                  EMR_SELECTOBJECT, EMR_MOVETOEX, EMR_LINETO, EMR_LINETO}));
    EXPECT_EQ(records[1].Points16(), (std::vector<POINT>{{10, 10}, {90, 10}, {90, 60}, {10, 60}, {10, 10}}));
    EXPECT_EQ(records[2].Points16(), (std::vector<POINT>{{20, 30}, {80, 30}}));
    // The polyline's bounds hold all its lines.
    EXPECT_EQ(
        (std::vector<LONG>{records[1].i32(8), records[1].i32(12), records[1].i32(16), records[1].i32(20)}),
        (std::vector<LONG>{10, 10, 90, 60}));
}

// A pen is selected in the reader only for what is drawn with it: lines drawn each under a pen
// selected for it and put back after stay one polyline, and after a restore the reader holds the
// saved pen as the DC does.
TEST(EmfReadersTest, APenPutBackBetweenLinesKeepsThemConnected) {
    HDC dc = pixelMetafile();
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    MoveToEx(dc, 10, 10, nullptr);
    for (const LONG x : {20, 30, 40}) {
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(red));
        LineTo(dc, x, 10);
        SelectObject(dc, old);
    }
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(red));
    SaveDC(dc);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(blue));
    LineTo(dc, 40, 20);
    RestoreDC(dc, -1);
    LineTo(dc, 40, 30);
    const std::vector<PlayedRec> records = recordsOf(dc);
    for (HPEN pen : {red, blue})
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    std::vector<std::pair<DWORD, DWORD>> seen; // kind, and the object of a selection
    for (const PlayedRec& r : records)
        seen.emplace_back(r.type, r.type == EMR_SELECTOBJECT ? DWORD(r.i32(8)) : 0);
    const std::vector<std::pair<DWORD, DWORD>> expected{
        {EMR_CREATEPEN, 0},  {EMR_SELECTOBJECT, 1}, {EMR_POLYLINE16, 0},
        {EMR_SAVEDC, 0},     {EMR_CREATEPEN, 0},    {EMR_SELECTOBJECT, 2},
        {EMR_POLYLINE16, 0}, {EMR_RESTOREDC, 0},    {EMR_POLYLINE16, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(records[2].Points16(), (std::vector<POINT>{{10, 10}, {20, 10}, {30, 10}, {40, 10}}));
}

// A text that starts at the current position finds it in the reader: a move skipped for the lines
// is written before it.
TEST(EmfReadersTest, ATextAtTheCurrentPositionFindsItWritten) {
    HDC dc = pixelMetafile();
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 40, 10);
    MoveToEx(dc, 5, 50, nullptr);
    SetTextAlign(dc, TA_UPDATECP);
    TextOut(dc, 0, 0, "x", 1);
    const std::vector<PlayedRec> records = recordsOf(dc);
    const std::vector<DWORD> kinds = kindsOf(records);
    ASSERT_EQ(std::count(kinds.begin(), kinds.end(), DWORD(EMR_MOVETOEX)), 1);
    const auto move = std::find(kinds.begin(), kinds.end(), DWORD(EMR_MOVETOEX));
    EXPECT_EQ(*(move + 1), DWORD(EMR_EXTTEXTOUTW));
    const PlayedRec& moved = records[static_cast<size_t>(move - kinds.begin())];
    EXPECT_EQ(POINT({moved.i32(8), moved.i32(12)}), POINT({5, 50}));
}

// Blits of a pattern go under the null pen, one selection for a row of them, a save between them
// keeping it; the DC's pen comes in before anything drawn with it, and a pen selected meanwhile
// replaces it.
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
    const std::vector<PlayedRec> records = recordsOf(dc);
    DeleteObject(reinterpret_cast<HGDIOBJ>(red));
    const DWORD nullPen = ENHMETA_STOCK_OBJECT | NULL_PEN;
    std::vector<std::pair<DWORD, DWORD>> seen; // kind, and the object of a selection
    for (const PlayedRec& r : records)
        seen.emplace_back(r.type, r.type == EMR_SELECTOBJECT ? DWORD(r.i32(8)) : 0);
    const std::vector<std::pair<DWORD, DWORD>> expected{{EMR_CREATEPEN, 0},
                                                        {EMR_SELECTOBJECT, nullPen},
                                                        {EMR_BITBLT, 0},
                                                        {EMR_BITBLT, 0},
                                                        {EMR_SELECTOBJECT, 1},
                                                        {EMR_RECTANGLE, 0},
                                                        {EMR_SELECTOBJECT, nullPen},
                                                        {EMR_BITBLT, 0},
                                                        {EMR_SAVEDC, 0},
                                                        {EMR_BITBLT, 0},
                                                        {EMR_SELECTOBJECT, ENHMETA_STOCK_OBJECT | BLACK_PEN},
                                                        {EMR_POLYLINE16, 0}};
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
        const std::vector<PlayedRec> records = recordsOf(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
        const std::vector<DWORD> kinds = kindsOf(records);
        const bool hairline = width * 96 / 1000.0 < 1;
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), DWORD(EMR_EXTCREATEPEN)), hairline ? 1 : 0);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), DWORD(EMR_CREATEPEN)), hairline ? 0 : 1);
    }
}

// A text placed by its bottom is written on its baseline, the font's descent above, whichever way
// the text runs: readers that guess the descent would set it too high.
TEST(EmfReadersTest, BottomAlignedTextsAreWrittenOnTheirBaseline) {
    struct Case {
        int escapement;
        POINT shift; // from the bottom to the baseline, in units of the descent
    };
    for (const Case& c : {Case{0, {0, -1}}, Case{900, {-1, 0}}}) {
        SCOPED_TRACE(c.escapement);
        HDC dc = pixelMetafile();
        LOGFONT lf{};
        lf.lfHeight = -40;
        lf.lfEscapement = c.escapement;
        std::strcpy(lf.lfFaceName, "Liberation Sans");
        HFONT font = CreateFontIndirect(&lf);
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ASSERT_GT(tm.tmDescent, 0);
        SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
        TextOut(dc, 200, 300, "Ret. time", 9);
        SetTextAlign(dc, TA_TOP);
        TextOut(dc, 200, 300, "top", 3);
        const std::vector<PlayedRec> records = recordsOf(dc);
        DeleteObject(reinterpret_cast<HGDIOBJ>(font));
        std::vector<DWORD> aligns;
        std::vector<POINT> origins;
        for (const PlayedRec& r : records) {
            if (r.type == EMR_SETTEXTALIGN)
                aligns.push_back(DWORD(r.i32(8)));
            if (r.type == EMR_EXTTEXTOUTW)
                origins.push_back({r.i32(36), r.i32(40)});
        }
        EXPECT_EQ(aligns, (std::vector<DWORD>{TA_BASELINE | TA_CENTER, TA_TOP}));
        ASSERT_EQ(origins.size(), 2u);
        EXPECT_EQ(origins[0], POINT({200 + c.shift.x * tm.tmDescent, 300 + c.shift.y * tm.tmDescent}));
        EXPECT_EQ(origins[1], POINT({200, 300}));
    }
}
