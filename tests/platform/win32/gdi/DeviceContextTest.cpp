/*
 * Checks the state a device context carries and the objects selected into it, together with device
 * capabilities and the system's colours and metrics. The mapping tests set extents and origins,
 * send single points through LPtoDP or DPtoLP and compare them with worked values. The state tests
 * change a setting, look at the previous value handed back, and save and restore around it. Memory
 * DCs answer as a screen of 96 dots per inch, PDF DCs as a printer of 600. Order matters within a
 * test, since calls build on the mapping, saved levels or selected objects left by earlier ones.
 */
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using namespace zvr::win32;

namespace {

class Dc : public ::testing::Test {
protected:
    void SetUp() override { dc = CreateCompatibleDC(nullptr); }
    void TearDown() override { DeleteDC(dc); }

    // LPtoDP converts in place, so the helper works on its own copy and hands that back.
    POINT ToDevice(int x, int y) {
        POINT p{x, y};
        LPtoDP(dc, &p, 1);
        return p;
    }
    POINT ToLogical(int x, int y) {
        POINT p{x, y};
        DPtoLP(dc, &p, 1);
        return p;
    }

    HDC dc = nullptr;
};

// Copies the point first, so that a ToDevice or ToLogical call passed in runs once for both
// checks.
#define EXPECT_POINT(p, ex, ey)                                                                              \
    do {                                                                                                     \
        const POINT q = (p);                                                                                 \
        EXPECT_EQ(q.x, ex);                                                                                  \
        EXPECT_EQ(q.y, ey);                                                                                  \
    } while (0)

} // namespace

TEST_F(Dc, FixedModesMapThroughTheScreenResolution) {
    // Logical units per inch and the device point of (u, u), where u is one inch, at 96 dots per inch.
    const struct {
        int mode;
        int perInch;
    } modes[] = {
        {MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        SetMapMode(dc, m.mode);
        // Y grows upwards in the fixed modes, so a positive logical y lands at a negative device
        // y.
        EXPECT_POINT(ToDevice(m.perInch, m.perInch), 96, -96);
        EXPECT_POINT(ToDevice(-m.perInch / 2, -m.perInch / 2), -48, 48);
        SIZE window, viewport;
        GetWindowExtEx(dc, &window);
        GetViewportExtEx(dc, &viewport);
        // The fixed modes are kept as a ratio of extents, units per inch over 96 dots: 254 units
        // of MM_LOMETRIC come to 254 * 96 / 254 = 96.
        EXPECT_EQ(window.cx, m.perInch);
        EXPECT_EQ(viewport.cy, -96);
    }
}

TEST_F(Dc, MappingRoundsToTheNearestUnitHalvesUp) {
    SetMapMode(dc, MM_HIENGLISH);          // 0.096 device units per logical unit
    EXPECT_POINT(ToDevice(5, -5), 0, 0);   // 0.48
    EXPECT_POINT(ToDevice(6, -6), 1, 1);   // 0.576
    EXPECT_POINT(ToDevice(-6, 6), -1, -1); // -0.576
    // 139 * 0.096 = 13.344, which rounds down.
    EXPECT_POINT(ToDevice(139, -139), 13, 13);
    EXPECT_POINT(ToLogical(1, 1), 10, -10); // 10.42
    EXPECT_POINT(ToLogical(3, -3), 31, 31); // 31.25
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 4, 4, nullptr);
    SetViewportExtEx(dc, 2, 2, nullptr);
    EXPECT_POINT(ToDevice(1, 3), 1, 2);    // 0.5 and 1.5 go up
    EXPECT_POINT(ToDevice(-1, -3), 0, -1); // -0.5 and -1.5 go up too
}

// Far-off points stop where two device coordinates still subtract within an int; logical ones do not.
TEST_F(Dc, DevicePointsStayInsideTheDeviceRange) {
    constexpr LONG kLimit = DeviceContext::kDeviceLimit;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 1000, -1000, nullptr);
    // 134217 * 1000 is still inside the range and passes unchanged, while one unit more is cut to
    // the limit. The top value is kLimit - 1 and the bottom one -kLimit.
    EXPECT_POINT(ToDevice(134217, -134217), 134217000, 134217000);
    EXPECT_POINT(ToDevice(134218, -134218), kLimit - 1, kLimit - 1);
    // Both products run far below the range: the x scale is positive with a negative x, the y
    // scale negative with a positive y.
    EXPECT_POINT(ToDevice(INT32_MIN, INT32_MAX), -kLimit, -kLimit);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
    // At 1000 logical units per pixel the result is beyond a 32-bit integer, so it stops at the
    // integer's own ends instead of wrapping.
    EXPECT_POINT(ToLogical(kLimit, -kLimit), INT32_MAX, INT32_MIN);
}

TEST_F(Dc, PenWidthsInDeviceUnitsStayBetweenOneAndTheWidest) {
    // WidthToDevice is a method of the context object and has no GDI call, so the test fetches the
    // object behind the handle.
    DeviceContext* context = DeviceContext::FromHandle(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2, 2, nullptr);
    SetViewportExtEx(dc, 3, 3, nullptr);
    // The scale is 3 / 2. Width 0 is raised to one pixel, -10 counts by its size and gives 15,
    // 10922 gives 16383, and a billion is held at the widest pen.
    EXPECT_EQ(context->WidthToDevice(0), 1.0);
    EXPECT_EQ(context->WidthToDevice(-10), 15.0);
    EXPECT_EQ(context->WidthToDevice(10922), 16383.0);
    EXPECT_EQ(context->WidthToDevice(1000000000), DeviceContext::kWidestPen);
}

TEST_F(Dc, ReportPageKeepsTheThousandthInchScaleWithYDownwards) {
    SetMapMode(dc, MM_HIENGLISH);
    // Switching to MM_ANISOTROPIC keeps the extents of the mode before it, so the two calls must
    // come in this order to start from 1000 units per 96 pixels.
    SetMapMode(dc, MM_ANISOTROPIC);
    SIZE window, viewport;
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    EXPECT_EQ(window.cx, 1000);
    EXPECT_EQ(window.cy, 1000);
    EXPECT_EQ(viewport.cx, 96);
    EXPECT_EQ(viewport.cy, -96);
    // With both y extents negative the ratio is positive and y runs downwards. A page of 8500 by
    // 11000 units then gives 8500 * 0.096 = 816 by 11000 * 0.096 = 1056 pixels.
    SetWindowExtEx(dc, window.cx, -window.cy, nullptr);
    SetViewportExtEx(dc, viewport.cx, viewport.cy, nullptr);
    EXPECT_POINT(ToDevice(1000, 1000), 96, 96);
    EXPECT_POINT(ToDevice(8500, 11000), 816, 1056);
    EXPECT_POINT(ToLogical(96, 48), 1000, 500);

    // Measuring a size in thousandths of an inch, as the report code does around SaveDC.
    SetMapMode(dc, MM_TEXT);
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_HIENGLISH);
    POINT size = ToDevice(1000, 500);
    // The restore brings MM_TEXT back before DPtoLP runs, so the device size passes through
    // unchanged and keeps its negative height.
    RestoreDC(dc, saved);
    DPtoLP(dc, &size, 1);
    EXPECT_POINT(size, 96, -48);
}

TEST_F(Dc, NegativeExtentsAndOriginsMirror) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, -200, 50, nullptr);
    SetViewportOrgEx(dc, 300, 0, nullptr);
    SetWindowOrgEx(dc, 10, -10, nullptr);
    // The window origin is subtracted, the result scaled and the viewport origin added: x is (20 -
    // 10) * -2 + 300 = 280 and y is (10 + 10) * 0.5 = 10.
    EXPECT_POINT(ToDevice(20, 10), 280, 10);
    EXPECT_POINT(ToLogical(280, 10), 20, 10);
    OffsetWindowOrgEx(dc, 10, 0, nullptr);
    // The window origin is now at x = 20, so the point falls on the viewport origin.
    EXPECT_POINT(ToDevice(20, 10), 300, 10);
}

TEST_F(Dc, IsotropicShrinksTheLargerViewportScale) {
    SetMapMode(dc, MM_ISOTROPIC);
    // The window extents come first because the viewport extents are fitted against them.
    SetWindowExtEx(dc, 100, 100, nullptr);
    const struct {
        SIZE asked, got;
    } cases[] = {{{200, 100}, {100, 100}}, {{200, -400}, {200, -200}}, {{-50, 300}, {-50, 50}}};
    // The axis with the larger scale is cut to the smaller one and keeps its sign. For 200 by -400
    // the scales are 2 and 4, so the height becomes -200; for -50 by 300 they are 0.5 and 3, so it
    // becomes 50.
    for (const auto& c : cases) {
        SetViewportExtEx(dc, c.asked.cx, c.asked.cy, nullptr);
        SIZE viewport;
        GetViewportExtEx(dc, &viewport);
        EXPECT_EQ(viewport.cx, c.got.cx);
        EXPECT_EQ(viewport.cy, c.got.cy);
    }
}

TEST_F(Dc, ExtentsChangeOnlyInTheScalableModes) {
    SIZE old;
    // In MM_TEXT the call reports success yet leaves the extents at 1, as the next read shows.
    EXPECT_TRUE(SetWindowExtEx(dc, 10, 20, &old));
    SIZE window;
    GetWindowExtEx(dc, &window);
    EXPECT_EQ(window.cx, 1);
    SetMapMode(dc, MM_ANISOTROPIC);
    // A zero extent would make the scale undefined, so it is refused.
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 20, nullptr));
    SetWindowExtEx(dc, 10, 20, nullptr);
    // Returning to MM_TEXT discards the 10 by 20 extents set just before.
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_ANISOTROPIC);
    GetWindowExtEx(dc, &window);
    EXPECT_EQ(window.cx, 1);
    // An unknown mode gives 0, which is not the number of any mapping mode.
    EXPECT_EQ(SetMapMode(dc, 99), 0);
}

TEST_F(Dc, SaveAndRestoreIncludingRelativeLevels) {
    SetTextColor(dc, RGB(1, 0, 0));
    // SaveDC returns the depth of the stack after the push, and that number is the level RestoreDC
    // takes.
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, RGB(2, 0, 0));
    SetMapMode(dc, MM_LOMETRIC);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(3, 0, 0));
    MoveToEx(dc, 5, 6, nullptr);
    EXPECT_EQ(SaveDC(dc), 3);
    SetTextColor(dc, RGB(4, 0, 0));

    // Three levels are saved, so neither level 4 nor four steps back exists. The failed calls must
    // leave the stack alone for the restores below to work.
    EXPECT_FALSE(RestoreDC(dc, 4));
    EXPECT_FALSE(RestoreDC(dc, -4));
    EXPECT_TRUE(RestoreDC(dc, -1)); // the level saved last
    EXPECT_EQ(GetTextColor(dc), RGB(3, 0, 0));
    // Restoring a level removes it and those above it, so this leaves the stack empty. That is why
    // level 1 is refused next and the following SaveDC returns 1 again.
    EXPECT_TRUE(RestoreDC(dc, -2)); // now levels 1 and 2 remain: back to 1
    EXPECT_EQ(GetTextColor(dc), RGB(1, 0, 0));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_FALSE(RestoreDC(dc, 1));
    EXPECT_EQ(SaveDC(dc), 1);
    SetMapMode(dc, MM_TWIPS);
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
}

TEST_F(Dc, AttributesStartAsWindowsSetsThem) {
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextAlign(dc), UINT(TA_LEFT | TA_TOP));
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));

    // The setters hand back the value they replace, so the defaults are checked a second time
    // here.
    EXPECT_EQ(SetTextAlign(dc, TA_BASELINE | TA_CENTER | TA_UPDATECP), UINT(TA_LEFT | TA_TOP));
    EXPECT_EQ(GetTextAlign(dc), UINT(TA_BASELINE | TA_CENTER | TA_UPDATECP));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // A mode that does not exist is refused with 0.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    POINT old;
    MoveToEx(dc, 3, 4, &old);
    EXPECT_POINT(old, 0, 0);
    LineTo(dc, 7, 8);
    GetCurrentPositionEx(dc, &old);
    // LineTo moves the current position to its end point, which is how the next line would
    // continue from there.
    EXPECT_POINT(old, 7, 8);
}

TEST_F(Dc, SelectObjectReturnsThePreviousObjectAndKeepsDeletedOnesAlive) {
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(pen)); // still selected: goes when the DC lets go of it
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), reinterpret_cast<HGDIOBJ>(pen));
    MoveToEx(dc, 0, 0, nullptr);
    EXPECT_TRUE(LineTo(dc, 1, 1));
    // Counted while the deleted pen is still held by the DC; selecting another pen frees it, so
    // the table must shrink by exactly one.
    const size_t before = GdiObjectTable::Count();
    SelectObject(dc, GetStockObject(WHITE_PEN));
    EXPECT_EQ(GdiObjectTable::Count(), before - 1);
    EXPECT_EQ(GetObjectType(pen), 0);
    // The handle is dead now, and selecting it fails instead of bringing the pen back.
    EXPECT_EQ(SelectObject(dc, pen), nullptr);

    // A saved state holds its objects as well.
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(dc, brush);
    SaveDC(dc);
    // The brush is now held by the saved state alone, so deleting it here must not free it before
    // the restore puts it back.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    DeleteObject(brush);
    RestoreDC(dc, -1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), reinterpret_cast<HGDIOBJ>(brush));
    LOGBRUSH lb;
    EXPECT_EQ(GetObject(GetCurrentObject(dc, OBJ_BRUSH), sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(9, 9, 9));

    // Bitmaps only go into memory DCs.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    EXPECT_NE(SelectObject(dc, bitmap), nullptr);
    HDC pdf = CreatePdfDC((::testing::TempDir() + "select.pdf").c_str(), 100, 100);
    // The PDF DC is not a memory DC, so the same bitmap that was accepted above is refused.
    EXPECT_EQ(SelectObject(pdf, bitmap), nullptr);
    DeleteDC(pdf);
}

TEST(GdiObjects, GetObjectDescribesPensBrushesFontsAndBitmaps) {
    HPEN pen = CreatePen(PS_DOT, 0, RGB(10, 20, 30));
    LOGPEN lp{};
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(lp.lopnWidth.x, 0);
    EXPECT_EQ(lp.lopnColor, RGB(10, 20, 30));
    // With no buffer GetObject returns the size that a caller has to provide.
    EXPECT_EQ(GetObject(pen, 0, nullptr), int(sizeof(LOGPEN)));
    DeleteObject(pen);

    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(1, 1, 1));
    LOGBRUSH lb{};
    GetObject(hatch, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, UINT(BS_HATCHED));
    EXPECT_EQ(lb.lbHatch, ULONG_PTR(HS_CROSS));
    DeleteObject(hatch);
    EXPECT_EQ(CreateHatchBrush(9, 0), nullptr);

    LOGFONT lf{};
    lf.lfHeight = -139;
    lf.lfEscapement = 900;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    LOGFONT back{};
    EXPECT_EQ(GetObject(font, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(back.lfHeight, -139);
    EXPECT_EQ(back.lfEscapement, 900);
    EXPECT_STREQ(back.lfFaceName, "Arial");
    DeleteObject(font);

    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetObjectType(GetCurrentObject(dc, OBJ_BITMAP)), OBJ_BITMAP);
    BITMAP bm{};
    GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1); // a fresh memory DC holds a monochrome pixel
    HDC screenLike = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screenLike, 30, 20);
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 30);
    EXPECT_EQ(bm.bmHeight, 20);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1); // compatible with the monochrome memory DC
    DeleteObject(bitmap);
    DeleteDC(screenLike);
    DeleteDC(dc);

    // The delete reports success, but the type check after it finds the pen still there.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))); // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(std::uintptr_t(0x1234))));
}

TEST(GdiObjects, PalettesAreAcceptedAndRealisedOverTrueColour) {
    // LOGPALETTE declares one entry; this struct has the same layout with room for three.
    struct {
        WORD version, count;
        PALETTEENTRY entries[3];
    } lp{0x300, 3, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(10, 200, 30)), 1u);
    PALETTEENTRY e[3];
    // Five entries are asked for from index 1 but two remain, so e[1] is the blue entry at index
    // 2.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 5, e), 2u);
    EXPECT_EQ(e[1].peBlue, 255);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SelectPalette(dc, palette, FALSE)), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(dc), 0u);
    // Puts the default palette back, so that ours is not selected when it is deleted.
    SelectPalette(dc, reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
    DeleteDC(dc);
    DeleteObject(palette);
    // CreatePalette accepts version 0x300 and refuses this one.
    lp.version = 0x200;
    EXPECT_EQ(CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp)), nullptr);
}

TEST(DeviceCaps, ScreenMemoryAndPdfDevices) {
    HDC memory = CreateCompatibleDC(nullptr);
    const std::string path = ::testing::TempDir() + "caps.pdf";
    // A page of 612 by 792 points is 8.5 by 11 inches, at 600 dots per inch 5100 by 6600 pixels.
    // The sizes in millimetres are rounded: 8.5 * 25.4 = 215.9 gives 216, and 1024 / 96 * 25.4 =
    // 270.9 gives 271.
    HDC pdf = CreatePdfDC(path.c_str(), 612, 792); // US letter
    const struct {
        int index, memory, pdf;
    } rows[] = {
        {HORZRES, 1024, 5100},       {VERTRES, 768, 6600},   {LOGPIXELSX, 96, 600},
        {LOGPIXELSY, 96, 600},       {HORZSIZE, 271, 216},   {VERTSIZE, 203, 279},
        {BITSPIXEL, 32, 24},         {PLANES, 1, 1},         {TECHNOLOGY, DT_RASDISPLAY, DT_RASPRINTER},
        {PHYSICALWIDTH, 1024, 5100}, {PHYSICALOFFSETX, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(GetDeviceCaps(memory, row.index), row.memory);
        EXPECT_EQ(GetDeviceCaps(pdf, row.index), row.pdf);
    }
    EXPECT_EQ(GetObjectType(memory), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(pdf), OBJ_DC);
    EXPECT_FALSE(DeviceContext::FromHandle(memory)->IsPrinting());
    EXPECT_TRUE(DeviceContext::FromHandle(pdf)->IsPrinting());
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
    DeleteDC(pdf);
    DeleteDC(memory);
    std::remove(path.c_str());
    // The file cannot be created in a directory that does not exist, and the failure shows as a
    // null DC.
    EXPECT_EQ(CreatePdfDC("/nonexistent-dir/x.pdf", 612, 792), nullptr);
}

TEST(DeviceCaps, PdfInfoDcAnswersAsThePdfPageAndDrawsNowhere) {
    const std::string path = ::testing::TempDir() + "info.pdf";
    HDC pdf = CreatePdfDC(path.c_str(), 612, 792);
    HDC info = CreatePdfInfoDC(612, 792);
    ASSERT_NE(info, nullptr);
    // Runs over the whole span of indexes, whether or not they name a capability, so the two DCs
    // must also agree on unknown ones.
    for (int index = 0; index <= 128; ++index)
        EXPECT_EQ(GetDeviceCaps(info, index), GetDeviceCaps(pdf, index)) << index;
    EXPECT_EQ(GetObjectType(info), OBJ_DC);
    EXPECT_TRUE(DeviceContext::FromHandle(info)->IsPrinting());
    // Drawing, text and the page's end are taken without complaint.
    EXPECT_TRUE(MoveToEx(info, 100, 100, nullptr));
    EXPECT_TRUE(LineTo(info, 4000, 5000));
    EXPECT_TRUE(TextOut(info, 200, 200, "Retention", 9));
    EXPECT_GT(EndPage(info), 0);
    EXPECT_GT(EndDoc(info), 0);
    EXPECT_TRUE(DeleteDC(info));
    DeleteDC(pdf);
    std::remove(path.c_str());
    // A page needs a positive width and height.
    EXPECT_EQ(CreatePdfInfoDC(0, 792), nullptr);
    EXPECT_EQ(CreatePdfInfoDC(612, -1), nullptr);
}

TEST(SystemValues, DefaultsAndTestOverrides) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    OverrideSystemMetric(SM_CXVSCROLL, 20);
    OverrideSysColor(COLOR_WINDOW, RGB(1, 2, 3));
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 20);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
    LOGBRUSH lb{};
    // The system brush follows the overridden colour instead of keeping the one it had before.
    GetObject(GetSysColorBrush(COLOR_WINDOW), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_WINDOW))); // not really deleted
    EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_WINDOW)), OBJ_BRUSH);
    // The overrides belong to no DC or fixture, so without this reset they would stay in force
    // after the test.
    ResetSystemValues();
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
}
