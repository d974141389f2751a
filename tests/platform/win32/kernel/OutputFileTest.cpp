// Files written whole or not at all: the previous file stays until the new one is whole, a full
// disk, an abandoned file or a signal leaves no partial file, links are replaced rather than
// followed, long legal names work, protected files are never replaced, a replaced file keeps its
// mode, and a pipe is written into.
#include "platform/win32/kernel/files/OutputFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using zvr::win32::OutputFile;
namespace fs = std::filesystem;

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::path(::testing::TempDir()) / ("zvr-output-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names in the folder, sorted.
    std::string Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string all;
        for (const auto& name : names)
            all += name + ";";
        return all;
    }

    fs::path m_dir;
};

TEST_F(OutputFileTest, ReplacesThePreviousFileOnlyWhenWhole) {
    const std::string out = Path("page.pdf");
    Put(out, "previous");
    {
        OutputFile file(out);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.Write("new ", 4));
        EXPECT_EQ(Read(out), "previous");
        EXPECT_EQ(Names(), "page.pdf;"); // the partial file has no name: a killed writer leaves none
        EXPECT_TRUE(file.Write(std::string_view("file")));
        EXPECT_TRUE(file.Commit());
    }
    EXPECT_EQ(Read(out), "new file");
    EXPECT_EQ(Names(), "page.pdf;");
}

TEST_F(OutputFileTest, AnAbandonedFileLeavesThePreviousOneAndNoPartialFile) {
    const std::string out = Path("page.emf");
    Put(out, "previous");
    {
        OutputFile file(out);
        ASSERT_TRUE(file.Write("half", 4));
    }
    EXPECT_EQ(Read(out), "previous");
    EXPECT_EQ(Names(), "page.emf;");
}

TEST_F(OutputFileTest, AFullDiskFailsTheFileAndKeepsThePreviousOne) {
    const std::string out = Path("page.png");
    Put(out, "previous");
    // A child process whose files may not grow past 4 KB stands for a full disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        OutputFile file(out);
        // Within the limit as far as the writes can tell, the rest held in the stream's buffer:
        // the failure comes when the file is ended.
        file.Write(std::string(3000, 'x'));
        file.Write(std::string(5000, 'y'));
        const bool committed = file.Commit();
        _exit(!committed && file.Error() == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(out), "previous");
    EXPECT_EQ(Names(), "page.png;");
}

TEST_F(OutputFileTest, ASignalCancelsTheFileAndASecondEndsTheProgram) {
    const std::string out = Path("report.txt");
    Put(out, "previous");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OutputFile::CancelOnSignal();
            OutputFile file(out);
            file.Write(std::string(100000, 'x'));
            std::raise(signal);
            const bool refused = !file.Write("more") && !file.Commit() && file.Error() == ECANCELED &&
                                 OutputFile::Cancelled() &&
                                 !OutputFile::WriteWhole(Path("other.txt"), "page");
            if (!refused)
                _exit(1);
            std::raise(signal);
            _exit(2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
        EXPECT_EQ(Read(out), "previous");
        EXPECT_EQ(Names(), "report.txt;");
    }
}

TEST_F(OutputFileTest, TheReplacedFileKeepsItsModeAndANewOneTheUsersDefault) {
    const std::string out = Path("private.pdf"), fresh = Path("new.pdf");
    Put(out, "previous");
    ASSERT_EQ(::chmod(out.c_str(), 0600), 0);
    ASSERT_TRUE(OutputFile::WriteWhole(out, "page"));
    ASSERT_TRUE(OutputFile::WriteWhole(fresh, "page"));
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

TEST_F(OutputFileTest, APipeIsWrittenIntoAndOnlyLookedAtWhenChecked) {
    const std::string pipe = Path("pipe.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string reason;
    EXPECT_TRUE(OutputFile::CanWrite(pipe, reason)) << reason; // no reader: an open would wait
    std::string read;
    std::thread reader([&] { read = Read(pipe); });
    EXPECT_TRUE(OutputFile::WriteWhole(pipe, "page"));
    reader.join();
    EXPECT_EQ(read, "page");
    EXPECT_FALSE(OutputFile::CanWrite(Path("none/page.pdf"), reason));
    EXPECT_NE(reason.find("No such file or directory"), std::string::npos) << reason;
}

TEST_F(OutputFileTest, ALinkUnderTheNameIsReplacedNotFollowed) {
    const std::string victim = Path("victim.txt"), out = Path("page.pdf");
    Put(victim, "mine");
    fs::create_symlink(victim, out);
    ASSERT_TRUE(OutputFile::WriteWhole(out, "page"));
    EXPECT_EQ(Read(victim), "mine");
    EXPECT_FALSE(fs::is_symlink(out));
    EXPECT_EQ(Read(out), "page");
}

TEST_F(OutputFileTest, TheLongestLegalNameCanBeWritten) {
    const std::string out = Path(std::string(251, 'n') + ".pdf");
    ASSERT_TRUE(OutputFile::WriteWhole(out, "page"));
    EXPECT_EQ(Read(out), "page");
    EXPECT_EQ(Names(), std::string(251, 'n') + ".pdf;");
}

TEST_F(OutputFileTest, ProtectedFilesAndLinksToThemAreRefused) {
    const std::string data = Path("data.db"), link = Path("link.png");
    Put(data, "rows");
    fs::create_symlink(data, link);
    ASSERT_TRUE(OutputFile::Protect(data));
    // Protection lasts as long as the program: the file stays open, so that its inode, once the
    // fixture removes the file, does not come back as a later test's file.
    static const int held = ::open(data.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    for (const std::string& path : {data, link}) {
        OutputFile file(path);
        EXPECT_FALSE(file.IsOpen()) << path;
        EXPECT_NE(file.Reason().find("it is the data the output is made from"), std::string::npos);
        EXPECT_FALSE(OutputFile::WriteWhole(path, "page"));
    }
    EXPECT_EQ(Read(data), "rows");
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(OutputFileTest, ADeviceIsWrittenIntoNotReplaced) {
    OutputFile file("/dev/null");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Write("page"));
    EXPECT_TRUE(file.Commit());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(OutputFileTest, AFolderOrAnUnwritablePlaceIsRefusedAtOnce) {
    for (const std::string& path : {m_dir.string(), Path("missing/page.pdf"), Path("page.pdf/")}) {
        OutputFile file(path);
        EXPECT_FALSE(file.IsOpen()) << path;
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(Names(), "");
}

} // namespace
