// PNG files state the resolution they were drawn at, in the chunk viewers read for it.
#include "platform/win32/gdi/png/PngResolution.h"
#include "platform/win32/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace zvr::win32;

TEST(PngResolution, SavedBitmapsCarryTheirDotsPerInchAfterTheHeader) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    const std::string path = ::testing::TempDir() + "zvr-resolution.png";
    // 150 dpi is 5906 pixels per metre both ways (0x1712), the unit a metre, then the chunk's CRC.
    const std::vector<unsigned char> expected{0,    0, 0, 9,    'p',  'H', 'Y',  's',  0,    0,   0x17,
                                              0x12, 0, 0, 0x17, 0x12, 1,   0x67, 0x9F, 0xD2, 0x52};
    ASSERT_TRUE(SaveBitmapAsPng(bitmap, path.c_str(), 150));
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 12, bytes.begin() + 16),
              (std::vector<unsigned char>{'I', 'H', 'D', 'R'}));
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 33, bytes.begin() + 54), expected);
    DeleteObject(bitmap);
}

TEST(PngResolution, WhatIsNoPngOrNoResolutionIsLeftAlone) {
    for (std::string png : {std::string("not a png file at all, but long enough to hold a header"),
                            std::string("\x89PNG\r\n\x1a\n", 8)}) {
        const std::string before = png;
        AddPngResolution(png, 150);
        EXPECT_EQ(png, before);
    }
    std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string(17, '\0');
    const std::string before = png;
    AddPngResolution(png, 0);
    EXPECT_EQ(png, before);
}

// A text stated in a PNG's chunks before its picture (the host's mark of its pages) is read back
// from the file's first bytes, and nothing is read beyond them, whatever a chunk's length claims.
TEST(PngResolution, ATextIsReadBackFromTheChunksBeforeThePicture) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    std::string png;
    ASSERT_TRUE(BitmapAsPng(bitmap, png, 150));
    DeleteObject(bitmap);
    AddPngText(png, "Software", "zvr2-report");
    const size_t mark = png.find("tEXt") - 4;
    std::string forged = png; // the text chunk's length past any file's end
    forged.replace(mark, 4, "\xff\xff\xff\xf0", 4);
    const struct {
        const char* what;
        std::string head;
        const char* keyword;
        std::optional<std::string> text;
    } cases[] = {
        {"the whole file", png, "Software", "zvr2-report"},
        {"its first bytes", png.substr(0, mark + 32), "Software", "zvr2-report"},
        {"bytes that end inside the text", png.substr(0, mark + 31), "Software", std::nullopt},
        {"a keyword that begins the text's", png, "Soft", std::nullopt},
        {"a keyword the text's begins", png, "Software2", std::nullopt},
        {"a length past the end", forged, "Software", std::nullopt},
        {"no PNG", "GIF89a" + png.substr(6), "Software", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PngText(c.head, c.keyword), c.text) << c.what;
}
