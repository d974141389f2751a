// Page sets replaced together: nothing replaced or named until every page is there, the earlier
// set's extra pages removed after, modes kept, temporaries never left.
#include "platform/win32/kernel/files/OutputPageSet.h"
#include "platform/win32/kernel/files/OutputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using zvr::win32::OutputFile;
using zvr::win32::OutputPageSet;
namespace fs = std::filesystem;

namespace {

class OutputPageSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::path(::testing::TempDir()) / ("zvr-pages-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const char* name : {"p-1.png", "p-2.png", "p-3.png"})
            std::ofstream(Path(name)) << "earlier " << name;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // The folder's files and contents, in order of name.
    std::string Listing() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        std::string all;
        for (const auto& [name, text] : files)
            all += name + "=" + text + ";";
        return all;
    }

    fs::path m_dir;
};

TEST_F(OutputPageSetTest, NothingIsReplacedOrNamedUntilEveryPageIsThere) {
    const std::string earlier = Listing();
    std::string error;
    {
        OutputPageSet set;
        ASSERT_TRUE(set.Add(Path("p-1.png"), "new 1", error)) << error;
        EXPECT_EQ(Listing(), earlier); // the page waits unnamed, so a killed run leaves nothing
        fs::create_directory(Path("p-2.png.d"));
        EXPECT_FALSE(set.Add(Path("p-2.png.d"), "new 2", error)); // its page cannot be written
        EXPECT_NE(error.find("cannot write " + Path("p-2.png.d")), std::string::npos) << error;
        fs::remove(Path("p-2.png.d"));
    } // abandoned
    EXPECT_EQ(Listing(), earlier);
    {
        // A folder put in the place of the last page: the first is not replaced either.
        OutputPageSet set;
        ASSERT_TRUE(set.Add(Path("p-1.png"), "new 1", error)) << error;
        ASSERT_TRUE(set.Add(Path("p-3.png"), "new 3", error)) << error;
        fs::remove(Path("p-3.png"));
        fs::create_directory(Path("p-3.png"));
        EXPECT_FALSE(set.Commit({}, error));
        EXPECT_NE(error.find("cannot write " + Path("p-3.png")), std::string::npos) << error;
        fs::remove(Path("p-3.png"));
        std::ofstream(Path("p-3.png")) << "earlier p-3.png";
    }
    EXPECT_EQ(Listing(), earlier);
}

TEST_F(OutputPageSetTest, AWholeSetReplacesTheEarlierOneAndItsExtraPagesKeepingModes) {
    ASSERT_EQ(::chmod(Path("p-2.png").c_str(), 0600), 0);
    OutputPageSet set;
    std::string error;
    for (int page : {1, 2})
        ASSERT_TRUE(set.Add(Path("p-" + std::to_string(page) + ".png"), "new " + std::to_string(page), error))
            << error;
    ASSERT_TRUE(set.Commit([this] { return std::vector<std::string>{Path("p-3.png")}; }, error)) << error;
    EXPECT_EQ(Listing(), "p-1.png=new 1;p-2.png=new 2;");
    struct stat st {};
    ASSERT_EQ(::stat(Path("p-2.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A writer killed between its renames leaves its journal: fields each ended by a NUL byte, written
// here by hand. The next tidy of the folder carries it out, and carries out nothing a journal names
// that its writer did not make or that lies outside the folder.
TEST_F(OutputPageSetTest, AKilledWritersJournalPutsItsSetInPlaceAndAForgedOneNothing) {
    const std::string dead = ".zvr2-999999999-"; // no process has so large an id
    const struct {
        const char* what;
        std::vector<std::string> fields; // INODE: p-3.png's, OTHER: another's
        const char* listing;
    } cases[] = {
        {"its own",
         {"page", dead + "aaaaaaaaaa.part", "p-2.png", "remove", "DEVICE", "INODE", "p-3.png"},
         "p-1.png=earlier p-1.png;p-2.png=new 2;"},
        {"another maker's page", {"page", ".zvr2-999999998-aaaaaaaaaa.part", "p-2.png"}, nullptr},
        {"a page by way of another folder",
         {"page", dead + "aaaaaaaaaa.part", "../" + m_dir.filename().string() + "/p-2.png"},
         nullptr},
        {"an earlier page replaced since", {"remove", "DEVICE", "OTHER", "p-3.png"}, nullptr},
        {"a field missing", {"page", dead + "aaaaaaaaaa.part"}, nullptr},
    };
    for (const auto& c : cases) {
        for (const char* name : {"p-1.png", "p-2.png", "p-3.png"})
            std::ofstream(Path(name)) << "earlier " << name;
        const std::string earlier = Listing();
        for (const std::string maker : {"999999999", "999999998"})
            std::ofstream(Path(".zvr2-" + maker + "-aaaaaaaaaa.part")) << "new 2";
        struct stat third {};
        ASSERT_EQ(::stat(Path("p-3.png").c_str(), &third), 0);
        std::string journal = std::string("zvr2 page set 1") + '\0';
        for (std::string field : c.fields) {
            if (field == "DEVICE")
                field = std::to_string(third.st_dev);
            else if (field == "INODE" || field == "OTHER")
                field = std::to_string(third.st_ino + (field == "OTHER"));
            journal += field + '\0';
        }
        std::ofstream(Path(dead + "jjjjjjjjjj.journal"), std::ios::binary) << journal;

        OutputFile::RemoveStale(Path("p.png"));
        EXPECT_EQ(Listing(), c.listing ? c.listing : earlier) << c.what;
    }
}

} // namespace
