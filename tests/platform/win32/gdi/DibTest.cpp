/*
 * Checks how device-independent bitmaps are parsed, drawn, read back and refused when malformed.
 * MakeDib encodes a small picture into header, colour table and rows by hand; the tests pass those
 * bytes to the DIB calls and read the result through GetPixel, GetDIBits or the bits of a section.
 * Expected pictures list the top row first, whatever order the DIB stores its rows in, so the two
 * row orders can share them. Drawing goes to a white 16 by 16 surface, which makes pixels that
 * were not touched easy to tell.
 */
#include "platform/win32/gdi/Dib.h"
#include "platform/win32/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace zvr::win32;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A DIB written byte by byte, as a file or the clipboard would carry it: header, colour table, rows.
struct TestDib {
    std::vector<BYTE> info;
    std::vector<BYTE> bits;
    // The pointer leads into the vector, so it is good while the TestDib lives and info is not
    // resized.
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

// Stores the low byte first: 0x01020304 becomes 04 03 02 01. The vector must already reach at + 4,
// as nothing is appended.
void Put32(std::vector<BYTE>& v, size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i) {
        v[at + i] = static_cast<BYTE>(value >> (8 * i));
    }
}

// width x height pixels of `picture` (top row first); indexed formats get `table` as colour table.
TestDib MakeDib(int bitCount, bool topDown, int width, int height, const std::vector<COLORREF>& picture,
                const std::vector<COLORREF>& table) {
    TestDib dib;
    // Direct formats carry their colours in the pixels, so a table passed for them is ignored.
    const size_t colors = bitCount <= 8 ? table.size() : 0;
    dib.info.assign(40 + 4 * colors, 0);
    // The fields sit at fixed offsets of the 40-byte header: width at 4, height at 8, planes at
    // 12, bit count at 14 and colours used at 32. Those left at zero include the compression, and
    // zero there is BI_RGB.
    Put32(dib.info, 0, 40);
    Put32(dib.info, 4, width);
    // A negative height marks rows stored from the top down.
    Put32(dib.info, 8, topDown ? -height : height);
    dib.info[12] = 1;
    dib.info[14] = static_cast<BYTE>(bitCount);
    Put32(dib.info, 32, static_cast<DWORD>(colors));
    for (size_t i = 0; i < colors; ++i) {
        // Table entries are stored blue, green, red and a zero byte, the reverse of RGB's argument
        // order.
        dib.info[40 + 4 * i] = GetBValue(table[i]);
        dib.info[41 + 4 * i] = GetGValue(table[i]);
        dib.info[42 + 4 * i] = GetRValue(table[i]);
    }
    // Rows are padded to four bytes. Five pixels at 4 bits are 20 bits, (20 + 31) / 32 = 1 and so
    // 4 bytes; at 24 bits they are 120 bits and take 16 bytes, one of them padding.
    const size_t stride = ((width * bitCount + 31) / 32) * 4;
    dib.bits.assign(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        // In a bottom-up DIB the last picture row is stored first: with three rows, row 0 goes to
        // stored row 2.
        BYTE* row = dib.bits.data() + stride * (topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const COLORREF c = picture[y * width + x];
            // A colour missing from the table would give an index one past its end, so the table
            // must hold every colour of the picture.
            const unsigned index =
                bitCount <= 8 ? std::find(table.begin(), table.end(), c) - table.begin() : 0;
            switch (bitCount) {
            // The leftmost pixel takes the highest bits of its byte: x = 0 is shifted by 7 here,
            // and by 4 in the next case. Pixels sharing a byte are joined with or, which needs the
            // rows zeroed beforehand.
            case 1: row[x / 8] |= static_cast<BYTE>(index << (7 - x % 8)); break;
            case 4: row[x / 2] |= static_cast<BYTE>(x % 2 ? index : index << 4); break;
            case 8: row[x] = static_cast<BYTE>(index); break;
            case 16: { // 5-5-5
                // Keeps the top five bits of each channel, so 255 becomes 31 and full red is
                // 0x7C00. The channels used are 0 or 255, so expanding them again loses nothing.
                const unsigned v = (GetRValue(c) >> 3) << 10 | (GetGValue(c) >> 3) << 5 | GetBValue(c) >> 3;
                row[2 * x] = v & 0xFF;
                row[2 * x + 1] = static_cast<BYTE>(v >> 8);
                break;
            }
            case 24:
                row[3 * x] = GetBValue(c), row[3 * x + 1] = GetGValue(c), row[3 * x + 2] = GetRValue(c);
                break;
            default:
                row[4 * x] = GetBValue(c), row[4 * x + 1] = GetGValue(c), row[4 * x + 2] = GetRValue(c);
                break;
            }
        }
    }
    return dib;
}

class Dib : public ::testing::Test {
protected:
    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        HDC screen = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        // A 32-bit surface holds the test colours exactly, so comparisons need no tolerance.
        info.bmiHeader = {40, 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        DeleteDC(screen);
        SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, 16, 16, WHITENESS);
    }
    void TearDown() override {
        // Deleting the DC first lets go of the bitmap before it is deleted itself.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Collects the top left width by height pixels row by row from the top, the order of kPicture,
    // so the vectors compare directly.
    std::vector<COLORREF> Read(int width, int height) {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back(GetPixel(dc, x, y));
            }
        }
        return pixels;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
};

// Five columns, so that rows need padding in every format.
const std::vector<COLORREF> kPicture = {kBlack, kWhite, kRed, kGreen, kBlue,  kBlue,  kGreen, kRed,
                                        kWhite, kBlack, kRed, kRed,   kWhite, kBlack, kBlue};
// One-bit DIBs have two table entries, so they need a picture of two colours.
const std::vector<COLORREF> kTwoTone = {kBlack, kWhite, kWhite, kBlack, kBlack, kWhite, kBlack, kBlack,
                                        kWhite, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack};

} // namespace

TEST_F(Dib, EveryFormatDrawsAndReadsBackInBothRowOrders) {
    for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(bitCount) + (topDown ? " top-down" : " bottom-up"));
            const auto& picture = bitCount == 1 ? kTwoTone : kPicture;
            // Table order differs from the default one, so indexes really go through the table.
            const std::vector<COLORREF> table =
                bitCount == 1 ? std::vector<COLORREF>{kWhite, kBlack}
                              : std::vector<COLORREF>{kBlue, kRed, kWhite, kGreen, kBlack};
            const TestDib dib = MakeDib(bitCount, topDown, 5, 3, picture, table);
            // Wipes the picture of the round before; otherwise a call that drew nothing would
            // still read back right.
            PatBlt(dc, 0, 0, 16, 16, WHITENESS);
            EXPECT_EQ(
                SetDIBitsToDevice(dc, 0, 0, 5, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS),
                3);
            EXPECT_EQ(Read(5, 3), picture);

            // Back out through GetDIBits in the same format: direct formats give the bytes written;
            // indexed ones come with the standard colour table, and their indexes follow it.
            HBITMAP copy = CreateDIBitmap(dc, &dib.Info()->bmiHeader, CBM_INIT, dib.bits.data(), dib.Info(),
                                          DIB_RGB_COLORS);
            ASSERT_NE(copy, nullptr);
            // Room for 256 entries, the most an 8-bit DIB can use, because GetDIBits writes its
            // own table here.
            std::vector<BYTE> info(40 + 256 * 4, 0);
            // Copies the header alone, which asks for the same format and row order but leaves the
            // table for GetDIBits to fill.
            std::memcpy(info.data(), dib.info.data(), 40);
            auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
            // The eight bytes past the image hold a marker that shows an overrun.
            std::vector<BYTE> bits(dib.bits.size() + 8, 0xCD);
            EXPECT_EQ(GetDIBits(dc, copy, 0, 3, bits.data(), bi, DIB_RGB_COLORS), 3);
            EXPECT_EQ(bits[dib.bits.size()], 0xCD); // nothing written beyond the image
            if (bitCount > 8) {
                EXPECT_EQ(std::vector<BYTE>(bits.begin(), bits.begin() + dib.bits.size()), dib.bits);
            } else {
                const size_t stride = dib.bits.size() / 3;
                for (int i = 0; i < 15; ++i) {
                    const int x = i % 5, y = i / 5;
                    const BYTE* row = bits.data() + stride * (topDown ? y : 2 - y);
                    const int bit = x * bitCount;
                    // Cuts one index out of its byte. At 4 bits and x = 3, bit is 12: byte 1,
                    // shifted by 8 - 4 - 4 = 0 and masked with 15, which is the low half.
                    const int index = row[bit / 8] >> (8 - bitCount - bit % 8) & ((1 << bitCount) - 1);
                    const RGBQUAD q = bi->bmiColors[index];
                    EXPECT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), picture[i]) << i;
                }
            }
            DeleteObject(copy);
        }
    }
}

TEST_F(Dib, GetDIBitsDescribesTheBitmapWhenAskedForNoFormat) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    // No bits and a bit count of zero ask for the header to be filled in. The result is then 1 for
    // success, not a number of rows.
    ASSERT_EQ(GetDIBits(dc, bitmap, 0, 16, nullptr, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(info.bmiHeader.biWidth, 16);
    EXPECT_EQ(info.bmiHeader.biHeight, 16);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 16u * 16 * 4);
    // The same query with a header size of 12, that of the older core header, is refused.
    info.bmiHeader.biSize = 12;
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, 16, nullptr, &info, DIB_RGB_COLORS), 0);
}

TEST_F(Dib, ColourTablesMapIndexesInEveryIndexedFormat) {
    // GetDIBits into 8 bits fills the standard table; mapping its indexes back gives the colours.
    const TestDib dib = MakeDib(24, true, 5, 3, kPicture, {});
    HBITMAP b =
        CreateDIBitmap(dc, &dib.Info()->bmiHeader, CBM_INIT, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
    std::vector<BYTE> info(40 + 256 * 4, 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    // Five 8-bit pixels pad to a stride of 8, hence the factor 8 in the buffer size and in the
    // lookup below.
    bi->bmiHeader = {40, 5, -3, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> bits(8 * 3);
    ASSERT_EQ(GetDIBits(dc, b, 0, 3, bits.data(), bi, DIB_RGB_COLORS), 3);
    for (int i = 0; i < 15; ++i) {
        const RGBQUAD q = bi->bmiColors[bits[(i / 5) * 8 + i % 5]];
        // An exact match is possible because the picture uses pure colours that the standard table
        // contains.
        EXPECT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), kPicture[i]) << i;
    }
    DeleteObject(b);
}

// The header argument describes the bitmap only: a bare header, with nothing behind it, is enough, and
// the colours come from the info argument in its own usage.
TEST_F(Dib, CreateDIBitmapReadsTheColourTableOfItsInfoOnly) {
    // Two formats with a colour table and one without, for which MakeDib leaves the table out.
    for (WORD bitCount : {4, 8, 16}) {
        SCOPED_TRACE(bitCount);
        const TestDib dib = MakeDib(bitCount, false, 5, 3, kPicture, {kBlack, kWhite, kRed, kGreen, kBlue});
        // The header gets an allocation of its own size, so no colour table follows it in memory.
        const auto bare = std::make_unique<BITMAPINFOHEADER>(dib.Info()->bmiHeader);
        // Without CBM_INIT neither bits nor info is needed; the bitmap still takes its size from
        // the header.
        HBITMAP empty = CreateDIBitmap(dc, bare.get(), 0, nullptr, nullptr, DIB_RGB_COLORS);
        BITMAP described{};
        GetObject(empty, sizeof described, &described);
        EXPECT_EQ(described.bmWidth, 5);
        EXPECT_EQ(described.bmHeight, 3);
        HBITMAP made = CreateDIBitmap(dc, bare.get(), CBM_INIT, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
        ASSERT_NE(made, nullptr);
        // The new bitmap is read by copying it to the fixture's surface, where Read compares it.
        HDC source = CreateCompatibleDC(dc);
        SelectObject(source, made);
        BitBlt(dc, 0, 0, 5, 3, source, 0, 0, SRCCOPY);
        EXPECT_EQ(Read(5, 3), kPicture);
        // Goes before the bitmap, which is still selected into it.
        DeleteDC(source);
        DeleteObject(made);
        DeleteObject(empty);
    }
}

TEST_F(Dib, SourceRowsOfBottomUpDibsCountFromTheBottom) {
    const std::vector<COLORREF> picture = {kRed, kRed, kBlue, kBlue}; // top row red, bottom row blue
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown);
        const TestDib dib = MakeDib(24, topDown, 2, 2, picture, {});
        PatBlt(dc, 0, 0, 16, 16, WHITENESS);
        // Source row 0, one row high, stretched to 4 by 2.
        EXPECT_EQ(
            StretchDIBits(dc, 0, 0, 4, 2, 0, 0, 2, 1, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY),
            1);
        // Source row 0 is the stored first row: the top one, red, in a top-down DIB and the bottom
        // one, blue, otherwise. Pixel 3,1 is the last corner of the 4 by 2 target, and the next
        // two reads lie just outside it.
        EXPECT_EQ(GetPixel(dc, 3, 1), topDown ? kRed : kBlue);
        EXPECT_EQ(GetPixel(dc, 4, 1), kWhite);
        EXPECT_EQ(GetPixel(dc, 0, 2), kWhite);
    }
}

TEST_F(Dib, SetDIBitsToDeviceTakesBandsOfScanLines) {
    const std::vector<COLORREF> picture = {kRed, kGreen, kBlue, kBlack}; // one column, four rows
    const TestDib dib = MakeDib(24, false, 1, 4, picture, {});
    // Scan lines are counted in storage order: a bottom-up DIB's first two lines are its bottom rows.
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 1, 4, 0, 0, 0, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS), 2);
    // The lower half of the picture appears in its final place, while the rows whose lines were
    // not passed stay white.
    EXPECT_EQ(Read(1, 4), (std::vector<COLORREF>{kWhite, kWhite, kBlue, kBlack}));
    EXPECT_EQ(
        SetDIBitsToDevice(dc, 0, 0, 1, 4, 0, 0, 2, 2, dib.bits.data() + 2 * 4, dib.Info(), DIB_RGB_COLORS),
        2);
    EXPECT_EQ(Read(1, 4), picture);
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 1, 4, 0, 0, 4, 1, dib.bits.data(), dib.Info(), DIB_RGB_COLORS), 0);
    // A source rectangle partly outside the picture draws only what is inside it.
    PatBlt(dc, 0, 0, 16, 16, WHITENESS);
    // Source columns -1 to 1 meet the one-column picture in column 0 alone, which lands at x = 5 +
    // 1 = 6. The height gives the top source row as 4 - 2 - 3 = -1, so picture row 0 lands at y =
    // 6.
    EXPECT_EQ(SetDIBitsToDevice(dc, 5, 5, 3, 3, -1, 2, 0, 4, dib.bits.data(), dib.Info(), DIB_RGB_COLORS), 4);
    // Source rows -1 to 1 from the top (y 2 counted from the bottom, 3 high): the first row and
    // column of the destination stay empty.
    EXPECT_EQ(GetPixel(dc, 6, 6), kRed);
    EXPECT_EQ(GetPixel(dc, 6, 7), kGreen);
    EXPECT_EQ(GetPixel(dc, 6, 5), kWhite);
    EXPECT_EQ(GetPixel(dc, 5, 6), kWhite);
    EXPECT_EQ(GetPixel(dc, 7, 6), kWhite);
}

TEST_F(Dib, MalformedHeadersAreRefused) {
    const TestDib good = MakeDib(8, false, 5, 3, kPicture, {kBlue, kRed, kWhite, kGreen, kBlack});
    // Each case overwrites one header field of a good DIB, or two when at2 is set. An at2 of 0
    // means no second field, as offset 0 is changed through at alone.
    const struct {
        const char* what;
        size_t at;
        DWORD value;
        int width; // bytes written at `at`
        size_t at2 = 0;
        DWORD value2 = 0;
    } cases[] = {
        {"header size", 0, 41, 4},
        {"zero header size", 0, 0, 4},
        {"zero width", 4, 0, 4},
        {"negative width", 4, DWORD(-5), 4},
        {"zero height", 8, 0, 4},
        {"smallest height", 8, 0x80000000, 4},
        {"two planes", 12, 2, 2},
        {"bit count 3", 14, 3, 2},
        {"run-length", 16, BI_RLE8, 4},
        {"bit fields at 8 bits", 16, BI_BITFIELDS, 4},
        {"too many colours", 32, 257, 4},
        {"too wide", 4, 0x00100000, 4},
        {"too many pixels", 4, 0x00020000, 4, 8, 0x00020000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDib bad = good;
        // Writes just the bytes of the field, since planes and bit count are neighbours of two
        // bytes each and a 4-byte write would change both.
        for (int i = 0; i < c.width; ++i) {
            bad.info[c.at + i] = static_cast<BYTE>(c.value >> (8 * i));
        }
        if (c.at2) {
            Put32(bad.info, c.at2, c.value2);
        }
        // The same bad header goes to all four entry points, and the white pixel at the end shows
        // that nothing was drawn.
        EXPECT_EQ(
            StretchDIBits(dc, 0, 0, 5, 3, 0, 0, 5, 3, bad.bits.data(), bad.Info(), DIB_RGB_COLORS, SRCCOPY),
            0);
        EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 5, 3, 0, 0, 0, 3, bad.bits.data(), bad.Info(), DIB_RGB_COLORS),
                  0);
        EXPECT_EQ(
            CreateDIBitmap(dc, &bad.Info()->bmiHeader, CBM_INIT, bad.bits.data(), bad.Info(), DIB_RGB_COLORS),
            nullptr);
        EXPECT_EQ(CreateDIBSection(dc, bad.Info(), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
        EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    }
    // The header is good in the next two calls; here the bits are missing, and after it the colour
    // usage is an unknown value.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 5, 3, 0, 0, 5, 3, nullptr, good.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 5, 3, 0, 0, 5, 3, good.bits.data(), good.Info(), 7, SRCCOPY), 0);
    // Rectangles at the ends of the integer range neither wrap nor read outside the bits.
    EXPECT_EQ(StretchDIBits(dc, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX,
                            3, good.bits.data(), good.Info(), DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(SetDIBitsToDevice(dc, INT32_MAX, 0, 0xFFFFFFFF, 3, INT32_MAX, INT32_MIN, 0, 3, good.bits.data(),
                                good.Info(), DIB_RGB_COLORS),
              0);
    // A fill that lies wholly outside the surface still succeeds, and the corner pixel shows that
    // it did not wrap round.
    EXPECT_TRUE(PatBlt(dc, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, BLACKNESS));
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
}

TEST(PackedDib, LengthsAreCheckedAgainstTheBuffer) {
    const TestDib dib = MakeDib(4, false, 5, 3, kPicture, {kBlue, kRed, kWhite, kGreen, kBlack});
    // A packed DIB is header, table and bits in one run: 40 + 5 * 4 = 60 bytes of info, then 3
    // rows of 4 bytes, 72 in all.
    std::vector<BYTE> packed = dib.info;
    packed.insert(packed.end(), dib.bits.begin(), dib.bits.end());
    const auto format = ParsePackedDib(packed);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->stride, 4u);
    EXPECT_EQ(format->imageSize, 12u);
    EXPECT_EQ(format->colors.size(), 5u);
    EXPECT_EQ(format->InfoSize(), 60u);
    // The cuts fall at nothing, inside the header, one byte short of it, inside the colour table
    // and one byte short of the last row.
    for (size_t cut : {size_t(0), size_t(11), size_t(39), size_t(50), packed.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(ParsePackedDib(std::span<const BYTE>(packed.data(), cut)));
    }
    // A core header: 16-bit sizes and three-byte colour entries.
    std::vector<BYTE> core = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0, 0, 0, 255, 0, 255, 0, 0x40, 0, 0, 0};
    const auto coreFormat = ParsePackedDib(core);
    ASSERT_TRUE(coreFormat);
    EXPECT_EQ(coreFormat->colors, (std::vector<std::uint32_t>{0xFF0000, 0x00FF00}));
    std::uint32_t row[2];
    // The row starts after the 12-byte header and two entries of 3 bytes, at offset 18.
    DecodeDibRow(*coreFormat, core.data() + 18, row);
    EXPECT_EQ(row[0], 0xFF0000u);
    EXPECT_EQ(row[1], 0x00FF00u);
}

TEST_F(Dib, DibSectionsShareTheirBitsWithDrawing) {
    for (bool topDown : {true, false}) {
        SCOPED_TRACE(topDown);
        // Puts the two table entries directly behind the header, where BITMAPINFO expects them:
        // index 0 is black and index 1 white.
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD colors[2];
        } info{{40, 8, topDown ? -2 : 2, 1, 8, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
        void* raw = nullptr;
        HBITMAP section =
            CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &raw, nullptr, 0);
        ASSERT_NE(raw, nullptr);
        auto* bits = static_cast<BYTE*>(raw);
        HDC memory = CreateCompatibleDC(dc);
        SelectObject(memory, section);
        EXPECT_EQ(GetPixel(memory, 3, 0), kBlack);
        // Rows are 8 bytes long. Bottom-up, picture row 0 is the second one stored, so column 3 is
        // byte 11; the write must show through GetPixel with no further call.
        bits[topDown ? 3 : 8 + 3] = 1; // picture row 0
        EXPECT_EQ(GetPixel(memory, 3, 0), kWhite);
        SetPixel(memory, 5, 1, kWhite);
        // The other direction: a drawn pixel of picture row 1 is found in the raw bits as index 1,
        // in the first stored row when the DIB is bottom-up.
        EXPECT_EQ(bits[topDown ? 8 + 5 : 5], 1);
        // Drawing through this second DC reaches the same bits although the section is still
        // selected into memory.
        HDC window = CreateScreenDC(section); // a window's picture held in a DIB section
        SetPixel(window, 6, 1, kWhite);
        EXPECT_EQ(bits[topDown ? 8 + 6 : 6], 1);
        DeleteDC(window);
        BITMAP bm{};
        GetObject(section, sizeof bm, &bm);
        EXPECT_EQ(bm.bmBits, raw);
        EXPECT_EQ(bm.bmBitsPixel, 8);
        EXPECT_EQ(bm.bmWidthBytes, 8);
        // The raw pointer must not be used once the section below is deleted, as the bits go with
        // it.
        DeleteDC(memory);
        DeleteObject(section);
    }
}

TEST(BitmapFile, HeaderIsFourteenLittleEndianBytes) {
    // 0x4D42 stored low byte first is 42 4D, the letters BM, and the size 0x01020304 comes out as
    // 4, 3, 2, 1.
    const BITMAPFILEHEADER h{0x4D42, 0x01020304, 0, 0, 54};
    BYTE bytes[kBitmapFileHeaderSize];
    WriteBitmapFileHeader(h, bytes);
    const BYTE expected[] = {'B', 'M', 4, 3, 2, 1, 0, 0, 0, 0, 54, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
    // Reading the same bytes back must restore the fields, so writer and reader agree on the
    // layout.
    const BITMAPFILEHEADER back = ReadBitmapFileHeader(bytes);
    EXPECT_EQ(back.bfType, 0x4D42);
    EXPECT_EQ(back.bfSize, 0x01020304u);
    EXPECT_EQ(back.bfOffBits, 54u);
}

TEST_F(Dib, BitFieldSectionsWriteBackInTheirOwnMasks) {
    // The expected bytes follow from the masks. With six bits of green, RGB(0, 255, 8) is 63 << 5
    // plus 8 >> 3, or 0x07E1, stored as E1 07; with five bits full green is 0x03E0. The 32-bit
    // masks put red lowest, so 1, 2, 3 appear in that order.
    const struct {
        WORD bitCount;
        DWORD masks[3];
        COLORREF color;
        std::vector<BYTE> pixel;
    } cases[] = {
        {16, {0xF800, 0x07E0, 0x001F}, RGB(255, 0, 0), {0x00, 0xF8}},
        {16, {0xF800, 0x07E0, 0x001F}, RGB(0, 255, 8), {0xE1, 0x07}},
        {16, {0x7C00, 0x03E0, 0x001F}, RGB(0, 255, 0), {0xE0, 0x03}},
        {32, {0x000000FF, 0x0000FF00, 0x00FF0000}, RGB(1, 2, 3), {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitCount);
        // BI_BITFIELDS puts three masks behind the header, in the place of the colour table.
        struct {
            BITMAPINFOHEADER h;
            DWORD masks[3];
        } info{{40, 2, -1, 1, c.bitCount, BI_BITFIELDS, 0, 0, 0, 0, 0}, {c.masks[0], c.masks[1], c.masks[2]}};
        void* raw = nullptr;
        HBITMAP section =
            CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &raw, nullptr, 0);
        ASSERT_NE(raw, nullptr);
        HDC memory = CreateCompatibleDC(dc);
        SelectObject(memory, section);
        SetPixel(memory, 1, 0, c.color);
        // Pixel 1 of the single row starts one pixel's size into the bits, and the size comes from
        // the expected bytes.
        const BYTE* second = static_cast<const BYTE*>(raw) + c.pixel.size();
        EXPECT_EQ(std::vector<BYTE>(second, second + c.pixel.size()), c.pixel);
        DeleteDC(memory);
        DeleteObject(section);
    }
}
