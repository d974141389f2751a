// The records of runs in the user's state folder: one stands while its run lives, leads a later run
// to the folder of a run that is gone, and is refused, with the reason, where the folder is unsafe.
#include "platform/win32/kernel/files/TemporaryRecord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using zvr::win32::TemporaryRecord;
namespace fs = std::filesystem;

namespace {

// Points HOME at a folder made for the test, so that records are written and cleaned up there and
// not in the user's real state folder.
class TemporaryRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes running side by side out of each other's
        // folders.
        m_dir = fs::path(::testing::TempDir()) / ("zvr-records-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "home");
        fs::create_directories(m_dir / "out");
        if (const char* home = std::getenv("HOME"))
            m_home = home;
        ::setenv("HOME", (m_dir / "home").c_str(), 1);
    }
    void TearDown() override {
        ::setenv("HOME", m_home.c_str(), 1);
        fs::remove_all(m_dir);
    }

    fs::path States() const { return m_dir / "home/.local/state/zvr2"; }
    // The records standing in the state folder.
    std::vector<fs::path> Records() const {
        // The iterator throws if the state folder does not exist, so this may be called only once
        // Note has created it.
        std::vector<fs::path> records;
        for (const auto& entry : fs::directory_iterator(States()))
            records.push_back(entry.path());
        return records;
    }

    fs::path m_dir;
    std::string m_home;
};

TEST_F(TemporaryRecordTest, ARecordStandsWhileItsRunLivesAndLeadsALaterRunToWhatAGoneOneLeft) {
    const fs::path left = m_dir / "out/.zvr2-aaaaaaaaaaaaaaaa.part";
    std::ofstream(left) << "left by a killed run";
    std::string error;
    {
        // The inner block sets the length of the run: when it closes, the record's destructor
        // takes the record away, which the last check relies on.
        TemporaryRecord live;
        ASSERT_TRUE(live.Note((m_dir / "out/set.png").string(), error)) << error;
        const std::vector<fs::path> records = Records();
        ASSERT_EQ(records.size(), 1u);
        std::ifstream in(records.front());
        std::string folder;
        // Reads up to a zero byte or the end of the file, so a line break in a folder name would
        // not cut it short. Note was given out/set.png and stores only the folder, with a slash at
        // the end.
        std::getline(in, folder, '\0');
        EXPECT_EQ(folder, (m_dir / "out").string() + "/");
        EXPECT_EQ(fs::status(States()).permissions() & fs::perms::all, fs::perms::owner_all);
        TemporaryRecord::RemoveLeftovers(); // the run lives: its folder is its own
        EXPECT_TRUE(fs::exists(left));
        EXPECT_EQ(Records(), records);

        // A record whose run is gone: nothing holds its lock.
        std::ofstream(States() / ".zvr2-bbbbbbbbbbbbbbbb.record") << (m_dir / "out").string() + "/";
        // The stale record names the same folder as the live one. The leftover file goes and so
        // does the stale record, but the live record stays.
        TemporaryRecord::RemoveLeftovers();
        EXPECT_FALSE(fs::exists(left));
        EXPECT_EQ(Records(), records);
    }
    EXPECT_TRUE(Records().empty());
}

TEST_F(TemporaryRecordTest, ARunThatCannotRecordItselfIsToldWhy) {
    const fs::path home = m_dir / "home";
    // Only the parent is made here, because each case puts its own thing, or nothing, in the place
    // of the state folder.
    fs::create_directories(home / ".local/state");
    const fs::path file = m_dir / "out/notes.txt";
    std::ofstream(file) << "notes";
    const struct {
        const char* what;
        std::function<bool()> make; // false: the case cannot be made here
        std::string reason;
    } cases[] = {
        {"a link",
         [&] {
             fs::create_directory_symlink(m_dir / "out", States());
             return true;
         },
         "is no folder"},
        {"open to others",
         [&] { return ::mkdir(States().c_str(), 0750) == 0 && ::chmod(States().c_str(), 0750) == 0; },
         "is open to other users"},
        {"another user's",
         [&] { return ::mkdir(States().c_str(), 0700) == 0 && ::chown(States().c_str(), 65534, 65534) == 0; },
         "belongs to another user"},
        {"under a home that is a file", [&] { return ::setenv("HOME", file.c_str(), 1) == 0; },
         file.string() + "/.local: Not a directory"},
    };
    for (const auto& c : cases) {
        // Removing a link leaves its target alone, so out/notes.txt survives for the last case.
        // HOME is set again for each case because a case may change it.
        fs::remove_all(States());
        ::setenv("HOME", home.c_str(), 1);
        // Giving a folder to another user takes privileges, so that case is skipped in an ordinary
        // account.
        if (!c.make()) {
            std::printf("(%s: cannot be made here)\n", c.what);
            continue;
        }
        TemporaryRecord record;
        std::string error;
        EXPECT_FALSE(record.Note((m_dir / "out/set.png").string(), error)) << c.what;
        // The message has to hold both the general statement and the reason of the case.
        EXPECT_NE(error.find("cannot record this run"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
