// The chromatogram plot job of the host: a result of the small demo database drawn as an EMF
// page, read back as a metafile.
#include "host/ChromPlotJob.h"

#include "host/PageWriter.h"
#include "host/demo/DemoDatabase.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using zvr::host::ChromPlotJob;
using zvr::host::OutputFormat;
using zvr::host::PageWriter;

namespace {

// The suite makes one demo database and shares its path through the static members, while each
// test opens its own connection to it and loads the report's strings afresh.
class ChromPlotJobTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One folder per process: ctest runs the cases of this suite side by side.
        s_dir = std::filesystem::path(::testing::TempDir()) / ("zvr-host-plot-" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(s_dir);
        std::filesystem::create_directories(s_dir);
        zvr::demo::DemoOptions options;
        options.small = true;
        s_database = zvr::test::MadeDemo((s_dir / "demo.db").string(), options);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_dir); }

    void SetUp() override {
        m_strings = ResourceLoadModule(ZVR_TEST_DATA "/../../host/zvr2-report-resources.txt");
        // A fatal failure in SetUp skips the test body, so the tests can rely on the strings and
        // the open database.
        ASSERT_NE(m_strings, nullptr);
        ASSERT_EQ(m_db.Open(s_database.c_str()), 0);
        // The connection is made current before the test body runs its job, which is given only an
        // id.
        SqlConnection::SetCurrent(&m_db);
    }
    void TearDown() override {
        // The current connection is cleared while m_db still exists, so that no pointer to it
        // outlives the fixture.
        SqlConnection::SetCurrent(nullptr);
        ResourceFreeModule(m_strings);
    }

    static std::filesystem::path s_dir;
    static std::string s_database;
    HINSTANCE m_strings = nullptr;
    SqlConnection m_db;
};

std::filesystem::path ChromPlotJobTest::s_dir;
std::string ChromPlotJobTest::s_database;

// Enumeration callback that adds the string of each text record to the vector passed in `data`.
int CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // offString counts from the start of the record, not from the emrtext member.
        const auto* chars = reinterpret_cast<const BYTE*>(record) + text->emrtext.offString;
        std::string narrow;
        // Characters are two bytes wide, low byte first, so every second byte gives the ASCII
        // text.
        for (DWORD i = 0; i < text->emrtext.nChars; i++)
            narrow += static_cast<char>(chars[2 * i]); // the plot's texts are ASCII
        reinterpret_cast<std::vector<std::string>*>(data)->push_back(narrow);
    }
    // A zero would end the enumeration at this record.
    return 1;
}

// Runs the whole path from loading a result to a file on disk, then reads the file back through
// the metafile calls.
TEST_F(ChromPlotJobTest, DrawsAResultAsAnEmfPage) {
    ChromPlotJob job;
    std::string error;
    ASSERT_TRUE(job.LoadResult(1, error)) << error;
    EXPECT_GT(job.PeakCount(), 3);
    const std::string path = (s_dir / "plot.emf").string();
    ASSERT_TRUE(
        PageWriter(4000, 3000, 96)
            .Write(
                OutputFormat::Emf, path, [&job](CDC* dc, const CRect& page) { job.Draw(dc, page); }, error))
        << error;

    HENHMETAFILE emf = GetEnhMetaFile(path.c_str());
    ASSERT_NE(emf, nullptr);
    ENHMETAHEADER header{};
    ASSERT_EQ(GetEnhMetaFileHeader(emf, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.dSignature, 0x464D4520u);
    // The frame is the page in hundredths of a millimetre.
    EXPECT_EQ(header.rclFrame.left, 0);
    EXPECT_EQ(header.rclFrame.top, 0);
    // The page is 4000 by 3000 thousandths of an inch. 4 inches are 101.6 mm, hence 10160, and 3
    // inches are 76.2 mm, hence 7620.
    EXPECT_EQ(header.rclFrame.right, 10160);
    EXPECT_EQ(header.rclFrame.bottom, 7620);

    // Axis titles from the host's strings, the gradient's axis, and named peaks.
    std::vector<std::string> texts;
    EnumEnhMetaFile(nullptr, emf, CollectText, &texts, nullptr);
    // The texts are copies by now, so the metafile can go before they are checked.
    DeleteEnhMetaFile(emf);
    for (const char* expected : {"Time (min)", "Response", "Composition (%)"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    // Only the separator is looked for, so the test does not depend on the names of particular
    // peaks.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find(" - ") != t.npos; }));
}

// The same job is used throughout, so this also shows that a failed load does not keep a later one
// from succeeding. A chromatogram loaded by itself brings no peaks.
TEST_F(ChromPlotJobTest, MissingIdsAreReported) {
    ChromPlotJob job;
    std::string error;
    EXPECT_FALSE(job.LoadResult(999, error));
    EXPECT_EQ(error, "there is no result 999");
    EXPECT_FALSE(job.LoadChrom(999, error));
    EXPECT_EQ(error, "there is no chromatogram 999");
    EXPECT_TRUE(job.LoadChrom(2, error));
    EXPECT_EQ(job.PeakCount(), 0);
}

} // namespace
