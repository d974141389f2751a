// The picture page: a picture loaded from a bitmap file (bottom-up and top-down) and from a metafile
// file through the Open button, the kind named by the extension as written, pasted with the bitmap
// preferred, damaged files and pasted data refused with the old picture kept, the texts it shows, the
// palette of a bitmap with a colour table, the Paste button following the clipboard, and the sample.
#include "sheets/pages/look/PgBitmap.h"
#include "foundation/MBitmap.h"
#include "platform/datamodel/definitions/DefBitmap.h"
#include "platform/mfc/dialogs/CFileDialog.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/metafile/EmfRecord.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/user/UserHooks.h"
#include "support/PageSheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace zvr::test;
using zvr::user::MessageBoxes;

namespace {

constexpr int kOpen = 16571;
constexpr int kPaste = 16616;
constexpr int kFileName = 16579;
constexpr int kBitmapSize = 16588;
constexpr int kColours = 16595;
constexpr int kKind = 16599;

// Low byte first, as the file formats need: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void Put16(std::vector<BYTE>& b, unsigned v) {
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
}
// Low half first. A negative value passed as unsigned keeps its two's complement form, so -3
// becomes FD FF FF FF.
void Put32(std::vector<BYTE>& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A packed DIB of `width` by `height` pixels: 24 bits a pixel, or 1 bit with a two-colour table.
std::vector<BYTE> Dib(int width, int height, int bits, bool topDown = false) {
    std::vector<BYTE> b;
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits need 15 bytes and take 16,
    // and 9 pixels at 1 bit need 2 bytes and take 4.
    const unsigned stride = ((width * bits + 31) / 32) * 4;
    // The size of a BITMAPINFOHEADER, whose fields follow in order.
    Put32(b, 40);
    Put32(b, static_cast<unsigned>(width));
    // A negative height marks the rows as stored top-down.
    Put32(b, static_cast<unsigned>(topDown ? -height : height));
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(bits));
    Put32(b, 0); // BI_RGB
    Put32(b, stride * height);
    // Both resolutions and both colour counts. A zero count of used colours means the full table
    // for the depth, two entries at 1 bit.
    for (int i = 0; i < 4; ++i)
        Put32(b, 0);
    // Two entries of four bytes each; BmpFile must then be given 8 as its tableBytes.
    if (bits == 1) {
        Put32(b, 0x000000);
        Put32(b, 0xFF8000);
    }
    // The pattern repeats only after 256 bytes, so shifted or lost data shows up in a comparison.
    // It is the same on each call, which lets tests compare against a freshly built DIB.
    for (unsigned i = 0; i < stride * height; ++i)
        b.push_back(static_cast<BYTE>(i * 37));
    return b;
}

// The .bmp file of a packed DIB: the 14-byte file header, then the DIB.
std::vector<BYTE> BmpFile(const std::vector<BYTE>& dib, int tableBytes) {
    std::vector<BYTE> b{'B', 'M'};
    Put32(b, static_cast<unsigned>(14 + dib.size()));
    Put32(b, 0);
    // Where the pixels start: 54 for 24 bits without a table, 62 with the two-colour table. The
    // caller's tableBytes has to match the DIB.
    Put32(b, static_cast<unsigned>(14 + 40 + tableBytes));
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

std::string Write(const std::string& name, const std::vector<BYTE>& bytes) {
    const std::string path = testing::TempDir() + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. An empty vector gives an empty file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// A metafile with a filled rectangle, as its bytes.
std::vector<BYTE> Emf() {
    // Without a file name the metafile is kept in memory.
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 255));
    SelectObject(dc, brush);
    Rectangle(dc, 10, 10, 120, 60);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    // The brush is deleted only after the metafile's device context is closed, as it was still
    // selected there.
    DeleteObject(brush);
    // The call without a buffer returns the size needed, and the next one copies the bytes.
    std::vector<BYTE> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(emf);
    return bytes;
}

// The clipboard holds these formats, each with its bytes.
void PutOnClipboard(const std::vector<BYTE>* dib, const std::vector<BYTE>* emf) {
    // A failure here ends only this helper, not the test that called it. With both arguments null
    // the clipboard is left empty.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (dib) {
        // The clipboard requires a movable block. Once SetClipboardData has taken it the system
        // owns it, so it is not freed here; the same goes for the metafile handle below.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib->size());
        std::memcpy(GlobalLock(block), dib->data(), dib->size());
        GlobalUnlock(block);
        SetClipboardData(CF_DIB, block);
    }
    if (emf)
        SetClipboardData(CF_ENHMETAFILE, SetEnhMetaFileBits(static_cast<UINT>(emf->size()), emf->data()));
    CloseClipboard();
}

// Gives each test the host's resources and a definition that already holds a 2 by 2 bitmap, so a
// test can tell a replaced picture from a kept one. Sheets are locals of the test body and so are
// gone before `old` is destroyed.
class PgBitmapTest : public testing::Test {
protected:
    PgBitmapTest() : resources(ZVR_TEST_DATA "/../../../host/zvr2-sheet-resources.txt") {
        old.m_kind = DefBitmap::PackedDib;
        old.m_picture = Dib(2, 2, 24);
    }
    ~PgBitmapTest() override {
        // The hook outlives the call that set it, so it is removed here to keep it from answering
        // a later test's dialog.
        zvr::user::SetFileDialogHook(nullptr);
        zvr::user::ResetForTest();
    }
    // Opens `path` through the Open button and the file dialog.
    void Open(PageSheet& sheet, const std::string& path) {
        // The path is captured by value because the hook stays installed after Open returns.
        zvr::user::SetFileDialogHook(
            [path](const zvr::user::FileDialogRecord&) { return std::optional(path); });
        sheet.Click(kOpen);
    }
    void ExpectOldPictureKept(const DefBitmap& def) {
        // The expected bytes are built anew, so the arguments must stay the same as in the
        // constructor.
        EXPECT_EQ(def.m_kind, DefBitmap::PackedDib);
        EXPECT_EQ(def.m_picture, Dib(2, 2, 24));
    }

    SheetResources resources;
    DefBitmap old; // a definition holding a picture already
};

TEST_F(PgBitmapTest, ABitmapFileIsLoadedWithItsTextsWhetherBottomUpOrTopDown) {
    for (bool topDown : {false, true}) {
        const std::vector<BYTE> dib = Dib(5, 3, 24, topDown);
        const std::string path = Write(topDown ? "top-down.bmp" : "bottom-up.bmp", BmpFile(dib, 0));
        DefBitmap def;
        PageSheet sheet(&def, RUNTIME_CLASS(PgBitmap));
        // The record of message boxes is shared, so it is emptied just before the step under test.
        MessageBoxes().clear();
        Open(sheet, path);
        EXPECT_TRUE(MessageBoxes().empty()) << topDown;
        EXPECT_EQ(def.m_kind, DefBitmap::PackedDib);
        EXPECT_EQ(def.m_picture, dib);
        EXPECT_EQ(sheet.Text(kFileName), path);
        // The same text is expected in both passes, though the top-down header holds a height of
        // -3.
        EXPECT_EQ(sheet.Text(kBitmapSize), "5 x 3");
        EXPECT_EQ(sheet.Text(kColours), "0") << "24 bits: no colour table";
        EXPECT_EQ(sheet.Text(kKind), "Bitmap");
        EXPECT_EQ(sheet.Get<PgBitmap>().Palette(), nullptr);
        EXPECT_TRUE(sheet.Modified());
    }
    // The last dialog recorded, which is the one from the top-down pass.
    const auto& dialog = zvr::user::FileDialogs().back();
    EXPECT_FALSE(dialog.save);
    EXPECT_EQ(dialog.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
}

TEST_F(PgBitmapTest, AMetafileFileIsLoadedAsAMetafileInPlaceOfABitmap) {
    const std::string path = Write("shapes.emf", Emf());
    // Starting from `old` shows that both the kind and the bytes of an earlier bitmap are
    // replaced.
    PageSheet sheet(&old, RUNTIME_CLASS(PgBitmap));
    Open(sheet, path);
    EXPECT_EQ(old.m_kind, DefBitmap::EnhMetafile);
    EXPECT_EQ(old.m_picture, Emf());
    EXPECT_EQ(sheet.Text(kKind), "Enhanced metafile");
    EXPECT_EQ(sheet.Text(kColours), "");
    // Rebuilt from the stored bytes just to read the header, and deleted once that has been copied
    // out.
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(old.m_picture.size()), old.m_picture.data());
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(emf, sizeof header, &header);
    DeleteEnhMetaFile(emf);
    // The text gives the right and bottom edges of the bounds, not their width and height.
    EXPECT_EQ(sheet.Text(kBitmapSize),
              std::to_string(header.rclBounds.right) + " x " + std::to_string(header.rclBounds.bottom));
    EXPECT_EQ(sheet.Get<PgBitmap>().Palette(), nullptr);
}

TEST_F(PgBitmapTest, ABitmapWithAColourTableHoldsItsPalette) {
    // The DIB's own colour count is zero, so the 2 expected below has to follow from 1 bit a pixel
    // or the table. The 8 is the table's size in bytes.
    const std::string path = Write("two-colours.bmp", BmpFile(Dib(9, 4, 1), 8));
    PageSheet sheet(&old, RUNTIME_CLASS(PgBitmap));
    Open(sheet, path);
    EXPECT_EQ(sheet.Text(kColours), "2");
    ASSERT_NE(sheet.Get<PgBitmap>().Palette(), nullptr);
    EXPECT_EQ(sheet.Get<PgBitmap>().Palette()->GetEntryCount(), 2);
}

TEST_F(PgBitmapTest, DamagedOrMissingFilesAreRefusedAndTheOldPictureIsKept) {
    // The whole file is 246 bytes: 54 of headers and 8 rows of 24. Half of it, 123, keeps the
    // headers but only 69 bytes of pixels.
    std::vector<BYTE> truncated = BmpFile(Dib(8, 8, 24), 0);
    truncated.resize(truncated.size() / 2);
    std::vector<BYTE> badMagic = BmpFile(Dib(4, 4, 24), 0);
    badMagic[0] = 'X';
    // Sound metafile bytes under a .bmp name: the extension decides how the file is read, so it
    // must be refused.
    std::vector<BYTE> emfAsBmp = Emf();
    std::vector<BYTE> damagedEmf = Emf();
    damagedEmf[4] = 0xFF; // the header's size past the file
    struct Case {
        std::string path;
        const char* message;
    };
    // Never written, so opening it fails. Its null message in the table selects the text that
    // names the path.
    const std::string missing = testing::TempDir() + "/no-such-picture.bmp";
    const Case cases[] = {
        {Write("truncated.bmp", truncated), "The file holds no picture of its kind."},
        {Write("bad-magic.bmp", badMagic), "The file holds no picture of its kind."},
        {Write("metafile.bmp", emfAsBmp), "The file holds no picture of its kind."},
        {Write("damaged.emf", damagedEmf), "The file holds no picture of its kind."},
        {Write("empty.emf", {}), "The file holds no picture of its kind."},
        {missing, nullptr},
    };
    // All cases share `old`, so each refusal has to leave it intact for the next one.
    for (const Case& c : cases) {
        PageSheet sheet(&old, RUNTIME_CLASS(PgBitmap));
        MessageBoxes().clear();
        Open(sheet, c.path);
        // ASSERT, since the lines below index the first box.
        ASSERT_EQ(MessageBoxes().size(), 1u) << c.path;
        const std::string expected = c.message ? c.message : "Cannot open the file " + missing + ".";
        EXPECT_EQ(MessageBoxes()[0].text, expected);
        EXPECT_TRUE(MessageBoxes()[0].type & MB_ICONINFORMATION);
        ExpectOldPictureKept(old);
    }
}

TEST_F(PgBitmapTest, TheKindIsNamedByTheExtensionAsWrittenAndAnyOtherLoadsNothing) {
    // The file itself is a sound bitmap; only the capitals in its extension differ. Unlike a
    // damaged file, it is passed over without a message.
    const std::string bmp = Write("capitals.BMP", BmpFile(Dib(3, 3, 24), 0));
    PageSheet sheet(&old, RUNTIME_CLASS(PgBitmap));
    MessageBoxes().clear();
    Open(sheet, bmp);
    EXPECT_TRUE(MessageBoxes().empty());
    ExpectOldPictureKept(old);
    EXPECT_EQ(sheet.Text(kFileName), "") << "nothing was loaded";
}

TEST_F(PgBitmapTest, PasteTakesTheBitmapBeforeTheMetafileAndShowsNoFileName) {
    const std::vector<BYTE> dib = Dib(6, 2, 24, true);
    const std::vector<BYTE> emf = Emf();
    PutOnClipboard(&dib, &emf);
    const std::string path = Write("first.bmp", BmpFile(Dib(3, 3, 24), 0));
    DefBitmap def;
    PageSheet sheet(&def, RUNTIME_CLASS(PgBitmap));
    // A file is loaded first so that there is a name for the paste to clear.
    Open(sheet, path);
    ASSERT_EQ(sheet.Text(kFileName), path);
    zvr::test::PumpScript();
    // The Paste button follows the clipboard on a timer. Moving the clock on by 500 and pumping
    // lets it become enabled, which the click needs.
    zvr::user::AdvanceClock(500);
    zvr::test::PumpScript();
    sheet.Click(kPaste);
    EXPECT_EQ(def.m_kind, DefBitmap::PackedDib);
    EXPECT_EQ(def.m_picture, dib);
    EXPECT_EQ(sheet.Text(kFileName), "");
    EXPECT_EQ(sheet.Text(kBitmapSize), "6 x 2");

    PutOnClipboard(nullptr, &emf);
    // Called directly, so this step does not wait for the button to catch up with the new
    // clipboard.
    EXPECT_TRUE(sheet.Get<PgBitmap>().PastePicture());
    EXPECT_EQ(def.m_kind, DefBitmap::EnhMetafile);
    EXPECT_EQ(def.m_picture, emf);
}

TEST_F(PgBitmapTest, ADamagedPastedBitmapIsRefusedAndTheOldPictureKept) {
    std::vector<BYTE> damaged = Dib(50, 50, 24);
    // A 50 pixel row takes 152 bytes, so the whole DIB has 7640. Cut to 200 it keeps its header
    // and 160 bytes of pixels, little more than one row.
    damaged.resize(200); // rows cut short
    std::vector<BYTE> hugeWidth = Dib(4, 4, 24);
    // Bytes 4 to 7 hold the width, which becomes 0x7FFFFFFF. Multiplied by 24 bits it no longer
    // fits in 32 bits, so a size check must not wrap round.
    hugeWidth[4] = 0xFF, hugeWidth[5] = 0xFF, hugeWidth[6] = 0xFF, hugeWidth[7] = 0x7F;
    for (const std::vector<BYTE>* bytes : {&damaged, &hugeWidth}) {
        PutOnClipboard(bytes, nullptr);
        PageSheet sheet(&old, RUNTIME_CLASS(PgBitmap));
        MessageBoxes().clear();
        EXPECT_FALSE(sheet.Get<PgBitmap>().PastePicture());
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, "The file holds no picture of its kind.");
        ExpectOldPictureKept(old);
    }
}

// The paste button shows the host's pictures named after its text, at their size, greyed while disabled.
TEST_F(PgBitmapTest, ThePasteButtonFollowsTheClipboardWithinHalfASecond) {
    // Emptied before the sheet opens, so that the button's first state is known to be disabled.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    PageSheet sheet(&old, RUNTIME_CLASS(PgBitmap));
    auto boardPixel = [&] {
        HWND button = sheet.Item(kPaste);
        ::RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = ::GetDC(button);
        // The mask drops the high byte, leaving a value that compares equal to RGB.
        const COLORREF c = ::GetPixel(dc, 7, 10) & 0xFFFFFF;
        ::ReleaseDC(button, dc);
        return c;
    };
    const COLORREF board = RGB(0x9C, 0x6B, 0x30), greyed = RGB(0x9A, 0x9A, 0x9A);
    RECT r;
    ::GetClientRect(sheet.Item(kPaste), &r);
    EXPECT_EQ((std::vector<LONG>{r.right, r.bottom}), (std::vector<LONG>{75, 23}));
    zvr::user::AdvanceClock(500);
    zvr::test::PumpScript();
    EXPECT_FALSE(sheet.Enabled(kPaste));
    EXPECT_EQ(boardPixel(), greyed);
    const std::vector<BYTE> dib = Dib(2, 2, 24);
    PutOnClipboard(&dib, nullptr);
    // The clipboard has changed, but the button is checked only after the half second has passed
    // and the script is pumped.
    zvr::user::AdvanceClock(500);
    zvr::test::PumpScript();
    EXPECT_TRUE(sheet.Enabled(kPaste));
    EXPECT_EQ(boardPixel(), board);
}

TEST_F(PgBitmapTest, AStoredPictureThatIsNoBitmapShowsNothingAndBreaksNothing) {
    DefBitmap stored;
    stored.m_kind = DefBitmap::PackedDib;
    // Three bytes do not even fill the header's four-byte size field.
    stored.m_picture = {40, 0, 0}; // from a damaged archive
    PageSheet sheet(&stored, RUNTIME_CLASS(PgBitmap));
    EXPECT_EQ(sheet.Text(kBitmapSize), "");
    EXPECT_EQ(sheet.Text(kKind), "");
    // Forces the page and its children to paint with the unusable picture. Nothing is compared;
    // getting through the painting is the check.
    sheet.Page().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

TEST_F(PgBitmapTest, TheSampleShowsTheBitmapAndTheMetafile) {
    PageSheet bitmap(&old, RUNTIME_CLASS(PgBitmap));
    Open(bitmap, Write("large.bmp", BmpFile(Dib(600, 80, 24), 0)));
    bitmap.Save("picture-bitmap");
    // A definition of its own, so that loading the metafile leaves the first sheet's bitmap alone
    // while both are open.
    DefBitmap def;
    PageSheet metafile(&def, RUNTIME_CLASS(PgBitmap));
    Open(metafile, Write("sample.emf", Emf()));
    metafile.Save("picture-metafile");
}

} // namespace
