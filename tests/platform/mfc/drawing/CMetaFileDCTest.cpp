// CMetaFileDC: enhanced and old-style recording through CDC, and which DC answers queries.
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/win32/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// The first call, with no buffer, only returns the size; the second fills a vector of that size.
std::vector<BYTE> bitsOf(HENHMETAFILE emf) {
    std::vector<BYTE> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

// Puts four bytes together low byte first, so 0B 00 00 00 gives 11. The caller must keep `at + 3`
// inside the vector.
DWORD u32(const std::vector<BYTE>& b, size_t at) {
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}

// A record starts with its type and its size in bytes, four bytes each, and the size includes
// those eight. Adding it leads to the next record, so it must not be zero; the loop condition
// keeps both reads inside the data.
size_t countRecords(const std::vector<BYTE>& b, DWORD type) {
    size_t n = 0;
    for (size_t at = 0; at + 8 <= b.size(); at += u32(b, at + 4))
        n += u32(b, at) == type;
    return n;
}

TEST(CMetaFileDCTest, RecordsAnEnhancedMetafileAndAnswersQueriesItself) {
    CMetaFileDC dc;
    // The frame is in hundredths of a millimetre: 2540 is one inch.
    RECT frame{0, 0, 2540, 2540};
    ASSERT_TRUE(dc.CreateEnhanced(nullptr, nullptr, &frame, "zvr2\0Plot\0"));
    // A recording is already open, so a second one is refused and the first goes on.
    EXPECT_FALSE(dc.CreateEnhanced(nullptr, nullptr, &frame, "again"));
    EXPECT_EQ(dc.m_hAttribDC, dc.m_hDC);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1024); // the screen as reference
    dc.SetMapMode(MM_LOENGLISH);
    EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);
    LOGFONT lf{};
    lf.lfHeight = -14;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old = dc.SelectObject(&font);
    dc.MoveTo(0, 0);
    dc.LineTo(100, -100);
    dc.TextOut(10, -10, "Peak");
    // The font goes back while there is still a DC, since closing leaves m_hDC null.
    dc.SelectObject(old);
    HENHMETAFILE emf = dc.CloseEnhanced();
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(dc.m_hDC, nullptr);
    EXPECT_EQ(dc.CloseEnhanced(), nullptr);
    std::vector<BYTE> b = bitsOf(emf);
    EXPECT_EQ(countRecords(b, EMR_POLYLINE16), 1u); // the line, as a polyline of its two ends
    EXPECT_EQ(countRecords(b, EMR_EXTTEXTOUTW), 1u);
    // The header keeps the description's length in characters at offset 60: 4 + 1 for the first
    // string, 4 + 1 for the second and 1 for the closing zero.
    EXPECT_EQ(u32(b, 60), 11u); // the description with its two zeros
    DeleteEnhMetaFile(emf);
}

TEST(CMetaFileDCTest, AReferenceGivesItsCapsButKeepsItsOwnState) {
    auto path = std::filesystem::temp_directory_path() / "zvr-metafiledc-ref.pdf";
    CDC pdf;
    ASSERT_TRUE(pdf.Attach(zvr::win32::CreatePdfDC(path.string().c_str(), 612, 792)));
    CMetaFileDC dc;
    ASSERT_TRUE(dc.CreateEnhanced(&pdf, nullptr, nullptr, nullptr));
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), pdf.GetDeviceCaps(HORZRES));
    dc.SetMapMode(MM_HIENGLISH);
    // The mode set on the recording must not reach the reference, which still has its default.
    EXPECT_EQ(pdf.GetMapMode(), MM_TEXT);
    dc.Rectangle(0, 0, 1000, -1000);
    HENHMETAFILE emf = dc.CloseEnhanced();
    ENHMETAHEADER h{};
    GetEnhMetaFileHeader(emf, sizeof h, &h);
    // The header takes its device size from the reference, so a player can scale by the page and
    // not by the screen.
    EXPECT_EQ(h.szlDevice.cx, pdf.GetDeviceCaps(HORZRES));
    EXPECT_EQ(h.szlMillimeters.cx, pdf.GetDeviceCaps(HORZSIZE));
    DeleteEnhMetaFile(emf);
    pdf.EndDoc();
    pdf.DeleteDC();
    std::filesystem::remove(path);
}

TEST(CMetaFileDCTest, OldStyleMetafilesAreMadeOnClose) {
    auto path = std::filesystem::temp_directory_path() / "zvr-metafiledc.wmf";
    CMetaFileDC dc;
    ASSERT_TRUE(dc.Create(path.string().c_str()));
    dc.Ellipse(0, 0, 50, 50);
    // The refused call must leave the recording open, because Close below still has to deliver it.
    EXPECT_EQ(dc.CloseEnhanced(), nullptr); // not an enhanced recording
    HMETAFILE mf = dc.Close();
    ASSERT_NE(mf, nullptr);
    UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
    // The file on disk and the metafile in memory must have the same length.
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_TRUE(DeleteMetaFile(mf));
    std::filesystem::remove(path);

    CMetaFileDC unclosed; // dropped with its DC
    ASSERT_TRUE(unclosed.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    unclosed.LineTo(5, 5);
}

} // namespace
