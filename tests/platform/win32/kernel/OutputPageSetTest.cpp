// Page sets replaced together: nothing replaced or named until every page is there, the earlier
// set's extra pages removed after, modes kept, temporaries never left, and what a killed writer
// left (known by its free lock) tidied or carried out.
#include "platform/win32/kernel/files/OutputPageSet.h"
#include "platform/win32/kernel/files/OutputFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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

// A temporary of our naming, as a writer names it: the prefix, sixteen letters, the suffix.
std::string TemporaryNamed(char letter, const std::string& suffix) {
    return ".zvr2-" + std::string(16, letter) + suffix;
}

// Holds the lock of `path` as a writer that lives does; -1 when it cannot be opened.
int HoldLock(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        ::flock(fd, LOCK_EX);
    return fd;
}

// A temporary or a journal is a dead writer's only when its lock can be taken: a tidy of the
// folder removes or carries out those whose locks are free, and leaves those a writer holds,
// whatever else stands in the folder. A sealed page, waiting for its rename, is held by its writer.
TEST_F(OutputPageSetTest, ATemporaryIsADeadWritersOnlyWhenItsLockCanBeTaken) {
    const std::string file = Path(TemporaryNamed('a', ".part")), folder = Path(TemporaryNamed('b', ".part"));
    const std::string journal = Path(TemporaryNamed('j', ".journal"));
    for (const bool held : {true, false}) {
        std::ofstream(file) << "left";
        fs::create_directory(folder);
        std::ofstream(folder + "/demo.db") << "left";
        std::ofstream(journal, std::ios::binary) << std::string("zvr2 page set 2") + '\0';
        std::vector<int> locks;
        if (held)
            for (const std::string& path : {file, folder, journal})
                locks.push_back(HoldLock(path));
        OutputFile::RemoveStale(Path("p.png"));
        for (const std::string& path : {file, folder, journal})
            EXPECT_EQ(fs::exists(path), held) << path << (held ? " held" : " free");
        for (const int fd : locks)
            ::close(fd);
    }
    // Another user's (where one can be made), whose writer is gone too, is left for that user's
    // runs: it may be a page of a set whose journal only that user carries out.
    std::ofstream(file) << "left";
    if (::chown(file.c_str(), 65534, 65534) == 0) {
        OutputFile::RemoveStale(Path("p.png"));
        EXPECT_TRUE(fs::exists(file));
    }
    fs::remove(file);
    OutputFile page(Path("p-1.png"));
    ASSERT_TRUE(page.Write("new 1") && page.Seal()) << page.Reason();
    OutputFile::RemoveStale(Path("p.png"));
    EXPECT_TRUE(fs::exists(page.Partial()));
    EXPECT_TRUE(page.Replace()) << page.Reason();
    EXPECT_EQ(Listing(), "p-1.png=new 1;p-2.png=earlier p-2.png;p-3.png=earlier p-3.png;");
}

// A writer killed between its renames leaves its journal: fields each ended by a NUL byte, written
// here by hand. The next tidy of the folder carries it out, and carries out nothing a journal names
// by another file than its own, outside the folder, or that a later writer has replaced since.
TEST_F(OutputPageSetTest, AKilledWritersJournalPutsItsSetInPlaceAndAForgedOrSupersededOneNothing) {
    const std::string part = TemporaryNamed('a', ".part");
    const struct {
        const char* what;
        std::vector<std::string> fields; // NEW: the new page's inode, OLD: p-2.png's, OTHER: another's
        const char* listing;
    } cases[] = {
        {"its own",
         {"page", part, "p-2.png", "DEVICE", "NEW", "OLD", "remove", "DEVICE", "OLD3", "p-3.png"},
         "p-1.png=earlier p-1.png;p-2.png=new 2;"},
        {"another file as its page", {"page", part, "p-2.png", "DEVICE", "OTHER", "OLD"}, nullptr},
        {"a page not of our naming", {"page", "notes.part", "p-2.png", "DEVICE", "NEW", "OLD"}, nullptr},
        {"a page by way of another folder",
         {"page", part, "../" + m_dir.filename().string() + "/p-2.png", "DEVICE", "NEW", "OLD"},
         nullptr},
        {"a page replaced by a later writer since",
         {"page", part, "p-2.png", "DEVICE", "NEW", "OTHER", "remove", "DEVICE", "OLD3", "p-3.png"},
         nullptr},
        {"an earlier page replaced since", {"remove", "DEVICE", "OTHER", "p-3.png"}, nullptr},
        {"a field missing", {"page", part, "p-2.png", "DEVICE", "NEW"}, nullptr},
    };
    for (const auto& c : cases) {
        for (const char* name : {"p-1.png", "p-2.png", "p-3.png"})
            std::ofstream(Path(name)) << "earlier " << name;
        const std::string earlier = Listing();
        std::ofstream(Path(part)) << "new 2";
        const auto inode = [this](const std::string& name) {
            struct stat file {};
            EXPECT_EQ(::stat(Path(name).c_str(), &file), 0) << name;
            return std::make_pair(std::to_string(file.st_dev), std::to_string(file.st_ino));
        };
        std::string journal = std::string("zvr2 page set 2") + '\0';
        for (std::string field : c.fields) {
            if (field == "DEVICE")
                field = inode(part).first;
            else if (field == "NEW" || field == "OLD" || field == "OLD3")
                field = inode(field == "NEW" ? part : field == "OLD" ? "p-2.png" : "p-3.png").second;
            else if (field == "OTHER")
                field = std::to_string(std::stoull(inode("p-2.png").second) + 1000);
            journal += field + '\0';
        }
        std::ofstream(Path(TemporaryNamed('j', ".journal")), std::ios::binary) << journal;

        OutputFile::RemoveStale(Path("p.png"));
        EXPECT_EQ(Listing(), c.listing ? c.listing : earlier) << c.what;
    }
}

} // namespace
