// Pages of the page writer: PNG pages made and painted while the page is recorded, or after the
// drawing lets its data go.
#include "host/PageWriter.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/kernel/LargePages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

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
    EXPECT_EQ(error, "cannot write " + nowhere + ": No such file or directory");
    EXPECT_EQ(GdiObjectTable::Count(), before);

    // The error reaches the caller; the bitmap made beside the recording goes with it.
    const PageWriter::DrawPage failing = [](CDC*, const CRect&) { throw std::runtime_error("no data"); };
    EXPECT_THROW(writer.Write(OutputFormat::Png, path, failing, error), std::runtime_error);
    EXPECT_EQ(GdiObjectTable::Count(), before);
    std::filesystem::remove(path);
}

// What drawing needed is let go once the page is drawn, in every format; while the drawing holds
// a large buffer, a PNG's bitmap is made only then, so that it may take that memory.
TEST(PageWriter, DrawingsLetTheirDataGoOnceDrawnAndBeforeThePngBitmapIsMade) {
    const std::filesystem::path dir = ::testing::TempDir();
    const PageWriter writer(2000, 1000, 50);
    for (const auto& [format, name] :
         {std::pair{OutputFormat::Png, "png"}, std::pair{OutputFormat::Pdf, "pdf"},
          std::pair{OutputFormat::Emf, "emf"}}) {
        const std::string path = (dir / (std::string("zvr-page-writer-drawn.") + name)).string();
        int draws = 0, drawns = 0;
        size_t objectsDrawn = 0, objectsLetGo = 0;
        auto data = std::make_unique<zvr::win32::LargeVector<float>>(size_t{1} << 20);
        const PageWriter::DrawPage draw = [&](CDC* dc, const CRect& page) {
            ++draws;
            dc->FillSolidRect(page, RGB(0, 128, 0));
            objectsDrawn = GdiObjectTable::Count();
        };
        const PageWriter::Drawn drawn = [&] {
            EXPECT_EQ(draws, 1) << name;
            ++drawns;
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // time for a bitmap made too soon
            objectsLetGo = GdiObjectTable::Count();
            data.reset();
        };
        std::string error;
        ASSERT_TRUE(writer.Write(format, path, draw, error, drawn)) << error;
        EXPECT_EQ(drawns, 1) << name;
        EXPECT_EQ(objectsLetGo, objectsDrawn) << name;
        std::filesystem::remove(path);
    }
}

// A drawing that holds no large buffer has nothing to give a PNG's bitmap: the bitmap is made
// while the page is drawn. Its objects are told by the count of those live when a drawing that
// holds one starts, before its bitmap is made.
TEST(PageWriter, APngBitmapIsMadeBesideADrawingThatHoldsNoLargeBuffer) {
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / "zvr-page-writer-beside.png").string();
    const PageWriter writer(2000, 1000, 50);
    std::string error;
    size_t withoutBitmap = 0;
    auto data = std::make_unique<zvr::win32::LargeVector<float>>(size_t{1} << 20);
    const PageWriter::DrawPage holding = [&](CDC* dc, const CRect& page) {
        withoutBitmap = GdiObjectTable::Count();
        dc->FillSolidRect(page, RGB(0, 128, 0));
    };
    ASSERT_TRUE(writer.Write(OutputFormat::Png, path, holding, error, [&] { data.reset(); })) << error;
    bool made = false;
    const PageWriter::DrawPage draw = [&](CDC* dc, const CRect& page) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(made = GdiObjectTable::Count() > withoutBitmap) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        dc->FillSolidRect(page, RGB(0, 128, 0));
    };
    ASSERT_EQ(zvr::win32::LargeBytesHeld(), 0u);
    ASSERT_TRUE(writer.Write(OutputFormat::Png, path, draw, error, [] {})) << error;
    EXPECT_TRUE(made);
    EXPECT_EQ(Signature(path), "\x89PNG\r\n\x1a\n");
    std::filesystem::remove(path);
}

} // namespace
