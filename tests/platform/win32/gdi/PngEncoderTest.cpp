// Bitmaps written as PNG files, read back with a decoder of our own: every pixel returns.
#include "platform/win32/Win32.h"
#include "platform/win32/gdi/DeviceContext.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace zvr::win32;

namespace {

std::uint32_t BigEndian(const std::string& s, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<unsigned char>(s[at + 3]);
}

struct Decoded {
    int width = 0, height = 0;
    int colourType = 0;              // 2 RGB, 3 palette indexes
    std::vector<std::string> chunks; // types, in order
    std::vector<unsigned char> rgb;  // rows of R, G, B
};

// Checks the signature and every chunk's CRC, inflates the image data, undoes the row filters
// (none, sub, up, average, Paeth) and looks palette indexes up; 8-bit RGB or palette only.
Decoded Decode(const std::string& file) {
    Decoded d;
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string data, palette;
    for (size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t size = BigEndian(file, at);
        const std::string type = file.substr(at + 4, 4);
        const auto* typed = reinterpret_cast<const Bytef*>(file.data() + at + 4);
        EXPECT_EQ(crc32(0L, typed, size + 4), BigEndian(file, at + 8 + size)) << type;
        if (type == "IHDR") {
            d.width = static_cast<int>(BigEndian(file, at + 8));
            d.height = static_cast<int>(BigEndian(file, at + 12));
            d.colourType = static_cast<unsigned char>(file[at + 17]);
            EXPECT_EQ(file[at + 16], 8); // bits per sample
            EXPECT_EQ(file.substr(at + 18, 3), std::string(3, '\0'));
        } else if (type == "PLTE") {
            palette = file.substr(at + 8, size);
        } else if (type == "IDAT") {
            data += file.substr(at + 8, size);
        }
        d.chunks.push_back(type);
        at += 12 + size;
    }
    EXPECT_TRUE(d.colourType == 2 || d.colourType == 3) << d.colourType;
    const size_t bpp = d.colourType == 3 ? 1 : 3;
    const size_t row = static_cast<size_t>(d.width) * bpp;
    std::vector<unsigned char> raw((row + 1) * static_cast<size_t>(d.height));
    uLongf rawSize = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    EXPECT_EQ(rawSize, raw.size());
    std::vector<unsigned char> samples(row * static_cast<size_t>(d.height), 0);
    for (int y = 0; y < d.height; ++y) {
        const unsigned char* in = &raw[(row + 1) * static_cast<size_t>(y)];
        unsigned char* out = &samples[row * static_cast<size_t>(y)];
        const unsigned char* up = y > 0 ? out - row : nullptr;
        for (size_t i = 0; i < row; ++i) {
            const int a = i >= bpp ? out[i - bpp] : 0, b = up ? up[i] : 0,
                      c = up && i >= bpp ? up[i - bpp] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int predictor[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            out[i] = static_cast<unsigned char>(in[1 + i] + predictor[in[0] < 5 ? in[0] : 0]);
        }
    }
    if (d.colourType == 2) {
        d.rgb = std::move(samples);
        return d;
    }
    EXPECT_TRUE(!palette.empty() && palette.size() % 3 == 0 && palette.size() <= 3 * 256) << palette.size();
    for (unsigned char index : samples) {
        EXPECT_LT(3u * index, palette.size());
        for (size_t k = 0; k < 3; ++k)
            d.rgb.push_back(
                3u * index + k < palette.size() ? static_cast<unsigned char>(palette[3u * index + k]) : 0);
    }
    return d;
}

TEST(PngEncoderTest, EveryPixelReturns) {
    // A plot-like picture is white with a few lines; stripes change colour every few rows.
    enum Kind { Noise, Plot, Cycle, Stripes };
    struct Case {
        int width, height;
        Kind kind;
        int colours;    // of a cycle through that many colours
        int colourType; // palette indexes for 256 colours or fewer, else RGB
    };
    // A single pixel, odd widths, noise that fills more than one image data chunk, and the most
    // colours a palette holds. Large pictures are packed in bands of rows: a single wide row,
    // bands of a few rows each, lines crossing from band to band, and colours that
    // first appear in a later band, each band holding fewer than 257 but all bands together
    // 256 or 257, and a single column of bands of thousands of rows.
    const Case cases[] = {{1, 1, Noise, 0, 3},     {3, 2, Noise, 0, 3},         {1125, 17, Plot, 0, 3},
                          {300, 250, Noise, 0, 2}, {40, 30, Cycle, 256, 3},     {40, 30, Cycle, 257, 2},
                          {30001, 1, Noise, 0, 2}, {32000, 9, Plot, 0, 3},      {1003, 601, Plot, 0, 3},
                          {701, 400, Noise, 0, 2}, {600, 601, Stripes, 256, 3}, {600, 601, Stripes, 257, 2},
                          {1, 32000, Noise, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = c.width;
        info.bmiHeader.biHeight = -c.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        auto* pixels = static_cast<std::uint32_t*>(bits);
        std::uint32_t state = 99;
        for (int i = 0; i < c.width * c.height; ++i) {
            state = state * 1664525u + 1013904223u;
            const bool line = i % c.width == i / c.width * 7 % c.width || i / c.width == 5;
            const auto stripe = static_cast<std::uint32_t>(i / c.width * c.colours / c.height);
            pixels[i] = c.kind == Noise     ? state >> 8
                        : c.kind == Cycle   ? 0x101u * static_cast<std::uint32_t>(i % c.colours)
                        : c.kind == Stripes ? 0x101u * stripe
                        : line              ? 0x1F77B4u
                                            : 0xFFFFFFu;
        }
        const std::string path = testing::TempDir() + "zvr-png-encoder.png";
        ASSERT_TRUE(SaveBitmapAsPng(bitmap, path.c_str()));
        std::ifstream in(path, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const Decoded d = Decode(file);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.colourType, c.colourType);
        ASSERT_GE(d.chunks.size(), 3u);
        EXPECT_EQ(d.chunks.front(), "IHDR");
        EXPECT_EQ(d.chunks.back(), "IEND");
        ASSERT_EQ(d.rgb.size(), static_cast<size_t>(c.width * c.height * 3));
        for (int i = 0; i < c.width * c.height; ++i) {
            const unsigned char* rgb = &d.rgb[3 * static_cast<size_t>(i)];
            const std::uint32_t got = static_cast<std::uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
            ASSERT_EQ(got, pixels[i] & 0xFFFFFFu) << i;
        }
        if (c.width == 300) {
            EXPECT_GT(std::count(d.chunks.begin(), d.chunks.end(), "IDAT"), 1);
        }
        DeleteObject(bitmap);
    }
    EXPECT_FALSE(SaveBitmapAsPng(nullptr, (testing::TempDir() + "zvr-none.png").c_str()));
}

} // namespace
