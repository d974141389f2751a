// PNG pages of the page writer: the bitmap is made and painted while the page is recorded.
#include "host/PageWriter.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/gdi/GdiObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

using zvr::host::OutputFormat;
using zvr::host::PageWriter;
using zvr::win32::GdiObjectTable;

namespace {

std::string Signature(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string head(8, '\0');
    file.read(head.data(), 8);
    return file ? head : "";
}

TEST(PageWriter, PngPagesKeepNoObjectsWhetherWrittenRefusedOrTheirDrawingFails) {
    const std::filesystem::path dir = ::testing::TempDir();
    const std::string path =
        (dir /
         ("zvr-page-writer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png"))
            .string();
    const PageWriter writer(2000, 1000, 50);
    const PageWriter::DrawPage box = [](CDC* dc, const CRect& page) {
        dc->FillSolidRect(CRect(page.left, page.top, page.right / 2, page.bottom / 2), RGB(0, 0, 255));
    };
    std::string error;
    ASSERT_TRUE(writer.Write(OutputFormat::Png, path, box, error)) << error;
    const size_t before = GdiObjectTable::Count();

    std::filesystem::remove(path);
    ASSERT_TRUE(writer.Write(OutputFormat::Png, path, box, error)) << error;
    EXPECT_EQ(Signature(path), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(GdiObjectTable::Count(), before);

    const std::string nowhere = (dir / "no-such-folder" / "page.png").string();
    EXPECT_FALSE(writer.Write(OutputFormat::Png, nowhere, box, error));
    EXPECT_EQ(error, "cannot write " + nowhere);
    EXPECT_EQ(GdiObjectTable::Count(), before);

    // The error reaches the caller; the bitmap made beside the recording goes with it.
    const PageWriter::DrawPage failing = [](CDC*, const CRect&) { throw std::runtime_error("no data"); };
    EXPECT_THROW(writer.Write(OutputFormat::Png, path, failing, error), std::runtime_error);
    EXPECT_EQ(GdiObjectTable::Count(), before);
    std::filesystem::remove(path);
}

} // namespace
