// PNG files state the resolution they were drawn at, in the chunk viewers read for it.
#include "platform/win32/gdi/PngResolution.h"
#include "platform/win32/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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
