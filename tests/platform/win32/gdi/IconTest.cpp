// Icons: the picture an .ico file gives (its 32 by 32 one, or the first), malformed files refused, an icon
// loaded from a resource module drawn onto a raster at its own size and stretched; the host's cursors with
// their hot spots.
#include "platform/win32/Win32.h"
#include "tests/graphics/support/TestIcon.h"

#include <gtest/gtest.h>

#include <string>

using zvr::test::IcoFile;
using zvr::test::kClearPixel;

namespace {

// A COLORREF keeps red in its lowest byte, so this is 0x0000C8, while a parsed picture holds the
// same red as 0xC80000; the two forms must not be compared directly.
constexpr COLORREF kIconRed = RGB(200, 0, 0);
constexpr COLORREF kIconBlue = RGB(0, 0, 200);

// The left half covered, red above and blue below; the right half clear.
std::uint32_t Halves(int size, int x, int y) {
    // With size 32, (15, 15) is red, (15, 16) is blue and every x from 16 up is clear.
    return x >= size / 2 ? kClearPixel : y < size / 2 ? kIconRed : kIconBlue;
}

} // namespace

// The 32 pixel picture is neither first nor largest here, so picking by position or by size alone
// would fail.
TEST(IcoFile, GivesThe32PixelPictureOrTheFirstWithItsMask) {
    const auto icon = zvr::win32::ParseIco(IcoFile({16, 32, 48}, Halves));
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->width, 32);
    ASSERT_EQ(icon->height, 32);
    // Rows run from the top, 32 pixels each, so this index suits only the 32 pixel pictures: (15,
    // 31) is 31 * 32 + 15 = 1007.
    const auto at = [&](int x, int y) { return size_t(y * 32 + x); };
    EXPECT_EQ(icon->mask[at(0, 0)], 0u);
    EXPECT_EQ(icon->image[at(0, 0)], 0xC80000u); // 0x00RRGGBB
    EXPECT_EQ(icon->image[at(15, 31)], 0x0000C8u);
    EXPECT_EQ(icon->mask[at(16, 0)], 0xFFFFFFu);
    EXPECT_EQ(icon->image[at(16, 0)], 0u);

    // Without a 32 pixel picture the first one wins, not the larger 48.
    const auto first = zvr::win32::ParseIco(IcoFile({16, 48}, Halves));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 16);

    // A 32-bit picture with an empty mask is clear where its alpha is.
    const auto alpha = zvr::win32::ParseIco(IcoFile({32}, Halves, 32));
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->mask[at(0, 0)], 0u);
    EXPECT_EQ(alpha->image[at(0, 0)], 0xC80000u);
    EXPECT_EQ(alpha->mask[at(16, 0)], 0xFFFFFFu);
    EXPECT_EQ(alpha->image[at(16, 0)], 0u);
}

// Each case spoils one thing in a file that parses, so a refusal can be put down to that change
// alone.
TEST(IcoFile, MalformedFilesAreRefused) {
    const std::vector<BYTE> good = IcoFile({32}, Halves);
    ASSERT_TRUE(zvr::win32::ParseIco(good));
    // Writes v lowest byte first, as the file stores its numbers: 63 becomes 3F 00 00 00.
    const auto put32 = [](std::vector<BYTE>& b, size_t at, DWORD v) {
        for (int i = 0; i < 4; ++i) {
            b[at + size_t(i)] = BYTE(v >> (8 * i));
        }
    };
    // The directory's header takes 6 bytes and its single entry 16, so the picture starts at 22.
    // In the entry, +8 is the picture's byte count and +12 its offset; in the picture's header, +4
    // is the width, +8 the height and +16 the compression.
    constexpr size_t kEntry = 6, kPicture = 22;
    struct Case {
        std::string name;
        // A plain function pointer takes only lambdas that capture nothing, so put32 is handed in
        // as an argument.
        void (*forge)(std::vector<BYTE>&, decltype(put32)&);
    };
    // The numbers aim at separate checks. Setting b[5], the count's high byte, claims 257
    // pictures. 22 + 0xFFFFFFF0 wraps to 6 in 32 bits, so a careless sum would seem to fit. Four
    // bytes less is one mask row of 32 one-bit pixels. The height counts colour and mask rows
    // together, 64 for 32, so 63 cannot be halved, while 0x7FFFFFFE is even and must fail for its
    // size.
    const Case cases[] = {
        {"cut by one byte", [](auto& b, auto&) { b.pop_back(); }},
        {"cut inside the directory", [](auto& b, auto&) { b.resize(12); }},
        {"empty", [](auto& b, auto&) { b.clear(); }},
        {"a cursor", [](auto& b, auto&) { b[2] = 2; }},
        {"no pictures", [](auto& b, auto&) { b[4] = 0; }},
        {"more pictures than the file holds", [](auto& b, auto&) { b[5] = 1; }},
        {"picture larger than the file", [](auto& b, auto& put) { put(b, kEntry + 8, 0xFFFFFFF0u); }},
        {"picture beyond the file", [](auto& b, auto& put) { put(b, kEntry + 12, 0xFFFFFFF0u); }},
        {"picture too short for its mask",
         [](auto& b, auto& put) { put(b, kEntry + 8, DWORD(b.size() - 22 - 4)); }},
        {"odd height", [](auto& b, auto& put) { put(b, kPicture + 8, 63); }},
        {"forged height", [](auto& b, auto& put) { put(b, kPicture + 8, 0x7FFFFFFEu); }},
        {"forged width", [](auto& b, auto& put) { put(b, kPicture + 4, 0x10000u); }},
        {"core header", [](auto& b, auto& put) { put(b, kPicture, 12); }},
        {"compressed", [](auto& b, auto& put) { put(b, kPicture + 16, BI_RLE8); }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        c.forge(bytes, put32);
        EXPECT_FALSE(zvr::win32::ParseIco(bytes)) << c.name;
        EXPECT_EQ(zvr::win32::CreateIconFromIco(bytes), nullptr) << c.name;
    }
}

TEST(Icon, LoadedFromResourcesAndDrawnThroughTheDc) {
    HINSTANCE module = ResourceCreateModule("icons");
    ResourceGetModule(module)->AddBinary(RT_ICON, 9, IcoFile({32}, Halves));
    // These four bytes end before the directory's picture count, and 11 is never added: unreadable
    // and absent icons both load as null.
    ResourceGetModule(module)->AddBinary(RT_ICON, 10, {0, 0, 1, 0});
    EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(10)), nullptr);
    EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(11)), nullptr);
    HICON icon = LoadIcon(module, MAKEINTRESOURCE(9));
    ASSERT_NE(icon, nullptr);

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 60, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    // White differs from both icon colours and from black, so a clear pixel that was painted would
    // show.
    PatBlt(dc, 0, 0, 60, 40, WHITENESS);
    EXPECT_TRUE(DrawIcon(dc, 4, 4, icon));
    EXPECT_TRUE(DrawIconEx(dc, 40, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
    // Own size: covered pixels take the icon's colours, clear ones keep the white under them.
    EXPECT_EQ(GetPixel(dc, 3, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 4), kIconRed);
    // Drawn at (4, 4), the icon's pixel (15, 31) lands here, the last covered column and bottom
    // row; column 20 is the first clear one.
    EXPECT_EQ(GetPixel(dc, 19, 35), kIconBlue);
    EXPECT_EQ(GetPixel(dc, 20, 4), RGB(255, 255, 255));
    // Stretched to 16 by 16.
    EXPECT_EQ(GetPixel(dc, 42, 2), kIconRed);
    EXPECT_EQ(GetPixel(dc, 42, 13), kIconBlue);
    EXPECT_EQ(GetPixel(dc, 53, 2), RGB(255, 255, 255));
    // Row 17 lies below the 16 stretched rows; an icon drawn at its own 32 rows would be blue
    // here.
    EXPECT_EQ(GetPixel(dc, 42, 17), RGB(255, 255, 255));

    EXPECT_TRUE(DestroyIcon(icon));
    // A destroyed handle is refused from then on, both for destroying and for drawing.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, icon));
    // The DC goes first because the bitmap is still selected into it.
    DeleteDC(dc);
    DeleteObject(bitmap);
    ResourceFreeModule(module);
}

TEST(Icon, TheHostsCornerIconLoads) {
    HINSTANCE module = ResourceLoadModule(ZVR_TEST_DATA "/../../../../host/zvr2-report-resources.txt");
    ASSERT_NE(module, nullptr);
    HICON icon = LoadIcon(module, MAKEINTRESOURCE(4118));
    EXPECT_NE(icon, nullptr);
    EXPECT_TRUE(DestroyIcon(icon));
    ResourceFreeModule(module);
}

TEST(Cursor, TheHostsCursorsLoadOnceWithTheirPicturesAndHotSpots) {
    HINSTANCE module = ResourceLoadModule(ZVR_TEST_DATA "/../../../../host/zvr2-report-resources.txt");
    ASSERT_NE(module, nullptr);
    for (UINT id : {4097u, 4099u, 4111u}) {
        HCURSOR cursor = LoadCursor(module, MAKEINTRESOURCE(id));
        ASSERT_NE(cursor, nullptr) << id;
        EXPECT_EQ(LoadCursor(module, MAKEINTRESOURCE(id)), cursor) << "loaded once: " << id;
        const zvr::win32::CursorImage* picture = zvr::win32::FindCursor(cursor);
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_EQ(picture->picture.width, 32);
        EXPECT_EQ(picture->hotSpot.x, 15);
        EXPECT_EQ(picture->hotSpot.y, 15);
        // Black at the hot spot, clear in the corner.
        EXPECT_EQ(picture->picture.mask[15 * 32 + 15], 0u) << id;
        // Clear pixels hold 0 in the image too, so only together with the mask's 0 does this mean
        // black.
        EXPECT_EQ(picture->picture.image[15 * 32 + 15], 0u) << id;
        EXPECT_EQ(picture->picture.mask[0], 0xFFFFFFu) << id;
    }
    // The system arrow has a handle but no picture of its own to find.
    EXPECT_EQ(zvr::win32::FindCursor(LoadCursor(nullptr, IDC_ARROW)), nullptr);
    ResourceFreeModule(module);
}

TEST(Cursor, AnIconIsNoCursorNorACursorAnIcon) {
    std::vector<BYTE> file = IcoFile({32}, Halves);
    EXPECT_FALSE(zvr::win32::ParseCur(file));
    file[2] = 2; // the directory's type: a cursor
    EXPECT_TRUE(zvr::win32::ParseCur(file));
    EXPECT_FALSE(zvr::win32::ParseIco(file));
    // The hot spot stays inside the picture whatever the entry says.
    file[6 + 4] = 200;
    // In a cursor's entry, bytes 4 and 6 start the hot spot's x and y. Both 200 and 40 lie outside
    // 32 pixels and come back as 31, the last column and row.
    file[6 + 6] = 40;
    const auto cursor = zvr::win32::ParseCur(file);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotSpot.x, 31);
    EXPECT_EQ(cursor->hotSpot.y, 31);
}

TEST(Cursor, AHostCursorThatCannotBeReadIsStillAHandleWithoutAPicture) {
    // Cursor 200 names no file and 201 names an .ico file; either way the load gives a handle, and
    // only FindCursor tells that there is no picture.
    HINSTANCE module = ResourceLoadModuleText(
        "CURSOR 200\nCURSOR 201 \"" ZVR_TEST_DATA "/../../../../host/table-corner.ico\"\n", "cursors", "");
    ASSERT_NE(module, nullptr);
    for (UINT id : {200u, 201u}) {
        HCURSOR cursor = LoadCursor(module, MAKEINTRESOURCE(id));
        EXPECT_NE(cursor, nullptr) << id;
        EXPECT_EQ(zvr::win32::FindCursor(cursor), nullptr) << id;
    }
    ResourceFreeModule(module);
}
