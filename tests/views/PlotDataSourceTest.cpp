// The plot on the clipboard and in drags: every format rendered from one metafile the source owns, in any
// order, read back by our own readers; the dropped file in the user's own folder, never through a link.
#include "views/plot/PlotDataSource.h"

#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/views/support/PlotViewSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace zvr::test;
namespace fs = std::filesystem;

namespace {

// The first test expects this name at the head of the metafile description, so a change here means
// changing that string and its length too.
CWinApp g_app("ZvrPlotTest");

// A drawable that counts its drawings.
class CountingPlot : public PlotDrawable2D {
public:
    CDC* Draw(CDC* dc) override {
        ++draws;
        return PlotDrawable2D::Draw(dc);
    }
    int draws = 0;
};

// Each test gets a fresh plot laid out on a memory DC, with TMPDIR pointed at a folder of its own,
// so that dropped files land where the test can look at them and TearDown can delete them. TMPDIR
// has to be set before a source renders CF_HDROP.
class PlotDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostResources();
        m_temp = fs::temp_directory_path() / ("zvr-plot-source-" + std::to_string(::getpid()));
        fs::remove_all(m_temp);
        fs::create_directories(m_temp);
        ::setenv("TMPDIR", m_temp.c_str(), 1);
        plot.AddGrob(MakeChromGrob(&chrom), 1);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        MDrawable::OnPrepareDC(&dc);
        plot.SetBoundingRect(CRect(0, 0, 8000, 5000), &dc);
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        fs::remove_all(m_temp);
        zvr::user::ResetForTest();
    }
    // Has to match the folder name the source builds: user id 1000 gives zvr2-1000 below the
    // temporary folder. It only names the folder; a test that needs it beforehand creates it.
    fs::path PrivateFolder() const { return m_temp / ("zvr2-" + std::to_string(::getuid())); }

    // Declared before the plot and so destroyed after it, because the plot's grob is made from
    // this object's address.
    TestChrom chrom{1'000'000, 20.0};
    CountingPlot plot;
    fs::path m_temp;
};

// Releases what GetData filled in, also when an ASSERT leaves the test early. A copy would release
// the same handle a second time, so pass it by address.
struct Medium : STGMEDIUM {
    ~Medium() { ReleaseStgMedium(this); }
};

} // namespace

TEST_F(PlotDataSourceTest, CopyPutsTheMetafileAndItsPictureOnTheClipboardAndTheyOutliveThePlot) {
    PlotDataSource::CopyToClipboard(&plot);
    EXPECT_EQ(plot.draws, 1) << "flushed at once, drawn once for both formats";
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_FALSE(data.IsDataAvailable(CF_HDROP));
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));

    Medium emf;
    ASSERT_TRUE(data.GetData(CF_ENHMETAFILE, &emf));
    ASSERT_EQ(emf.tymed, static_cast<DWORD>(TYMED_ENHMF));
    // The length is passed because the string holds zeros: 11 characters, a zero, 4 characters and
    // two more zeros make 18.
    EXPECT_EQ(Description(emf.hEnhMetaFile), std::string("ZvrPlotTest\0Plot\0\0", 18));
    EXPECT_GT(CountRecords(emf.hEnhMetaFile, EMR_EXTTEXTOUTW), 0) << "the scales are in it";
    const int points = LongestPolyline(emf.hEnhMetaFile);
    EXPECT_GT(points, 100);
    EXPECT_LT(points, 20'000) << "the reduced curve, not every point";

    Medium picture;
    ASSERT_TRUE(data.GetData(CF_METAFILEPICT, &picture));
    ASSERT_EQ(picture.tymed, static_cast<DWORD>(TYMED_MFPICT));
    ENHMETAHEADER header{};
    ASSERT_TRUE(GetEnhMetaFileHeader(emf.hEnhMetaFile, sizeof header, &header));
    const auto* pict = static_cast<const METAFILEPICT*>(GlobalLock(picture.hMetaFilePict));
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(pict->mm, MM_ANISOTROPIC);
    // Both values are in hundredths of a millimetre and compare without conversion; the right and
    // bottom edges stand for the size of a frame that starts at 0.
    EXPECT_EQ(pict->xExt, header.rclFrame.right);
    EXPECT_EQ(pict->yExt, header.rclFrame.bottom);
    EXPECT_GT(GetMetaFileBitsEx(pict->hMF, 0, nullptr), 0u);
    GlobalUnlock(picture.hMetaFilePict);

    // New contents free the old ones (the picture with its metafile) exactly once.
    auto* next = new COleDataSource;
    next->CacheGlobalData(CF_TEXT, GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4));
    next->SetClipboard();
    EXPECT_FALSE(data.IsDataAvailable(CF_ENHMETAFILE));
    EXPECT_GT(GetEnhMetaFileBits(emf.hEnhMetaFile, 0, nullptr), 0u) << "what we read is our own copy";
}

TEST_F(PlotDataSourceTest, FormatsComeInAnyOrderFromOneDrawingAndUnknownOnesFail) {
    // The second order ends with the same format twice, so a repeated request has to be met from
    // the metafile already made.
    const std::vector<std::vector<CLIPFORMAT>> orders = {
        {CF_METAFILEPICT, CF_ENHMETAFILE, CF_HDROP, CF_TEXT},
        {CF_HDROP, CF_TEXT, CF_METAFILEPICT, CF_ENHMETAFILE, CF_ENHMETAFILE},
    };
    for (const auto& order : orders) {
        plot.draws = 0;
        // A new source for each order starts without a metafile, hence the counter reset before it
        // and the one drawing expected after it.
        PlotDataSource source(&plot, 1);
        source.DelayRenderPlot(TRUE);
        for (CLIPFORMAT format : order) {
            Medium medium;
            EXPECT_TRUE(source.GetData(format, &medium)) << format;
            EXPECT_NE(ZvrHandleOf(medium), nullptr);
        }
        EXPECT_EQ(plot.draws, 1);
        Medium bitmap;
        // Refused first because the format was not offered, then again once it is offered, because
        // the source cannot render it. The failed calls must leave the medium empty, or its
        // destructor would release something it never got.
        EXPECT_FALSE(source.GetData(CF_BITMAP, &bitmap));
        source.DelayRenderData(CF_BITMAP);
        EXPECT_FALSE(source.GetData(CF_BITMAP, &bitmap));
        EXPECT_EQ(bitmap.tymed, static_cast<DWORD>(TYMED_NULL));
    }
    PlotDataSource nothing(nullptr, 1);
    nothing.DelayRenderPlot(TRUE);
    Medium medium;
    EXPECT_FALSE(nothing.GetData(CF_ENHMETAFILE, &medium));
}

TEST_F(PlotDataSourceTest, ASourceOnAGivenMetafileHandsOutCopiesAndOwnsTheOriginal) {
    HENHMETAFILE original;
    {
        PlotDataSource made(&plot, 1);
        made.DelayRenderPlot(FALSE);
        Medium medium;
        ASSERT_TRUE(made.GetData(CF_ENHMETAFILE, &medium));
        // A null file name makes the copy in memory. It outlives the medium and the first source
        // and belongs to the test until the second source takes it over.
        original = CopyEnhMetaFile(medium.hEnhMetaFile, nullptr);
    }
    // Read now, since the handle is no longer valid once the second source has gone.
    const UINT size = GetEnhMetaFileBits(original, 0, nullptr);
    Medium copy;
    {
        PlotDataSource source(original);
        source.DelayRenderPlot(FALSE);
        ASSERT_TRUE(source.GetData(CF_ENHMETAFILE, &copy));
        EXPECT_NE(copy.hEnhMetaFile, original);
        Medium picture;
        EXPECT_TRUE(source.GetData(CF_METAFILEPICT, &picture));
    }
    EXPECT_EQ(GetEnhMetaFileBits(copy.hEnhMetaFile, 0, nullptr), size) << "the copy outlives the source";
    EXPECT_EQ(GetEnhMetaFileBits(original, 0, nullptr), 0u) << "the source deleted the one it was given";
}

TEST_F(PlotDataSourceTest, EveryDragWritesTheSameFileInTheUsersOwnFolder) {
    // The constructor's second argument picks the file type: 1 writes zvrplot.emf, 0 writes
    // zvrplot.wmf.
    for (int emf : {1, 0}) {
        PlotDataSource source(&plot, emf);
        source.DelayRenderPlot(TRUE);
        COleDataObject data;
        data.Attach(&source);
        std::string first;
        for (int drag = 0; drag < 2; ++drag) {
            Medium drop;
            ASSERT_TRUE(data.GetData(CF_HDROP, &drop));
            const std::vector<std::string> files = DroppedFiles(drop.hGlobal);
            ASSERT_EQ(files.size(), 1u);
            // A DROPFILES header takes 20 bytes and the list ends in two zeros, which makes 22
            // beside a path stored at one byte a character: a path of 30 gives 52.
            EXPECT_EQ(GlobalSize(drop.hGlobal), 22 + files[0].size());
            if (drag == 0)
                first = files[0];
            EXPECT_EQ(files[0], first);
        }
        EXPECT_EQ(fs::path(first), PrivateFolder() / (emf ? "zvrplot.emf" : "zvrplot.wmf"));
        EXPECT_EQ(fs::status(PrivateFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
        if (emf) {
            HENHMETAFILE read = GetEnhMetaFile(first.c_str());
            EXPECT_GT(LongestPolyline(read), 100);
            DeleteEnhMetaFile(read);
        } else {
            EXPECT_GT(fs::file_size(first), 100u);
        }
        data.Release();
    }
}

TEST_F(PlotDataSourceTest, ADropIsRefusedWhereALinkOrAnOpenFolderCouldRedirectIt) {
    PlotDataSource source(&plot, 1);
    source.DelayRenderPlot(TRUE);
    const fs::path victim = m_temp / "victim";
    std::ofstream(victim) << "keep";
    auto refused = [&](const char* why) {
        Medium drop;
        EXPECT_FALSE(source.GetData(CF_HDROP, &drop)) << why;
        std::ifstream in(victim);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "keep") << why;
    };

    fs::create_directory(PrivateFolder());
    // Set explicitly, since the umask affects what create_directory gives. With the folder itself
    // in order, only the link can cause the refusal.
    fs::permissions(PrivateFolder(), fs::perms::owner_all);
    fs::create_symlink(victim, PrivateFolder() / "zvrplot.emf");
    refused("a link in place of the file");

    // Deletes the link itself and not the file it points to, so the victim is still there for the
    // next check.
    fs::remove_all(PrivateFolder());
    // The link leads to a real folder of the same user, so the refusal has to come from looking at
    // the link, not at its target.
    fs::create_directory_symlink(m_temp, PrivateFolder());
    refused("a link in place of the folder");

    fs::remove(PrivateFolder());
    fs::create_directory(PrivateFolder());
    fs::permissions(PrivateFolder(), fs::perms::owner_all | fs::perms::others_all);
    refused("a folder others may write in");

    Medium text;
    EXPECT_TRUE(source.GetData(CF_TEXT, &text)) << "the other formats still render";
}

TEST_F(PlotDataSourceTest, TheTextIsThePlotsWriting) {
    PlotDataSource source(&plot, 1);
    source.DelayRenderPlot(TRUE);
    Medium text;
    ASSERT_TRUE(source.GetData(CF_TEXT, &text));
    const auto* chars = static_cast<const char*>(GlobalLock(text.hGlobal));
    // The search for the closing zero is bounded by the size of the block, so a text without one
    // is not read past its end.
    const std::string line(chars, strnlen(chars, GlobalSize(text.hGlobal)));
    GlobalUnlock(text.hGlobal);
    EXPECT_NE(line.find('0'), std::string::npos) << line;
}
