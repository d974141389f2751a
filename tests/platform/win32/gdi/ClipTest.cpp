/*
 * Checks clipping and regions through the GDI calls themselves: a test sets a clip or combines
 * regions, then reads the result back as a box, a region kind, a point test or pixels. The small
 * bitmap serves the checks of clip state, units and drawing; the large one has whole fills
 * compared pixel by pixel with a computed or separately drawn picture. Clip rectangles and boxes
 * are in logical units while regions are in device units, which matters as soon as a mapping mode
 * is set. Right and bottom edges are exclusive.
 */
#include "platform/win32/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A 100 by 80 memory bitmap in a memory DC.
class Clip : public ::testing::Test {
protected:
    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        HDC screen = CreateCompatibleDC(nullptr);
        // A fresh memory DC holds a one-bit bitmap, so this one is monochrome too, enough for the
        // black and white drawn here.
        bitmap = CreateCompatibleBitmap(screen, 100, 80);
        DeleteDC(screen);
        SelectObject(dc, bitmap);
    }
    void TearDown() override {
        // The DC goes first, so that the bitmap is no longer selected when it is deleted.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    RECT Box(int expectedKind) {
        // Starting from -1 makes a call that leaves the rectangle untouched fail the comparison.
        RECT r{-1, -1, -1, -1};
        EXPECT_EQ(GetClipBox(dc, &r), expectedKind);
        return r;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
};

// The argument is evaluated once into q, so a Box call passed in checks the region kind once, not
// four times.
#define EXPECT_RECT(r, l, t, rr, b)                                                                          \
    do {                                                                                                     \
        const RECT q = (r);                                                                                  \
        EXPECT_EQ(q.left, l);                                                                                \
        EXPECT_EQ(q.top, t);                                                                                 \
        EXPECT_EQ(q.right, rr);                                                                              \
        EXPECT_EQ(q.bottom, b);                                                                              \
    } while (0)

} // namespace

TEST_F(Clip, ClippingFollowsSaveAndRestore) {
    EXPECT_RECT(Box(SIMPLEREGION), 0, 0, 100, 80);
    const int saved = SaveDC(dc);
    EXPECT_EQ(IntersectClipRect(dc, 10, 10, 50, 40), SIMPLEREGION);
    EXPECT_RECT(Box(SIMPLEREGION), 10, 10, 50, 40);
    SaveDC(dc);
    // The hole leaves the bounding box as it was; the changed kind and the point tests show it.
    EXPECT_EQ(ExcludeClipRect(dc, 20, 20, 30, 30), COMPLEXREGION);
    EXPECT_RECT(Box(COMPLEXREGION), 10, 10, 50, 40);
    EXPECT_FALSE(PtVisible(dc, 25, 25));
    EXPECT_TRUE(PtVisible(dc, 15, 25));
    // Drops the hole and returns to the clip from 10,10 to 50,40. The next rectangle does not meet
    // that clip, so an empty region is left.
    RestoreDC(dc, -1);
    EXPECT_TRUE(PtVisible(dc, 25, 25));
    EXPECT_EQ(IntersectClipRect(dc, 60, 60, 70, 70), NULLREGION);
    EXPECT_RECT(Box(NULLREGION), 0, 0, 0, 0);
    RestoreDC(dc, saved);
    EXPECT_RECT(Box(SIMPLEREGION), 0, 0, 100, 80);
}

TEST_F(Clip, RegionsAreInDeviceUnitsAndCopied) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 10, nullptr);
    SetViewportExtEx(dc, 20, 20, nullptr); // two device pixels per logical unit
    HRGN rgn = CreateRectRgn(10, 10, 30, 20);
    // Device pixels 10,10 to 30,20 read back as 5,5 to 15,10 in logical units.
    EXPECT_EQ(SelectClipRgn(dc, rgn), SIMPLEREGION);
    SetRectRgn(rgn, 0, 0, 1, 1); // the DC keeps its own copy
    EXPECT_RECT(Box(SIMPLEREGION), 5, 5, 15, 10);
    // Clip rectangles are logical; they are mapped before they combine.
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 10, 100), SIMPLEREGION);
    // Logical 0 to 10 is device 0 to 20, so the clip shrinks to device 10,10 to 20,20.
    EXPECT_RECT(Box(SIMPLEREGION), 5, 5, 10, 10);
    EXPECT_EQ(GetClipRgn(dc, rgn), 1);
    RECT device;
    GetRgnBox(rgn, &device);
    EXPECT_RECT(device, 10, 10, 20, 20);
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    // GetClipRgn gives 1 when it has copied a clip and 0 when the DC has none. The box is then the
    // whole bitmap, 100 by 80 pixels or 50 by 40 units.
    EXPECT_EQ(GetClipRgn(dc, rgn), 0);
    EXPECT_RECT(Box(SIMPLEREGION), 0, 0, 50, 40);
    // A region larger than the bitmap is cut to it.
    HRGN big = CreateRectRgn(-100, -100, 1000, 1000);
    SelectClipRgn(dc, big);
    EXPECT_RECT(Box(SIMPLEREGION), 0, 0, 50, 40);
    DeleteObject(big);
    DeleteObject(rgn);
}

TEST_F(Clip, DrawingStaysInsideTheClip) {
    PatBlt(dc, 0, 0, 100, 80, WHITENESS);
    IntersectClipRect(dc, 10, 10, 20, 20);
    ExcludeClipRect(dc, 12, 12, 14, 14);
    PatBlt(dc, 0, 0, 100, 80, BLACKNESS);
    EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID); // outside the clip GetPixel has no answer
    // Must come before the reads below: pixel 12,12 lies in the hole and would give CLR_INVALID.
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 19, 19), RGB(0, 0, 0));
    // Column 19 is the last inside the clip and 20 the first outside; in the same way the hole
    // takes 12 and 13 but not 14.
    EXPECT_EQ(GetPixel(dc, 20, 19), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 9, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 12, 12), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 14, 12), RGB(0, 0, 0));
}

// A page-sized bitmap, white, in a memory DC: fills this large are shared out by rows between
// threads.
class LargeFill : public ::testing::Test {
protected:
    static constexpr int kWidth = 1999, kHeight = 1201;

    struct Page {
        Page() {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = kWidth;
            info.bmiHeader.biHeight = -kHeight; // top-down
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            // The bits belong to the bitmap, so the pointer is good until the destructor deletes
            // it. Rows of 32-bit pixels need no padding and the top row comes first, so pixel (x,
            // y) is at y * kWidth + x.
            pixels = static_cast<const uint32_t*>(bits);
            dc = CreateCompatibleDC(nullptr);
            SelectObject(dc, bitmap);
            PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        }
        ~Page() {
            DeleteDC(dc);
            DeleteObject(bitmap);
        }
        // A copy would delete the same handles a second time.
        Page(const Page&) = delete;
        Page& operator=(const Page&) = delete;

        HBITMAP bitmap = nullptr;
        HDC dc = nullptr;
        const uint32_t* pixels = nullptr;
    };

    // Inside the clip of the tests below: all but a one-pixel frame on three sides, with a hole.
    static bool Inside(int x, int y) {
        // Left out are columns 0 to 2, column 1998, row 0 and the hole; the last row is inside.
        return x >= 3 && x < kWidth - 1 && y >= 1 && !(x >= 500 && x < 1500 && y >= 300 && y < 900);
    }
};

// A fill sets exactly the pixels of its clip, around a hole and up to the edges of bands of rows.
TEST_F(LargeFill, SetsEveryPixelOfTheClipAndNoOther) {
    Page page;
    ASSERT_NE(page.pixels, nullptr);
    IntersectClipRect(page.dc, 3, 1, kWidth - 1, kHeight);
    ExcludeClipRect(page.dc, 500, 300, 1500, 900);
    PatBlt(page.dc, 0, 0, kWidth, kHeight, BLACKNESS);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The mask drops the byte above the colour. Counting mismatches gives one failure
            // instead of one for each of some 2.4 million pixels.
            wrong += (page.pixels[y * kWidth + x] & 0xffffff) != (Inside(x, y) ? 0u : 0xffffffu);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A solid brush's pattern blit, set row by row, gives the bits of the same region filled with the
// brush by the path filler, the byte above the colour included, also for a rectangle reaching
// past the bitmap.
TEST_F(LargeFill, SolidBrushGivesTheBitsOfTheRegionFilled) {
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    HRGN clip = CreateRectRgn(3, 1, kWidth - 1, kHeight);
    HRGN hole = CreateRectRgn(500, 300, 1500, 900);
    CombineRgn(clip, clip, hole, RGN_DIFF);
    Page blitted, filled;
    ASSERT_NE(blitted.pixels, nullptr);
    ASSERT_NE(filled.pixels, nullptr);
    SelectClipRgn(blitted.dc, clip);
    SelectObject(blitted.dc, brush);
    // Reaches 40 pixels past the bitmap on each side: on the right, -40 + 1999 + 80 = 2039.
    PatBlt(blitted.dc, -40, -40, kWidth + 80, kHeight + 80, PATCOPY);
    FillRgn(filled.dc, clip, brush);
    int wrong = 0, set = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t pixel = blitted.pixels[y * kWidth + x];
            wrong += pixel != filled.pixels[y * kWidth + x];
            // The DIB pixel has red above green above blue, so it reads 0x123456, whereas the
            // COLORREF made by RGB is 0x563412.
            set += Inside(x, y) && (pixel & 0xffffff) == 0x123456u;
        }
    }
    EXPECT_EQ(wrong, 0);
    // 1995 * 1200 - 600000 = 1794000 pixels. Without this count two pages left equally blank would
    // pass.
    EXPECT_EQ(set, (kWidth - 4) * (kHeight - 1) - 1000 * 600);
    SelectObject(blitted.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(hole);
    DeleteObject(clip);
    DeleteObject(brush);
}

// The two squares share 25 points, so the union has 100 + 100 - 25 = 175, the exclusive or 150 and
// the difference 75.
TEST(Regions, CombinationsKindsAndTests) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    const struct {
        int mode, kind;
        RECT box;
        int area;
    } cases[] = {{RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, 25},
                 {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, 175},
                 {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, 150},
                 {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, 75},
                 {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind);
        RECT box;
        EXPECT_EQ(GetRgnBox(d, &box), c.kind);
        EXPECT_RECT(box, c.box.left, c.box.top, c.box.right, c.box.bottom);
        int area = 0;
        // The scan goes one point beyond the union on every side, so a stray point just outside it
        // would add to the area.
        for (int y = -1; y < 16; ++y) {
            for (int x = -1; x < 16; ++x) {
                area += PtInRegion(d, x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(area, c.area);
    }
    // Adjacent rectangles merge back into one.
    HRGN left = CreateRectRgn(0, 0, 5, 10);
    HRGN right = CreateRectRgn(5, 0, 10, 10);
    EXPECT_EQ(CombineRgn(d, left, right, RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(d, a));
    EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(OffsetRgn(b, -5, -5), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(a, b));
    const RECT inside{9, 9, 20, 20}, outside{10, 0, 20, 10};
    EXPECT_TRUE(RectInRegion(a, &inside));
    // The two meet at x = 10, the exclusive right edge of a, so they have no point in common.
    EXPECT_FALSE(RectInRegion(a, &outside));
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_AND), ERROR);
    for (HRGN r : {a, b, d, left, right}) {
        DeleteObject(r);
    }
}
