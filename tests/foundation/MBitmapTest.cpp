/*
 * Tests bitmaps in the DIB format: loading, saving, painting, stretching, trimming and recolouring
 * them through MBitmap and through the Dib functions that take a bare handle. Most tests describe
 * a picture as a Spec, let MakeFile turn it into file bytes, load those through a CMemFile, paint
 * the result on a Surface and compare the pixels with what the Spec predicts. The later tests
 * damage such bytes one field or one length at a time and expect a null handle. Handles returned
 * by Read belong to the test, which frees them with GlobalFree, and a successful Lock is paired
 * with Unlock before the picture is used further.
 */
#include "foundation/MBitmap.h"
#include "platform/mfc/objects/CException.h"
#include "platform/win32/kernel/Resource.h"
#include "tests/foundation/support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using testbmp::MakeFile;
using testbmp::Spec;
using testbmp::Surface;

namespace {

// Eight colours for small palette pictures, as 0xRRGGBB.
const std::vector<std::uint32_t> kColors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                            0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};

// Swaps the byte order: the Spec keeps red in the high byte, a COLORREF keeps it in the low one.
// So 0x102030 becomes RGB(0x10, 0x20, 0x30), which is 0x00302010 as a number.
COLORREF Ref(std::uint32_t rgb) {
    return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Gives back a bare handle that the caller must release with GlobalFree, or null when the bytes
// are refused. The const_cast is there because CMemFile takes a writable buffer, though the file
// is just read here.
HDIB Read(const std::vector<BYTE>& bytes) {
    CMemFile file(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    return DibReadFile(file);
}

// Loads a file into an owning bitmap.
void Load(MBitmap& bitmap, const std::vector<BYTE>& file) {
    // A failed ASSERT_TRUE leaves this helper but not the test that called it, which is why
    // several callers check IsLoaded again before they go on.
    CMemFile in(const_cast<BYTE*>(file.data()), UINT(file.size()));
    ASSERT_TRUE(bitmap.LoadFile(in));
}

// Writes the block to a memory file and returns the bytes. The failure check is an EXPECT because
// ASSERT macros cannot be used in a function that returns a value.
std::vector<BYTE> Written(HDIB dib) {
    CMemFile file;
    EXPECT_TRUE(DibWriteFile(dib, file));
    std::vector<BYTE> bytes(file.GetLength());
    // Writing leaves the file position at the end, so without this seek the read would return
    // nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// A palette picture whose pixel (x, y) has colour index (x + 2y) mod the colour count.
Spec Indexed(WORD bits, LONG width, LONG height, size_t colors) {
    // The colour count may be smaller than the depth allows, such as 5 colours at 8 bits, which
    // gives a short colour table.
    Spec s;
    s.width = width;
    s.height = height;
    s.bits = bits;
    s.colors.assign(kColors.begin(), kColors.begin() + std::min(colors, kColors.size()));
    // Past the eight named colours the table is filled with greys made from the index: entry 8 is
    // 0x080808 and entry 255 is 0xFFFFFF.
    while (s.colors.size() < colors)
        s.colors.push_back(0x010101 * std::uint32_t(s.colors.size()));
    // The colour count is captured by value because the lambda is kept in the Spec and runs after
    // this function has returned. With 8 colours, pixel (2, 1) has index 4, which is 0xFFFF00.
    s.pixel = [colors](int x, int y) { return std::uint32_t((x + 2 * y) % colors); };
    return s;
}

Spec TrueColour(LONG width, LONG height) {
    Spec s;
    s.width = width;
    s.height = height;
    s.bits = 24;
    // Each step right adds 10 to red and each step down adds 10 to green, so swapped axes or
    // colour channels show up as wrong pixels. The sums stay within their bytes up to x = 23 and y
    // = 22, well above the sizes used here.
    s.pixel = [](int x, int y) { return std::uint32_t(0x102030 + x * 0x0A0000 + y * 0x000A00); };
    return s;
}

// For palette depths the pixel function yields an index that must go through the colour table. At
// 24 bits it yields the colour itself.
std::uint32_t Expected(const Spec& s, int x, int y) {
    const std::uint32_t v = s.pixel(x, y);
    return s.bits <= 8 ? s.colors[v] : v;
}

// Paints the whole picture at (1, 1) and compares every pixel.
void ExpectPaintsAsSpec(MBitmap& bitmap, const Spec& s) {
    // The surface is one pixel larger on each side than the picture, which leaves a margin where
    // painting outside the target would show.
    Surface surface(s.width + 2, s.height + 2);
    RECT dest{1, 1, 1 + s.width, 1 + s.height};
    // The null source rectangle stands for the whole picture and the null palette leaves the
    // choice of colours to the bitmap.
    ASSERT_TRUE(bitmap.Paint(surface.dc, &dest, nullptr, nullptr, SRCCOPY));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            ASSERT_EQ(surface.Pixel(1 + x, 1 + y), Ref(Expected(s, x, y))) << x << "," << y;
    // The corner lies outside the target rectangle and must still have the white that the surface
    // started with.
    EXPECT_EQ(surface.Pixel(0, 0), RGB(255, 255, 255));
}

} // namespace

// A bitmap without a picture must answer each call with a plain failure value: size (-1, -1), null
// pointers, FALSE, and colour 0 from GetPixel. The null handle given to DibWriteFile is refused in
// the same way.
TEST(MBitmap, EmptyBitmap) {
    MBitmap bitmap;
    EXPECT_FALSE(bitmap.IsLoaded());
    EXPECT_EQ(bitmap.Size(), CSize(-1, -1));
    EXPECT_FALSE(bitmap.IsBottomUpDIB());
    EXPECT_EQ(bitmap.Lock(), nullptr);
    EXPECT_FALSE(bitmap.CreatePalette());
    EXPECT_EQ(bitmap.GetPalette(), nullptr);
    Surface surface(2, 2);
    RECT dest{0, 0, 2, 2};
    EXPECT_FALSE(bitmap.Paint(surface.dc, &dest, nullptr, nullptr, SRCCOPY));
    EXPECT_EQ(bitmap.GetPixel(&surface.dc, 0, 0, nullptr), 0u);
    EXPECT_FALSE(bitmap.Trim(CRect(0, 0, 1, 1)));
    CMemFile out;
    EXPECT_FALSE(DibWriteFile(nullptr, out));
}

// Files written by DibWriteFile come back byte for byte, at every depth and in both row orders.
TEST(MBitmap, FileRoundTrips) {
    Spec topDown = Indexed(8, 5, 3, 8);
    topDown.topDown = true;
    // None of these widths fills its last group of four bytes, so row padding is covered at each
    // depth. For example, 13 pixels at 1 bit take 2 bytes and are stored in 4, and 5 pixels at 24
    // bits take 15 and are stored in 16. The pictures with 5 and 7 colours have tables shorter
    // than their depth allows.
    const Spec specs[] = {Indexed(1, 13, 7, 2), Indexed(4, 9, 5, 16), Indexed(8, 6, 4, 256),
                          Indexed(8, 7, 3, 5),  TrueColour(5, 3),     topDown,
                          Indexed(4, 3, 2, 7)};
    for (const Spec& s : specs) {
        SCOPED_TRACE(testing::Message() << s.bits << " bits, " << s.width << "x" << s.height);
        const std::vector<BYTE> file = MakeFile(s);
        MBitmap bitmap;
        CMemFile in(const_cast<BYTE*>(file.data()), UINT(file.size()));
        ASSERT_TRUE(bitmap.LoadFile(in));
        EXPECT_EQ(bitmap.Size(), CSize(s.width, s.height));
        EXPECT_EQ(bitmap.IsTopDownDIB(), s.topDown);
        const BITMAPINFO* info = bitmap.Lock();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(DibColorCount(info), s.colors.size());
        EXPECT_EQ(DibColorTableBytes(info), 4 * s.colors.size());
        // In memory the pixels follow the 40-byte header and the colour table directly. With 256
        // colours they start at 40 + 1024 = 1064 bytes from the start of the block.
        EXPECT_EQ(DibBitsPointer(info), reinterpret_cast<const BYTE*>(info) + 40 + 4 * s.colors.size());
        bitmap.Unlock();
        // A picture with a colour table offers a palette. The 24-bit one has no table and must
        // give null.
        EXPECT_EQ(bitmap.GetPalette() != nullptr, !s.colors.empty());
        CMemFile out;
        ASSERT_TRUE(bitmap.Store(out));
        std::vector<BYTE> back(out.GetLength());
        out.SeekToBegin();
        out.Read(back.data(), UINT(back.size()));
        // Comparing whole files also covers header fields and padding bytes, which the painted
        // pixels would not reveal.
        EXPECT_EQ(back, file);
        ExpectPaintsAsSpec(bitmap, s);
    }
}

// Larger headers keep their first 40 bytes' meaning; the core header has 3-byte colours.
TEST(MBitmap, ReadsEveryHeaderKind) {
    // Size 12 is the core header, 40 the usual info header, and 108 and 124 are the version 4 and
    // version 5 headers.
    for (DWORD headerSize : {12u, 40u, 108u, 124u}) {
        SCOPED_TRACE(headerSize);
        Spec s = Indexed(4, 6, 4, 16);
        s.headerSize = headerSize;
        MBitmap bitmap;
        Load(bitmap, MakeFile(s));
        ASSERT_TRUE(bitmap.IsLoaded());
        const BITMAPINFO* info = bitmap.Lock();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(DibPixelWidth(info), 6u);
        EXPECT_EQ(DibPixelHeight(info), 4u);
        // Sixteen colours take 48 bytes after a core header, with three bytes for each, and 64
        // bytes after the others, with four.
        EXPECT_EQ(DibColorTableBytes(info), (headerSize == 12 ? 3 : 4) * 16);
        bitmap.Unlock();
        ExpectPaintsAsSpec(bitmap, s);
        HDIB dib = Read(MakeFile(s));
        CPalette palette;
        ASSERT_TRUE(DibMakePalette(dib, &palette));
        // The block is freed before the palette is examined, so the entries read below must be the
        // palette's own copy.
        GlobalFree(dib);
        EXPECT_EQ(palette.GetEntryCount(), 16);
        PALETTEENTRY second{};
        palette.GetPaletteEntries(1, 1, &second);
        EXPECT_EQ(RGB(second.peRed, second.peGreen, second.peBlue), RGB(255, 0, 0));
    }
}

// The bits are where the file header says, even after a gap.
TEST(MBitmap, HonoursTheBitsOffset) {
    const Spec s = Indexed(8, 3, 2, 4);
    std::vector<BYTE> file = MakeFile(s);
    // The pixels normally start after the 14-byte file header, the 40-byte info header and four
    // colours of 4 bytes, at offset 70. Ten filler bytes inserted there move them to offset 80.
    const size_t offBits = 14 + 40 + 16;
    file.insert(file.begin() + offBits, 10, 0xEE);
    const DWORD moved = DWORD(offBits + 10);
    // Bytes 10 to 13 of the file header hold the offset of the pixels. If they kept the value 70,
    // the filler would be taken for the first row.
    std::memcpy(&file[10], &moved, 4);
    MBitmap bitmap;
    Load(bitmap, file);
    ASSERT_TRUE(bitmap.IsLoaded());
    ExpectPaintsAsSpec(bitmap, s);
    HDIB dib = Read(file);
    EXPECT_EQ(Written(dib), MakeFile(s)); // written back without the gap
    GlobalFree(dib);
}

// The picture is 8 bits deep with a one-entry colour table, so its single pixel must hold index 0
// and the entry must hold the requested colour.
TEST(MBitmap, OnePixel) {
    MBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateOnePixel(RGB(10, 200, 30)));
    const BITMAPINFO* info = bitmap.Lock();
    ASSERT_NE(info, nullptr);
    const BITMAPINFOHEADER& h = info->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 1);
    EXPECT_EQ(h.biHeight, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biClrUsed, 1u);
    EXPECT_EQ(h.biClrImportant, 1u);
    EXPECT_EQ(info->bmiColors[0].rgbRed, 10);
    EXPECT_EQ(info->bmiColors[0].rgbGreen, 200);
    EXPECT_EQ(info->bmiColors[0].rgbBlue, 30);
    EXPECT_EQ(*DibBitsPointer(info), 0);
    bitmap.Unlock();

    Surface surface(6, 5);
    EXPECT_EQ(bitmap.GetPixel(&surface.dc, 0, 0, nullptr), RGB(10, 200, 30));
    // Stretched over a cell, as the table fills a corner.
    RECT cell{1, 1, 5, 4};
    // This overload takes the device context by pointer and the target by reference. The target is
    // 4 by 3 pixels with one pixel free on each side, so the loop below checks both the filled
    // cell and the untouched border.
    ASSERT_TRUE(bitmap.Paint(&surface.dc, cell, nullptr, nullptr, SRCCOPY));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(surface.Pixel(x, y),
                      x >= 1 && x < 5 && y >= 1 && y < 4 ? RGB(10, 200, 30) : RGB(255, 255, 255));
}

// Source rectangles count from the top whatever the row order; other sizes and operations stretch.
TEST(MBitmap, PaintsPartsAndStretches) {
    // The same expectations run for both row orders. A mistake in turning a source row into a
    // stored row would show in one of the two.
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown);
        Spec s = Indexed(8, 4, 3, 8);
        s.topDown = topDown;
        MBitmap bitmap;
        Load(bitmap, MakeFile(s));
        Surface surface(10, 8);
        const RECT src{1, 1, 3, 3};
        const RECT same{5, 4, 7, 6};
        // Source and target are both 2 by 2, so nothing needs stretching. The first pixel painted
        // comes from (1, 1), which has index 3, or blue.
        ASSERT_TRUE(bitmap.Paint(surface.dc, &same, &src, nullptr, SRCCOPY));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(surface.Pixel(5 + x, 4 + y), Ref(Expected(s, 1 + x, 1 + y)));
        const RECT twice{0, 0, 4, 4};
        // Each source pixel now covers 2 by 2 target pixels, so halving x and y leads back to the
        // source. Target (3, 2) comes from source (2, 1+1).
        ASSERT_TRUE(bitmap.Paint(&surface.dc, twice, src, nullptr, SRCCOPY));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(surface.Pixel(x, y), Ref(Expected(s, 1 + x / 2, 1 + y / 2)));
        // NOTSRCCOPY at the same size goes through the stretching path and inverts.
        const RECT one{9, 7, 10, 8};
        const RECT first{0, 0, 1, 1};
        ASSERT_TRUE(bitmap.Paint(surface.dc, &one, &first, nullptr, NOTSRCCOPY));
        // The complement also sets the top byte of the 32-bit value, and the mask takes it off
        // again. Black, 0x000000, becomes 0xFFFFFF.
        EXPECT_EQ(surface.Pixel(9, 7), Ref(~Expected(s, 0, 0) & 0xFFFFFF));
    }
    MBitmap trueColour;
    Load(trueColour, MakeFile(TrueColour(2, 2)));
    EXPECT_FALSE(trueColour.CreatePalette()); // no colour table, no palette
    Surface surface(2, 2);
    RECT dest{0, 0, 2, 2};
    EXPECT_TRUE(trueColour.Paint(surface.dc, &dest, nullptr, nullptr, SRCCOPY));
    // The lower right pixel is one step along both axes, which makes 0x1A2A30.
    EXPECT_EQ(surface.Pixel(1, 1), Ref(0x102030 + 0x0A0000 + 0x000A00));
}

// Covers the functions that work without an MBitmap. The test owns both the original block and its
// duplicate and frees them at the end.
TEST(MBitmap, PaintsThroughBareHandles) {
    const Spec s = Indexed(4, 3, 3, 16);
    HDIB dib = Read(MakeFile(s));
    Surface surface(3, 3);
    RECT dest{0, 0, 3, 3};
    CPalette palette;
    ASSERT_TRUE(DibMakePalette(dib, &palette));
    ASSERT_TRUE(DibPaintToDC(surface.dc.m_hDC, &dest, dib, nullptr, &palette));
    EXPECT_EQ(surface.Pixel(2, 1), Ref(Expected(s, 2, 1)));
    HGLOBAL copy = DuplicateGlobal(dib);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GlobalSize(copy), GlobalSize(dib));
    // The sizes are compared first, so memcmp stays within both blocks. Both locks taken in this
    // line are released by the two calls that follow.
    EXPECT_EQ(std::memcmp(GlobalLock(copy), GlobalLock(dib), GlobalSize(dib)), 0);
    GlobalUnlock(copy);
    GlobalUnlock(dib);
    EXPECT_EQ(DuplicateGlobal(nullptr), nullptr);
    EXPECT_FALSE(DibMakePalette(nullptr, &palette));
    GlobalFree(copy);
    GlobalFree(dib);
}

TEST(MBitmap, StretchResamplesToTheNewSize) {
    Spec s;
    s.width = 2;
    s.height = 2;
    s.bits = 24;
    // Four different colours, black and red above green and blue, make a mirrored or swapped axis
    // visible after stretching.
    s.pixel = [](int x, int y) {
        return std::uint32_t(y ? (x ? 0x0000FF : 0x00FF00) : (x ? 0xFF0000 : 0x000000));
    };
    MBitmap owned;
    Load(owned, MakeFile(s));
    Surface surface(1, 1);
    // The new size comes from the CSize argument. The surface, which is just one pixel large,
    // supplies the device context.
    ASSERT_TRUE(owned.Stretch(&surface.dc, CSize(6, 4)));
    EXPECT_EQ(owned.Size(), CSize(6, 4));
    Surface out(6, 4);
    RECT dest{0, 0, 6, 4};
    ASSERT_TRUE(owned.Paint(out.dc, &dest, nullptr, nullptr, SRCCOPY));
    EXPECT_EQ(out.Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(out.Pixel(5, 0), RGB(255, 0, 0));
    // Going from 2 by 2 to 6 by 4 turns each old pixel into a block 3 wide and 2 high. Target (2,
    // 3) is therefore in the lower left block, which is green, and (3, 2) is the first pixel of
    // the blue one.
    EXPECT_EQ(out.Pixel(2, 3), RGB(0, 255, 0));
    EXPECT_EQ(out.Pixel(3, 2), RGB(0, 0, 255));
    // A size with a zero side is refused.
    EXPECT_FALSE(owned.Stretch(&surface.dc, CSize(0, 4)));
}

TEST(MBitmap, TrimKeepsARectangleOfAnEightBitPicture) {
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown);
        Spec s = Indexed(8, 7, 5, 8);
        s.topDown = topDown;
        MBitmap bitmap;
        const std::vector<BYTE> file = MakeFile(s);
        CMemFile in(const_cast<BYTE*>(file.data()), UINT(file.size()));
        ASSERT_TRUE(bitmap.LoadFile(in));
        // The right and bottom edges are exclusive, so columns 2 to 4 and rows 1 to 3 stay.
        ASSERT_TRUE(bitmap.Trim(CRect(2, 1, 5, 4)));
        EXPECT_EQ(bitmap.Size(), CSize(3, 3));
        // A row of 3 pixels at 8 bits is padded to 4 bytes, and three such rows make 12.
        EXPECT_EQ(bitmap.Lock()->bmiHeader.biSizeImage, 12u);
        bitmap.Unlock();
        Spec trimmed = s;
        trimmed.width = 3;
        trimmed.height = 3;
        // The trimmed picture is described by shifting the old pixel function: its (0, 0) is the
        // old (2, 1), with index 4.
        trimmed.pixel = [p = s.pixel](int x, int y) { return p(x + 2, y + 1); };
        ExpectPaintsAsSpec(bitmap, trimmed);
    }
}

TEST(MBitmap, TrimRefusesRectanglesOutsideAndOtherFormats) {
    // The picture is 7 by 5. The first four rectangles each cross one edge by one pixel, the next
    // three are empty or have their edges reversed, and the last lies wholly outside.
    const CRect outside[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {0, 0, 8, 2}, {0, 0, 2, 6},
                             {3, 1, 3, 4},  {3, 1, 2, 4},  {0, 4, 2, 3}, {100, 100, 200, 200}};
    const std::vector<BYTE> file = MakeFile(Indexed(8, 7, 5, 8));
    for (const CRect& keep : outside) {
        SCOPED_TRACE(testing::Message()
                     << keep.left << "," << keep.top << "," << keep.right << "," << keep.bottom);
        MBitmap bitmap;
        CMemFile in(const_cast<BYTE*>(file.data()), UINT(file.size()));
        ASSERT_TRUE(bitmap.LoadFile(in));
        EXPECT_FALSE(bitmap.Trim(keep));
        // A refused trim must leave the picture at its full size, not partly cut.
        EXPECT_EQ(bitmap.Size(), CSize(7, 5));
    }
    MBitmap fourBits;
    const std::vector<BYTE> other = MakeFile(Indexed(4, 7, 5, 16));
    CMemFile in(const_cast<BYTE*>(other.data()), UINT(other.size()));
    ASSERT_TRUE(fourBits.LoadFile(in));
    // The rectangle fits inside this picture, so it is the 4-bit depth that causes the refusal.
    EXPECT_FALSE(fourBits.Trim(CRect(0, 0, 2, 2)));
}

TEST(MBitmap, AlterColorReplacesTableEntries) {
    const Spec s = Indexed(8, 4, 2, 8);
    MBitmap bitmap;
    const std::vector<BYTE> file = MakeFile(s);
    CMemFile in(const_cast<BYTE*>(file.data()), UINT(file.size()));
    ASSERT_TRUE(bitmap.LoadFile(in));
    // Asking for the palette before the change makes sure that one exists already. The check after
    // AlterColor then shows that the old palette is not handed out again.
    ASSERT_NE(bitmap.GetPalette(), nullptr);
    ASSERT_TRUE(bitmap.AlterColor(RGB(255, 0, 0), RGB(1, 2, 3)));
    Spec altered = s;
    // Red is entry 1 of the colour table. All pixels with index 1 change colour although their
    // stored indexes stay the same.
    altered.colors[1] = 0x010203;
    ExpectPaintsAsSpec(bitmap, altered);
    PALETTEENTRY entry{};
    bitmap.GetPalette()->GetPaletteEntries(1, 1, &entry); // rebuilt from the new table
    EXPECT_EQ(RGB(entry.peRed, entry.peGreen, entry.peBlue), RGB(1, 2, 3));

    MBitmap trueColour;
    Load(trueColour, MakeFile(TrueColour(2, 2)));
    // At 24 bits there is no colour table to search, so AlterColor reports failure.
    EXPECT_FALSE(trueColour.AlterColor(RGB(0, 0, 0), RGB(1, 1, 1)));
}
// Turns the picture into a device bitmap, reads that into a second MBitmap and expects the same
// pixels. The device bitmap belongs to the test, which deletes it itself.
TEST(MBitmap, DeviceBitmapsBothWays) {
    const Spec s = Indexed(8, 5, 4, 8);
    MBitmap bitmap;
    Load(bitmap, MakeFile(s));
    Surface surface(1, 1);
    HBITMAP device = bitmap.ToBitmap(&surface.dc);
    ASSERT_NE(device, nullptr);
    MBitmap back;
    ASSERT_TRUE(back.LoadBitmap(device));
    EXPECT_EQ(back.Size(), CSize(5, 4));
    Spec asRead = s;
    ExpectPaintsAsSpec(back, asRead);
    DeleteObject(device);
    EXPECT_FALSE(back.LoadBitmap(nullptr));
    // A failed load must not keep the picture that was there before: the bitmap ends up empty.
    EXPECT_FALSE(back.IsLoaded());
}

TEST(MBitmap, ResourcesAreBorrowedOrCopied) {
    const Spec s = Indexed(8, 3, 2, 8);
    const std::vector<BYTE> file = MakeFile(s);
    HINSTANCE module = ResourceCreateModule("foundation bitmaps");
    // A bitmap resource has no file header, so the first 14 bytes are left out.
    ResourceGetModule(module)->AddBinary(RT_BITMAP, 300, std::vector<BYTE>(file.begin() + 14, file.end()));
    // This copy also lacks its last pixel byte, which makes the block one byte too short for its
    // header.
    std::vector<BYTE> broken(file.begin() + 14, file.end() - 1);
    ResourceGetModule(module)->AddBinary(RT_BITMAP, 301, broken);

    MBitmap borrowed;
    ASSERT_TRUE(borrowed.LoadResource(module, MAKEINTRESOURCE(300)));
    ExpectPaintsAsSpec(borrowed, s);
    EXPECT_FALSE(borrowed.Trim(CRect(0, 0, 1, 1))); // shared bytes stay as they are
    MBitmap copied;
    ASSERT_TRUE(copied.CopyResource(module, MAKEINTRESOURCE(300)));
    EXPECT_TRUE(copied.Trim(CRect(0, 0, 1, 1)));
    // Painting the borrowed picture again shows that trimming the copy did not reach the bytes of
    // the resource.
    ExpectPaintsAsSpec(borrowed, s);

    // Loading the damaged resource empties the bitmap as well, so it no longer refers to the
    // module's bytes when the module is freed below.
    EXPECT_FALSE(borrowed.LoadResource(module, MAKEINTRESOURCE(301)));
    EXPECT_FALSE(borrowed.IsLoaded());
    EXPECT_FALSE(copied.CopyResource(module, MAKEINTRESOURCE(301)));
    // No resource was added under 302, which covers the lookup that finds nothing.
    EXPECT_FALSE(copied.LoadResource(module, MAKEINTRESOURCE(302)));
    ResourceFreeModule(module);
}

TEST(MBitmap, WriteErrorsReachTheCallerWithTheBlockUnlocked) {
    const std::string path = testing::TempDir() + "foundation-readonly.bmp";
    { std::ofstream(path) << "x"; }
    HDIB dib = Read(MakeFile(Indexed(8, 3, 2, 8)));
    // The file is opened for reading, so the first write to it fails with a CFileException.
    CFile file(path.c_str(), CFile::modeRead);
    bool thrown = false;
    try {
        DibWriteFile(dib, file);
    } catch (CFileException* e) {
        thrown = true;
        // MFC exceptions are thrown as pointers, and the handler that ends them has to call
        // Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // The lock count is part of the flags of the block. Zero means that the lock taken for writing
    // was released on the way out through the exception.
    EXPECT_EQ(GlobalFlags(dib) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(dib);
    std::remove(path.c_str());
}

// ---- Untrusted files

namespace {

// Overwrites bytes in place without changing the length. The file is taken by value, so one good
// file can serve for many damaged ones.
std::vector<BYTE> Patched(std::vector<BYTE> file, size_t offset, std::initializer_list<BYTE> bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
    return file;
}

// Writes a whole header field, whose width is set by the type named in the call, such as WORD for
// two bytes.
template <typename T> std::vector<BYTE> With(std::vector<BYTE> file, size_t offset, T value) {
    std::memcpy(&file[offset], &value, sizeof value);
    return file;
}

void ExpectRefused(const std::vector<BYTE>& file) {
    HDIB dib = Read(file);
    EXPECT_EQ(dib, nullptr);
    // Frees the block if the file was accepted after all, so a failing case does not leak as well.
    if (dib)
        GlobalFree(dib);
}

} // namespace

TEST(MBitmapFiles, MalformedHeadersAreRefused) {
    const std::vector<BYTE> eight = MakeFile(Indexed(8, 4, 3, 8));
    const std::vector<BYTE> four = MakeFile(Indexed(4, 4, 3, 16));
    const std::vector<BYTE> rgb = MakeFile(TrueColour(4, 3));
    // Each case spoils one good file. The offsets count from the start of the file: 10 is the
    // pixel offset, 14 the header size, 18 the width, 22 the height, 26 the planes, 28 the depth,
    // 30 the compression, 34 the image size and 46 the colour count. Width 5 fails because its
    // rows grow from 4 to 8 bytes, so three rows need 24 bytes where the file holds 12. Height -4
    // asks for a fourth row, and INT32_MIN has no positive counterpart.
    struct Case {
        const char* what;
        std::vector<BYTE> file;
    } cases[] = {
        {"magic", Patched(eight, 0, {'B', 'A'})},
        {"header size 64", With<DWORD>(eight, 14, 64)},
        {"header size 0", With<DWORD>(eight, 14, 0)},
        {"width 0", With<LONG>(eight, 18, 0)},
        {"negative width", With<LONG>(eight, 18, -4)},
        {"height 0", With<LONG>(eight, 22, 0)},
        {"smallest height", With<LONG>(eight, 22, INT32_MIN)},
        {"planes 0", With<WORD>(eight, 26, 0)},
        {"7 bits", With<WORD>(eight, 28, 7)},
        {"compression 4", With<DWORD>(eight, 30, 4)},
        {"run-length at 24 bits", With<DWORD>(rgb, 30, BI_RLE8)},
        {"run-length without size", With<DWORD>(With<DWORD>(eight, 30, BI_RLE8), 34, 0)},
        {"run-length larger than its bytes", With<LONG>(With<DWORD>(eight, 30, BI_RLE8), 18, 1 << 20)},
        {"300 colours", With<DWORD>(eight, 46, 300)},
        {"17 colours at 4 bits", With<DWORD>(four, 46, 17)},
        {"colour table past the end", With<DWORD>(rgb, 46, 256)},
        {"width past the data", With<LONG>(eight, 18, 5)},
        {"height past the data", With<LONG>(eight, 22, -4)},
        {"huge width", With<LONG>(rgb, 18, 0x7FFFFFFF)},
        {"bits inside the colour table", With<DWORD>(eight, 10, 14 + 40)},
        {"bits offset below the file header", With<DWORD>(eight, 10, 3)},
        {"bits offset past the end", With<DWORD>(eight, 10, 0xFFFFFFF0)},
        {"empty", {}},
        {"file header only", std::vector<BYTE>(eight.begin(), eight.begin() + 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(c.file);
    }
}

// Every file cut short is refused, whichever byte it stops at.
TEST(MBitmapFiles, TruncatedFilesAreRefused) {
    // The list below mixes the smallest and the largest header with two ordinary files, so the
    // cuts fall in headers, colour tables and pixels of different layouts.
    Spec core = Indexed(4, 5, 3, 16);
    core.headerSize = 12;
    Spec v5 = TrueColour(3, 2);
    v5.headerSize = 124;
    for (const Spec& s : {Indexed(1, 9, 2, 2), Indexed(8, 3, 3, 8), core, v5}) {
        const std::vector<BYTE> file = MakeFile(s);
        for (size_t n = 0; n < file.size(); ++n) {
            SCOPED_TRACE(n);
            ExpectRefused(std::vector<BYTE>(file.begin(), file.begin() + n));
        }
        // The complete file must load, which proves that the refusals above come from the missing
        // bytes.
        HDIB whole = Read(file);
        EXPECT_NE(whole, nullptr);
        GlobalFree(whole);
    }
}

// Blocks handed in from elsewhere (the clipboard, a caller's handle) are checked before use too.
TEST(MBitmapFiles, MalformedBlocksAreNotUsed) {
    const std::vector<BYTE> file = MakeFile(Indexed(8, 4, 3, 8));
    // The block leaves out the 14-byte file header, as blocks in memory do, and also the last
    // pixel byte.
    HGLOBAL block = GlobalAlloc(GHND, file.size() - 14 - 1);
    std::memcpy(GlobalLock(block), file.data() + 14, file.size() - 14 - 1);
    GlobalUnlock(block);
    MBitmap bitmap(block);
    // IsLoaded is true because a handle is held. The contents are judged when Lock is called,
    // which returns null here, and the calls that follow fail too.
    EXPECT_TRUE(bitmap.IsLoaded());
    EXPECT_EQ(bitmap.Lock(), nullptr);
    EXPECT_EQ(bitmap.Size(), CSize(-1, -1));
    Surface surface(4, 3);
    RECT dest{0, 0, 4, 3};
    EXPECT_FALSE(bitmap.Paint(surface.dc, &dest, nullptr, nullptr, SRCCOPY));
    EXPECT_FALSE(bitmap.CreatePalette());
    EXPECT_FALSE(bitmap.Trim(CRect(0, 0, 1, 1)));
    CMemFile out;
    EXPECT_FALSE(DibWriteFile(block, out));
    // A refused Lock must not leave the block locked, since its callers get null and have nothing
    // to unlock.
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(block);
}

// The fuzzer's seed files: the good ones read, the bad ones are refused, none crashes.
TEST(MBitmapFiles, SeedCorpus) {
    const std::filesystem::path corpus =
        std::filesystem::path(ZVR_TEST_DATA) / "../fuzz/corpus/fuzz_dib_read";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), {}};
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        HDIB dib = Read(bytes);
        // The expected result is taken from the file name: rfind with position 0 tests whether the
        // name starts with "ok-".
        EXPECT_EQ(dib != nullptr, name.rfind("ok-", 0) == 0);
        if (dib) {
            MBitmap bitmap(dib);
            Surface surface(8, 8);
            RECT dest{0, 0, 8, 8};
            EXPECT_TRUE(bitmap.Paint(surface.dc, &dest, nullptr, nullptr, SRCCOPY));
            GlobalFree(dib);
        }
        ++files;
    }
    // Without a minimum count the test would pass on an empty folder.
    EXPECT_GE(files, 6);
}

// A 40-byte header with bit fields keeps its three masks before the colour table: the palette comes
// from the table, and replacing a colour leaves the masks alone.
TEST(MBitmapFiles, ColourTableFollowsTheBitFieldMasks) {
    std::vector<BYTE> file = MakeFile(TrueColour(2, 2));
    // Keeps just the two headers of a 24-bit file. The masks, the colours and new pixels are
    // appended, and the header fields are patched to match.
    file.resize(14 + 40);
    // Red, green and blue masks (the green one reads as RGB(0, 255, 0) where a colour would be), then
    // the colours RGB(16, 32, 48) and RGB(0, 255, 0).
    for (BYTE b : {0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, //
                   0x30, 0x20, 0x10, 0x00, 0x00, 0xFF, 0x00, 0x00})
        file.push_back(b);
    file.resize(file.size() + 2 * 2 * 4, 0x7F);
    file = With<DWORD>(file, 2, DWORD(file.size()));
    // The pixels start after 54 header bytes, 12 bytes of masks and 8 bytes of colours, at offset
    // 74. With 16 pixel bytes the file is 90 bytes long.
    file = With<DWORD>(file, 10, 14 + 40 + 12 + 8);
    file = With<WORD>(file, 28, 32);
    file = With<DWORD>(file, 30, BI_BITFIELDS);
    file = With<DWORD>(file, 34, 16);
    file = With<DWORD>(file, 46, 2);

    MBitmap bitmap;
    Load(bitmap, file);
    CPalette* palette = bitmap.GetPalette();
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[2] = {};
    // Had the masks been taken for colours, the first entry would be the red mask and not RGB(16,
    // 32, 48).
    ASSERT_EQ(palette->GetPaletteEntries(0, 2, entries), 2u);
    EXPECT_EQ(RGB(entries[0].peRed, entries[0].peGreen, entries[0].peBlue), RGB(16, 32, 48));
    EXPECT_EQ(RGB(entries[1].peRed, entries[1].peGreen, entries[1].peBlue), RGB(0, 255, 0));

    // The colour to replace has the same bytes as the green mask, so a search that starts right
    // after the header would change the mask.
    ASSERT_TRUE(bitmap.AlterColor(RGB(0, 255, 0), RGB(1, 2, 3)));
    CMemFile out;
    ASSERT_TRUE(bitmap.Store(out));
    std::vector<BYTE> written(out.GetLength());
    out.SeekToBegin();
    out.Read(written.data(), UINT(written.size()));
    // The one difference allowed is the second colour, at offset 54 + 12 + 4 = 70. Colours are
    // stored blue first, so RGB(1, 2, 3) appears as 3, 2, 1.
    EXPECT_EQ(written, Patched(file, 14 + 40 + 12 + 4, {3, 2, 1}));
}
