/*
 * Draws lines, shapes, pattern fills and blits through GDI calls into bitmaps held by memory DCs,
 * then reads pixels back and compares them with values worked out by hand. The Raster fixture
 * makes a fresh DC and picture for each test, so state such as the map mode, mix mode or selected
 * pen does not carry over from one test to the next, only from step to step within it. The last
 * two tests build their own DCs: one samples the system check box bitmap, the other draws a full
 * page to a PNG and a PDF and checks the files' markers.
 */
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using namespace zvr::win32;

namespace {

// Row and Count compare whole COLORREF values, so a pixel that is off by one in a single channel
// counts as neither paper nor ink.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

// A white 40 by 30 picture in a memory DC, read back pixel by pixel as a string of rows.
class Raster : public ::testing::Test {
protected:
    // Many tests use literal coordinates such as row 28 or column 30. In a smaller picture those
    // reads would give CLR_INVALID, which Row shows as '?'.
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    // The bitmap has to be selected before the fill, because a new memory DC starts with a bitmap
    // of one pixel. The tests also lean on the DC's defaults: black pen, white brush, MM_TEXT and
    // R2_COPYPEN.
    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateScreenBitmap(kWidth, kHeight);
        SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
    }
    void TearDown() override {
        // The DC goes first, since a bitmap cannot be deleted while a DC still has it selected.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    static HBITMAP CreateScreenBitmap(int width, int height) {
        BITMAPINFO info{};
        // The negative height makes the rows run from the top down. With 32 bits and BI_RGB there
        // is no colour table, so the colours read back are exactly those written.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    }
    // One row of the picture from x0 to x1 (exclusive): '#' black, '.' white, '?' anything else.
    std::string Row(int y, int x0, int x1) {
        std::string s;
        for (int x = x0; x < x1; ++x) {
            // GetPixel takes logical coordinates, so a test that changes the map mode must return
            // to MM_TEXT before it calls Row or Count.
            const COLORREF c = GetPixel(dc, x, y);
            s += c == kInk ? '#' : c == kPaper ? '.' : '?';
        }
        return s;
    }
    int Count(COLORREF color) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                n += GetPixel(dc, x, y) == color ? 1 : 0;
            }
        }
        return n;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
};

} // namespace

// Pattern blits over a known background: the operations that ignore the brush and those that
// use it, each inside its rectangle only.
TEST_F(Raster, PatternBlitsCombineBrushAndDestination) {
    const COLORREF background = RGB(0x12, 0x34, 0x56), brush = RGB(0xF0, 0x0F, 0x33);
    // DSTINVERT turns 0x12, 0x34, 0x56 into 0xED, 0xCB, 0xA9, each channel being 0xFF minus the
    // old value. PATINVERT gives 0xE2, 0x3B, 0x65, the exclusive or of background and brush.
    const struct {
        DWORD rop;
        COLORREF inside;
    } cases[] = {{BLACKNESS, kInk},
                 {WHITENESS, kPaper},
                 {DSTINVERT, RGB(0xED, 0xCB, 0xA9)},
                 {PATCOPY, brush},
                 {PATINVERT, RGB(0x12 ^ 0xF0, 0x34 ^ 0x0F, 0x56 ^ 0x33)}};
    HBRUSH fill = CreateSolidBrush(brush);
    HBRUSH back = CreateSolidBrush(background);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rop);
        SelectObject(dc, back);
        // The background is laid down again for every case; otherwise DSTINVERT would invert the
        // white left by WHITENESS and give black.
        PatBlt(dc, 0, 0, kWidth, kHeight, PATCOPY);
        SelectObject(dc, fill);
        // The rectangle covers columns 5 to 14 and rows 6 to 9. The reads below take two opposite
        // corners inside it and the nearest pixels beyond its right, bottom and left sides.
        PatBlt(dc, 5, 6, 10, 4, c.rop);
        EXPECT_EQ(GetPixel(dc, 5, 6), c.inside);
        EXPECT_EQ(GetPixel(dc, 14, 9), c.inside);
        EXPECT_EQ(GetPixel(dc, 15, 9), background);
        EXPECT_EQ(GetPixel(dc, 14, 10), background);
        EXPECT_EQ(GetPixel(dc, 4, 6), background);
    }
    // Selecting a stock brush releases the test's own brush, which must not be selected when it is
    // deleted.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(fill);
    DeleteObject(back);
}

// A picture is at most 32767 pixels wide. A bitmap or DIB wider than that cannot be made or drawn, and
// the call says so; a pattern blit far wider than that draws the part that shows.
TEST_F(Raster, PicturesWiderThanAPictureMayBeFailAndWideBlitsDrawWhatShows) {
    constexpr LONG kTooWide = 40000;
    // BITMAPINFO declares room for one colour only, while a one-bit picture needs two, so this
    // struct puts both right behind the header and is passed by a cast.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{{sizeof(BITMAPINFOHEADER), kTooWide, 1, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
           {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}}};
    const auto* wide = reinterpret_cast<const BITMAPINFO*>(&info);
    // Rows of a DIB are padded to 4 bytes: (40000 + 31) / 32 is 1250 words, or 5000 bytes for the
    // single row.
    const std::vector<BYTE> bits((kTooWide + 31) / 32 * 4, 0);
    void* sectionBits = nullptr;
    EXPECT_EQ(CreateDIBSection(dc, wide, DIB_RGB_COLORS, &sectionBits, nullptr, 0), nullptr);
    EXPECT_EQ(sectionBits, nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, kTooWide, 1), nullptr);
    EXPECT_EQ(CreateDIBitmap(dc, &info.header, CBM_INIT, bits.data(), wide, DIB_RGB_COLORS), nullptr);
    // StretchDIBits and SetDIBitsToDevice return a number of scan lines, so 0 is their failure
    // value. Here the source is too wide although the target is just 5 pixels.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 5, 1, 0, 0, kTooWide, 1, bits.data(), wide, DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, kTooWide, 1, 0, 0, 0, 1, bits.data(), wide, DIB_RGB_COLORS), 0);
    // The refused calls must not have drawn part of the row either: all 1200 pixels are still
    // white.
    EXPECT_EQ(Count(kPaper), kWidth * kHeight);

    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The blit runs from x -20000 up to 40000 and covers rows 2 to 4, so 3 times 40 pixels turn
    // black.
    EXPECT_TRUE(PatBlt(dc, -20000, 2, 60000, 3, PATINVERT)); // white over white gives black
    EXPECT_EQ(Row(1, 0, kWidth) + Row(2, 0, kWidth), std::string(kWidth, '.') + std::string(kWidth, '#'));
    EXPECT_EQ(Count(kInk), 3 * kWidth);
}

TEST_F(Raster, LinesLeaveOutTheirLastPixel) {
    MoveToEx(dc, 2, 5, nullptr);
    // Columns 2 to 6 are drawn and the end point at column 7 is not.
    LineTo(dc, 7, 5);
    EXPECT_EQ(Row(5, 0, 9), "..#####..");
    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 4, 14);
    EXPECT_EQ(GetPixel(dc, 3, 13), kInk);
    EXPECT_EQ(GetPixel(dc, 4, 14), kPaper);
    // A polyline draws every joint once and leaves out only its final point.
    const POINT points[] = {{10, 20}, {14, 20}, {14, 24}};
    // The first segment stops at column 13, and the second starts by drawing the joint at (14,
    // 20). That makes columns 10 to 14 black in row 20.
    Polyline(dc, points, 3);
    EXPECT_EQ(Row(20, 9, 16), ".#####.");
    EXPECT_EQ(GetPixel(dc, 14, 23), kInk);
    EXPECT_EQ(GetPixel(dc, 14, 24), kPaper);
    // A line reaching far beyond the picture draws its visible part, and at once.
    MoveToEx(dc, -1000000000, 27, nullptr);
    // The horizontal distance of 2000000000 just fits in a signed 32-bit integer but twice that
    // does not, and a walk from the far end would take a thousand million steps to reach the
    // picture.
    LineTo(dc, 1000000000, 29); // passes the picture halfway up, at y 28
    EXPECT_EQ(Row(27, 0, kWidth) + Row(28, 0, kWidth), std::string(kWidth, '.') + std::string(kWidth, '#'));
}

// A solid line clipped by one rectangle is walked without testing its region pixel by pixel: it
// must give the pixels of the same rectangle clipped together with a second one beyond the
// picture, which is tested pixel by pixel: lines in every direction, steep and shallow, entering and leaving
// on every side.
TEST_F(Raster, ThinLinesClippedByOneRectangleGiveTheRegionsPixels) {
    // Most of these points lie outside the picture or the clip rectangle. Fourteen points give 196
    // ordered pairs, so each line is drawn in both directions, and a point paired with itself
    // gives a line of no length.
    const POINT ends[] = {{-7, 3},  {46, 11}, {20, -9}, {13, 37},  {2, 29},  {38, -4}, {-3, -5},
                          {44, 33}, {9, 12},  {31, 17}, {-20, 14}, {25, 31}, {6, -30}, {41, 2}};
    const auto draw = [&](HRGN clip) {
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        SelectClipRgn(dc, clip);
        for (const POINT& from : ends) {
            for (const POINT& to : ends) {
                MoveToEx(dc, from.x, from.y, nullptr);
                LineTo(dc, to.x, to.y);
            }
        }
        Polyline(dc, ends, static_cast<int>(std::size(ends)));
        // The clip is dropped before the picture is read, because GetPixel returns CLR_INVALID
        // outside the clip region. It also lets the wipe at the start of the next draw reach the
        // whole picture.
        SelectClipRgn(dc, nullptr);
        std::string rows;
        for (int y = 0; y < kHeight; ++y) {
            rows += Row(y, 0, kWidth) + '\n';
        }
        return rows;
    };
    HRGN one = CreateRectRgn(4, 5, 33, 24);
    // CombineRgn needs a destination region that already exists, and it may be one of its sources.
    // The extra pixel at (60, 50) lies outside the 40 by 30 picture, so it changes the shape of
    // the region and not what can be seen.
    HRGN two = CreateRectRgn(60, 50, 61, 51);
    CombineRgn(two, two, one, RGN_OR);
    const std::string single = draw(one), region = draw(two);
    EXPECT_EQ(single, region);
    // Two blank pictures would be equal as well, so this makes sure that something was drawn.
    EXPECT_NE(single.find('#'), std::string::npos);
    DeleteObject(one);
    DeleteObject(two);
}

TEST_F(Raster, RectanglesAndEllipsesAreRightBottomExclusive) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    // The outline takes columns 2 to 6 and rows 2 to 5. The red inside is left with columns 3 to 5
    // in rows 3 and 4, which Row shows as '?'.
    Rectangle(dc, 2, 2, 7, 6);
    EXPECT_EQ(Row(1, 0, 9), ".........");
    EXPECT_EQ(Row(2, 0, 9), "..#####..");
    EXPECT_EQ(Row(3, 0, 9), "..#???#..");
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(Row(5, 0, 9), "..#####..");
    EXPECT_EQ(Row(6, 0, 9), ".........");

    // Without a pen the filled area is one pixel smaller.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // The corners (10, 2) and (14, 6) would give columns 10 to 13 with a pen; without one the fill
    // stops at column 12 and row 4.
    Rectangle(dc, 10, 2, 14, 6);
    EXPECT_EQ(Row(2, 9, 15), ".###..");
    EXPECT_EQ(Row(4, 9, 15), ".###..");
    EXPECT_EQ(Row(5, 9, 15), "......");

    SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, 20, 10, 30, 20);
    // The bounds start out reversed, so the first black pixel found sets all four. Adding 1 to x
    // and y makes right and bottom exclusive, like the arguments of Ellipse.
    int left = kWidth, right = 0, top = kHeight, bottom = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The limit on x keeps out the ink of the two rectangles drawn earlier, which ends at
            // column 12.
            if (x >= 20 && GetPixel(dc, x, y) == kInk) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
        }
    }
    EXPECT_EQ(left, 20);
    EXPECT_EQ(right, 30);
    EXPECT_EQ(top, 10);
    EXPECT_EQ(bottom, 20);
    DeleteObject(red);
}

TEST_F(Raster, MixModesCombineBitByBit) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xF0, 0x0F, 0x55));
    SelectObject(dc, pen);
    PatBlt(dc, 0, 0, kWidth, kHeight, BLACKNESS);
    SetPixel(dc, 3, 1, RGB(0x12, 0x34, 0x56));
    // The line below covers two pixels, one black and one coloured, and each case lists both
    // results. XOR over black gives the pen itself, and over 0x12, 0x34, 0x56 it gives 0xE2, 0x3B,
    // 0x03.
    const struct {
        int rop2;
        COLORREF onBlack, onPixel;
    } cases[] = {
        {R2_XORPEN, RGB(0xF0, 0x0F, 0x55), RGB(0x12 ^ 0xF0, 0x34 ^ 0x0F, 0x56 ^ 0x55)},
        {R2_NOT, RGB(0xFF, 0xFF, 0xFF), RGB(0xED, 0xCB, 0xA9)},
        {R2_NOTXORPEN, RGB(0x0F, 0xF0, 0xAA),
         RGB(0xFF & ~(0x12 ^ 0xF0), 0xFF & ~(0x34 ^ 0x0F), 0xFF & ~(0x56 ^ 0x55))},
        {R2_MERGEPEN, RGB(0xF0, 0x0F, 0x55), RGB(0x12 | 0xF0, 0x34 | 0x0F, 0x56 | 0x55)},
        {R2_NOP, RGB(0, 0, 0), RGB(0x12, 0x34, 0x56)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rop2);
        SetROP2(dc, c.rop2);
        MoveToEx(dc, 2, 1, nullptr);
        LineTo(dc, 4, 1);
        EXPECT_EQ(GetPixel(dc, 2, 1), c.onBlack);
        EXPECT_EQ(GetPixel(dc, 3, 1), c.onPixel);
        // Drawing the same with XOR or NOT twice gives back what was there.
        if (c.rop2 == R2_XORPEN || c.rop2 == R2_NOT) {
            MoveToEx(dc, 2, 1, nullptr);
            LineTo(dc, 4, 1);
            EXPECT_EQ(GetPixel(dc, 2, 1), kInk);
            EXPECT_EQ(GetPixel(dc, 3, 1), RGB(0x12, 0x34, 0x56));
        }
        // Both pixels are put back while the case's mix mode is still set. That works because
        // PatBlt goes by its own raster operation and SetPixel stores its colour unmixed.
        PatBlt(dc, 0, 0, 10, 2, BLACKNESS);
        SetPixel(dc, 3, 1, RGB(0x12, 0x34, 0x56));
    }
    // Filled shapes mix as well: an XOR rectangle drawn twice leaves nothing.
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
    // The outline mixes too: the pen turns white into 0x0F, 0xF0, 0xAA. The second rectangle
    // undoes both outline and inside.
    Rectangle(dc, 5, 5, 20, 20);
    EXPECT_EQ(GetPixel(dc, 10, 10), kInk);
    Rectangle(dc, 5, 5, 20, 20);
    EXPECT_EQ(Count(kPaper), kWidth * kHeight);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(Raster, ThinLinesMixEveryModeBitByBit) {
    const std::uint32_t pen = 0xF00F55, under = 0x123456;
    HPEN hpen = CreatePen(PS_SOLID, 1, RGB(0xF0, 0x0F, 0x55));
    SelectObject(dc, hpen);
    // This works on all three channels at once. For R2_MASKNOTPEN, ~0xF00F55 & 0x123456 gives
    // 0x023002. The inversions also set the top eight bits, so the callers mask the result with
    // 0xFFFFFF.
    const auto mixed = [](int rop2, std::uint32_t p, std::uint32_t d) -> std::uint32_t {
        switch (rop2) {
        case R2_BLACK: return 0;
        case R2_NOTMERGEPEN: return ~(p | d);
        case R2_MASKNOTPEN: return ~p & d;
        case R2_NOTCOPYPEN: return ~p;
        case R2_MASKPENNOT: return p & ~d;
        case R2_NOT: return ~d;
        case R2_XORPEN: return p ^ d;
        case R2_NOTMASKPEN: return ~(p & d);
        case R2_MASKPEN: return p & d;
        case R2_NOTXORPEN: return ~(p ^ d);
        case R2_NOP: return d;
        case R2_MERGENOTPEN: return ~p | d;
        case R2_COPYPEN: return p;
        case R2_MERGEPENNOT: return p | ~d;
        case R2_MERGEPEN: return p | d;
        default: return 0xFFFFFF; // R2_WHITE
        }
    };
    // The sums above keep red in the highest of the three bytes, while a COLORREF keeps it in the
    // lowest, so the bytes have to be taken apart and passed to RGB.
    const auto colour = [](std::uint32_t v) { return RGB(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF); };
    // The mix modes are consecutive numbers from R2_BLACK to R2_WHITE, so the loop meets each of
    // them once.
    for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
        SCOPED_TRACE(rop2);
        PatBlt(dc, 0, 0, 10, 2, BLACKNESS);
        SetPixel(dc, 3, 1, colour(under));
        SetROP2(dc, rop2);
        MoveToEx(dc, 2, 1, nullptr);
        LineTo(dc, 4, 1);
        SetROP2(dc, R2_COPYPEN);
        EXPECT_EQ(GetPixel(dc, 2, 1), colour(mixed(rop2, pen, 0) & 0xFFFFFF));
        EXPECT_EQ(GetPixel(dc, 3, 1), colour(mixed(rop2, pen, under) & 0xFFFFFF));
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(hpen);
}

TEST_F(Raster, PenStylesAndWidths) {
    SetBkMode(dc, TRANSPARENT);
    HPEN dot = CreatePen(PS_DOT, 0, kInk);
    SelectObject(dc, dot);
    MoveToEx(dc, 0, 1, nullptr);
    // A dot is three pixels on and three off, counted from the start of the line. The dash further
    // down is 18 on and 6 off.
    LineTo(dc, 14, 1);
    EXPECT_EQ(Row(1, 0, 14), "###...###...##");
    HPEN dash = CreatePen(PS_DASH, 1, kInk);
    SelectObject(dc, dash);
    MoveToEx(dc, 0, 2, nullptr);
    LineTo(dc, 26, 2);
    EXPECT_EQ(Row(2, 0, 26), "##################......##");
    // In opaque mode the gaps take the background colour.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 0, 0));
    SelectObject(dc, dot);
    MoveToEx(dc, 0, 3, nullptr);
    LineTo(dc, 6, 3);
    EXPECT_EQ(Row(3, 0, 6), "###???");
    // A dotted pen wider than one pixel draws solid.
    HPEN wide = CreatePen(PS_DOT, 3, kInk);
    SelectObject(dc, wide);
    MoveToEx(dc, 5, 10, nullptr);
    LineTo(dc, 30, 10);
    // Three pixels of width around row 10 cover rows 9 to 11. Columns 8 to 27 keep clear of the
    // line's ends, and as the mode is still opaque, any gap would show up as '?'.
    EXPECT_EQ(Row(10, 8, 28), std::string(20, '#'));
    EXPECT_EQ(Row(9, 8, 28), std::string(20, '#'));
    EXPECT_EQ(Row(12, 8, 28), std::string(20, '.'));
    // Geometric widths are logical units.
    SetMapMode(dc, MM_ANISOTROPIC);
    // The extents can be set only after MM_ANISOTROPIC is chosen, as MM_TEXT ignores them. One
    // unit now spans 4 pixels.
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 4, 4, nullptr);
    HPEN thick = CreatePen(PS_SOLID, 1, kInk);
    SelectObject(dc, thick);
    MoveToEx(dc, 1, 5, nullptr);
    LineTo(dc, 8, 5);
    int inked = 0;
    for (int y = 16; y < 26; ++y) {
        inked += GetPixel(dc, 4, y) == kInk ? 1 : 0; // device column 16 in logical units of 4 pixels
    }
    SetMapMode(dc, MM_TEXT);
    // Back in MM_TEXT, logical y 5 is device row 20, so a pen one unit wide blackens 4 of the rows
    // 16 to 25.
    for (int y = 16; y < 26; ++y) {
        inked += GetPixel(dc, 16, y) == kInk ? 1 : 0;
    }
    EXPECT_EQ(inked, 4);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    for (HPEN p : {dot, dash, wide, thick}) {
        DeleteObject(p);
    }
}

TEST_F(Raster, StyledPenWiderThanOneUnitDrawsSolidWhenMappedThin) {
    // Three logical units shrink to under a pixel, but the pen was created wide: no dots.
    SetBkMode(dc, TRANSPARENT);
    const struct {
        int width;
        const char* row;
    } cases[] = {{3, "####################"}, {1, "###...###...###...##"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // This needs MM_TEXT, which each round restores before it ends; under the 4 to 1 mapping
        // the wipe would reach only a quarter of the way across.
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 4, 4, nullptr);
        SetViewportExtEx(dc, 1, 1, nullptr);
        // Widths 3 and 1 map to 0.75 and 0.25 of a pixel, so both lines come out one pixel thick.
        // The width given here decides whether the style is kept.
        HPEN pen = CreatePen(PS_DOT, c.width, kInk);
        SelectObject(dc, pen);
        MoveToEx(dc, 0, 4 * 5, nullptr);
        LineTo(dc, 4 * 20, 4 * 5);
        SetMapMode(dc, MM_TEXT);
        EXPECT_EQ(Row(5, 0, 20), c.row);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST_F(Raster, PolygonFillModes) {
    // A five-pointed star: its centre is inside once more under WINDING than under ALTERNATE.
    const POINT star[] = {{20, 2}, {27, 26}, {8, 11}, {32, 11}, {13, 26}};
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // The star's outline goes round its centre twice: an even count is outside under ALTERNATE,
    // the default, while WINDING fills whatever is not zero. ALTERNATE must come first, since the
    // second star is drawn over the first.
    Polygon(dc, star, 5);
    EXPECT_EQ(GetPixel(dc, 20, 15), kPaper);
    EXPECT_EQ(GetPixel(dc, 20, 6), kInk);
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, star, 5);
    EXPECT_EQ(GetPixel(dc, 20, 15), kInk);
}

TEST_F(Raster, FillsFramesAndInversions) {
    const RECT r{2, 2, 8, 6};
    // A system colour index plus one can stand in for a brush handle; the added one keeps index 0
    // apart from a null handle.
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(GetPixel(dc, 2, 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 8, 2), kPaper);
    const RECT f{10, 2, 15, 6};
    FrameRect(dc, &f, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Row(2, 9, 16), ".#####.");
    EXPECT_EQ(Row(3, 9, 16), ".#...#.");
    EXPECT_EQ(Row(5, 9, 16), ".#####.");
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH)); // put back
    InvertRect(dc, &f);
    EXPECT_EQ(Row(3, 9, 16), "..###..");
    InvertRect(dc, &f);
    EXPECT_EQ(Row(3, 9, 16), ".#...#.");

    const RECT focus{20, 10, 30, 20};
    // The dots are drawn by exclusive or, so the same call a second time removes them and the
    // picture needs no saving.
    DrawFocusRect(dc, &focus);
    EXPECT_EQ(Row(10, 20, 26), "#.#.#.");
    EXPECT_EQ(GetPixel(dc, 25, 15), kPaper);
    DrawFocusRect(dc, &focus);
    EXPECT_EQ(Row(10, 20, 30), "..........");
    EXPECT_EQ(Row(19, 20, 30), "..........");

    RECT edge{2, 10, 12, 20};
    // A sunken edge is two rings of one pixel each, with different colours at top left and bottom
    // right. BF_ADJUST then shrinks the rectangle by both rings: left goes from 2 to 4 and bottom
    // from 20 to 18.
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(GetPixel(dc, 2, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 11, 19), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 3, 11), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(dc, 10, 18), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(edge.left, 4);
    EXPECT_EQ(edge.bottom, 18);
}

TEST_F(Raster, PixelsAndBlits) {
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, kWidth, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);

    HDC src = CreateCompatibleDC(dc);
    // The bitmap is made to match dc, which holds a 32-bit picture. Matching src would give a
    // one-bit bitmap, because src still has its starting bitmap selected, and the red pixel would
    // be lost.
    HBITMAP srcBitmap = CreateCompatibleBitmap(dc, 4, 2);
    SelectObject(src, srcBitmap);
    PatBlt(src, 0, 0, 4, 2, BLACKNESS);
    SetPixel(src, 0, 0, RGB(255, 0, 0));
    EXPECT_TRUE(BitBlt(dc, 10, 10, 4, 2, src, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 13, 11), kInk);
    EXPECT_EQ(GetPixel(dc, 14, 11), kPaper);
    // Doubling repeats every pixel; a negative width mirrors.
    EXPECT_TRUE(StretchBlt(dc, 20, 20, 8, 4, src, 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(Row(20, 19, 29), ".??######.");
    EXPECT_EQ(Row(23, 19, 29), ".########.");
    // The target runs left from x 9 and covers columns 5 to 8, so the red source column 0 lands on
    // column 8 and source column 3 on column 5.
    EXPECT_TRUE(StretchBlt(dc, 9, 0, -4, 2, src, 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 8, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 0), kInk);
    // SRCINVERT twice gives back the destination.
    SetPixel(dc, 30, 5, RGB(7, 8, 9));
    BitBlt(dc, 30, 5, 1, 1, src, 0, 0, SRCINVERT);
    EXPECT_EQ(GetPixel(dc, 30, 5), RGB(7 ^ 255, 8, 9));
    BitBlt(dc, 30, 5, 1, 1, src, 0, 0, SRCINVERT);
    EXPECT_EQ(GetPixel(dc, 30, 5), RGB(7, 8, 9));
    // Within one picture the copy reads the picture as it was, overlapping or not.
    PatBlt(dc, 0, 25, kWidth, 5, WHITENESS);
    SetPixel(dc, 0, 25, kInk);
    SetPixel(dc, 1, 25, RGB(255, 0, 0));
    // Black, red and white from columns 0 to 2 move to columns 1 to 3. Copying in place from left
    // to right would read pixels already overwritten and smear the black along the row.
    EXPECT_TRUE(BitBlt(dc, 1, 25, 3, 1, dc, 0, 25, SRCCOPY));
    EXPECT_EQ(Row(25, 0, 5), "##?..");
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, SRCCOPY)); // needs a source
    DeleteDC(src);
    DeleteObject(srcBitmap);
}

TEST(SystemBitmaps, CheckBoxesInFourColumnsAndThreeRows) {
    HBITMAP boxes = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
    ASSERT_NE(boxes, nullptr);
    BITMAP bm{};
    GetObject(boxes, sizeof bm, &bm);
    // Four columns and three rows of cells, 13 pixels square, give 52 by 39. The reads below add a
    // multiple of 13 to a position inside the cell.
    EXPECT_EQ(bm.bmWidth, 52);
    EXPECT_EQ(bm.bmHeight, 39);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, boxes);
    EXPECT_EQ(GetPixel(dc, 6, 6), GetSysColor(COLOR_WINDOW));              // clear
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));           // sunken frame
    EXPECT_EQ(GetPixel(dc, 13 + 5, 7), GetSysColor(COLOR_WINDOWTEXT));     // the mark of a checked box
    EXPECT_EQ(GetPixel(dc, 13 + 6, 26 + 6), GetSysColor(COLOR_BTNFACE));   // disabled and clear
    EXPECT_EQ(GetPixel(dc, 39 + 5, 26 + 7), GetSysColor(COLOR_BTNSHADOW)); // disabled and checked
    EXPECT_TRUE(SaveBitmapAsPng(boxes, (::testing::TempDir() + "zvr-checkboxes.png").c_str()));
    DeleteDC(dc);
    DeleteObject(boxes);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

TEST(Pages, TestPageAsPngAndTwoPagePdf) {
    // The same page drawn on a screen-like raster and on two PDF pages, for the eye and for the file formats.
    const auto drawPage = [](HDC dc, int page) {
        SetMapMode(dc, MM_HIENGLISH);
        SetMapMode(dc, MM_ANISOTROPIC);
        SIZE w, v;
        GetWindowExtEx(dc, &w);
        GetViewportExtEx(dc, &v);
        // MM_HIENGLISH has 1000 units to the inch with y pointing up. Its extents survive the
        // switch to MM_ANISOTROPIC, and negating the window height turns y downwards, so the same
        // numbers fit the screen raster and the PDF page.
        SetWindowExtEx(dc, w.cx, -w.cy, nullptr);
        SetViewportExtEx(dc, v.cx, v.cy, nullptr);
        HPEN frame = CreatePen(PS_SOLID, 20, RGB(0, 0, 128));
        HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
        HBRUSH fill = CreateSolidBrush(RGB(255, 220, 150));
        SelectObject(dc, frame);
        SelectObject(dc, fill);
        Rectangle(dc, 250, 250, 8250, 10750);
        SelectObject(dc, hatch);
        Ellipse(dc, 500, 500, 3500, 2500);
        RoundRect(dc, 4000, 500, 7500, 2500, 800, 800);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        for (int i = 0; i < 10; ++i) {
            MoveToEx(dc, 500, 3000 + i * 100, nullptr);
            // The term with page makes the two pages differ: level lines on page 0, lines falling
            // by 500 units on page 1.
            LineTo(dc, 7500, 3000 + i * 100 + page * 500);
        }
        HPEN dash = CreatePen(PS_DASH, 0, RGB(200, 0, 0));
        SelectObject(dc, dash);
        POINT wave[50];
        for (int i = 0; i < 50; ++i) {
            wave[i] = POINT{500 + i * 140, 6000 + ((i % 2) ? 400 : -400)};
        }
        Polyline(dc, wave, 50);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(GRAY_BRUSH));
        const POINT star[] = {{4250, 7000}, {5250, 10000}, {2750, 8100}, {5750, 8100}, {3250, 10000}};
        SetPolyFillMode(dc, page == 0 ? ALTERNATE : WINDING);
        Polygon(dc, star, 5);
        // A small 8-bit DIB, stretched.
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD colors[4];
        } info{{40, 4, 4, 1, 8, BI_RGB, 0, 0, 0, 4, 0},
               {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}}};
        // The height in the header is positive, so the first four bytes are the bottom row. Each
        // row is exactly 4 bytes and needs no padding.
        const BYTE bits[16] = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2};
        StretchDIBits(dc, 6000, 7000, 2000, 2000, 0, 0, 4, 4, bits, reinterpret_cast<BITMAPINFO*>(&info),
                      DIB_RGB_COLORS, SRCCOPY);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(dash);
        DeleteObject(frame);
        DeleteObject(hatch);
        DeleteObject(fill);
    };

    const std::string png = ::testing::TempDir() + "zvr-test-page.png";
    const std::string pdf = ::testing::TempDir() + "zvr-test-page.pdf";
    // A letter page at the screen's 96 dots per inch.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 816, -1056, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP page = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HDC window = CreateScreenDC(page);
    ASSERT_NE(window, nullptr);
    PatBlt(window, 0, 0, 816, 1056, WHITENESS);
    drawPage(window, 0);
    EXPECT_TRUE(SaveBitmapAsPng(page, png.c_str()));
    DeleteDC(window);
    DeleteObject(page);

    // The page size is in points, 72 to the inch: 612 by 792 is the same 8.5 by 11 inches as the
    // 816 by 1056 pixels above.
    HDC doc = CreatePdfDC(pdf.c_str(), 612, 792);
    ASSERT_NE(doc, nullptr);
    for (int i = 0; i < 2; ++i) {
        StartPage(doc);
        // drawPage leaves the mapping and the fill mode changed. Saving and restoring around it
        // lets the second page start from the same state as the first.
        SaveDC(doc);
        drawPage(doc, i);
        RestoreDC(doc, -1);
        EndPage(doc);
    }
    EXPECT_EQ(EndDoc(doc), 1);
    DeleteDC(doc);

    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix of the file.
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos);
    std::ifstream image(png, std::ios::binary);
    char signature[4] = {};
    image.read(signature, 4);
    // A PNG file begins with a byte that is not text, followed by the letters PNG, hence the step
    // past the first character.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}
