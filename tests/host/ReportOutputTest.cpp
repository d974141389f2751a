// What a report leaves under its output's name when it fails, is cancelled (waiting on the database
// too) or is killed (the earlier file or page set, whole, with its mode, and no temporary), a pipe
// as output, read or not, the password kept from other users, what messages and listings show of
// ids and names, and the list of the database, on either engine.
#include "tests/host/support/ReportProcess.h"
#include "tests/host/support/ServerDemo.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/platform/datamodel/support/TestServer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <grp.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zvr::test::FileText;
using zvr::test::ReportOutcome;
using zvr::test::ReportProcess;
using zvr::test::RunReport;

class ReportOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_database = new std::string(zvr::test::ServerDemoWithReports()); }
    static void TearDownTestSuite() {
        delete s_database;
        s_database = nullptr;
    }
    void SetUp() override {
        m_dir = zvr::test::TempDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_dir);
    }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    // The Chromatogram report of `ids` to `out`, with further arguments.
    std::vector<std::string> Command(const std::string& ids, const std::string& out,
                                     const std::vector<std::string>& more = {}) const {
        std::vector<std::string> command = {
            ZVR_REPORT_BINARY, "--db", *s_database, "--report", "Chromatogram report",
            "--results",       ids,    "--out",     out};
        command.insert(command.end(), more.begin(), more.end());
        return command;
    }
    ReportOutcome Run(const std::vector<std::string>& command) const {
        return RunReport(command, Path("run"));
    }
    // The listing of the database.
    ReportOutcome List() const { return Run({ZVR_REPORT_BINARY, "--db", *s_database, "--list"}); }

    // The files of the folder and their contents, without the logs of the runs.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("run", 0) != 0)
                files[name] = entry.is_regular_file() ? FileText(entry.path().string()) : "(folder)";
        }
        return files;
    }

    static void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    // Whether a temporary of ours stands in `folder`: a demo database being built.
    static bool HoldsATemporary(const std::string& folder) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind(".zvr2-", 0) == 0)
                return true;
        return false;
    }
    // Whether a page set's journal stands in `folder`: a writer was killed between its renames.
    static bool HoldsAJournal(const std::string& folder) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".journal")
                return true;
        return false;
    }

    static std::string* s_database;
    std::string m_dir;
};

std::string* ReportOutputTest::s_database = nullptr;

// The text chunk's keyword and text that mark a PNG page as the host's.
const std::string kPageMark = std::string("Software") + '\0' + "zvr2-report";

// A page as the host marks its PNG pages, `text` standing for its picture: the signature, a header
// and the mark's text chunk (the checksums are not looked at).
std::string MarkedPage(const std::string& text) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
           std::string(13 + 4, '\0') + std::string("\0\0\0", 3) + static_cast<char>(kPageMark.size()) +
           "tEXt" + kPageMark + std::string(4, '\0') + text;
}

// An earlier report of five pages and a single page beside it, marked as the host's.
std::map<std::string, std::string> EarlierSet(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (int page = 1; page <= 5; ++page)
        files["set-" + std::to_string(page) + ".png"] = MarkedPage("earlier page " + std::to_string(page));
    files["set.png"] = MarkedPage("earlier single page");
    for (const auto& [name, text] : files)
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    return files;
}

// `command` with the writer stopping itself between the renames of its first two pages.
std::vector<std::string> StoppingBetweenPages(std::vector<std::string> command) {
    command.insert(command.begin(), {"env", "ZVR2_TEST_STOP_BETWEEN_PAGES=1"});
    return command;
}

TEST_F(ReportOutputTest, APageSetReplacesTheEarlierOneWholeOrNotAtAll) {
    const std::map<std::string, std::string> earlier = EarlierSet(m_dir);
    ASSERT_EQ(::chmod(Path("set-1.png").c_str(), 0600), 0);
    const std::string out = Path("set.png");

    // A page that cannot be put in place (a folder holds its name), and a full disk.
    fs::remove(Path("set-3.png"));
    fs::create_directory(Path("set-3.png"));
    ReportOutcome outcome = Run(Command("1", out));
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("cannot write " + Path("set-3.png")), std::string::npos) << outcome.err;
    std::map<std::string, std::string> expected = earlier;
    expected["set-3.png"] = "(folder)";
    EXPECT_EQ(Files(), expected);
    fs::remove(Path("set-3.png"));
    Put(Path("set-3.png"), earlier.at("set-3.png"));
    std::vector<std::string> full = {"sh", "-c", "ulimit -f 8\nexec \"$0\" \"$@\""};
    for (const std::string& argument : Command("1", out))
        full.push_back(argument);
    outcome = Run(full);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("File too large"), std::string::npos) << outcome.err;
    EXPECT_EQ(Files(), earlier);

    // An earlier page that its owner made read-only, which the set would remove.
    ASSERT_EQ(::chmod(Path("set-5.png").c_str(), 0444), 0);
    outcome = Run(Command("1", out));
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("cannot remove " + Path("set-5.png") + ", a page of the earlier set"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(Files(), earlier);
    ASSERT_EQ(::chmod(Path("set-5.png").c_str(), 0644), 0);

    // Whole: three pages in place of five, the single page gone and the fifth too, though the fourth
    // is missing, the first page's mode kept, and a file of a person's named like a page of the set
    // stays, named as such.
    fs::remove(Path("set-4.png"));
    Put(Path("set-6.png"), "a person's notes\n");
    outcome = Run(Command("1", out));
    ASSERT_EQ(outcome.status, 3) << outcome.err;
    EXPECT_NE(outcome.err.find(Path("set-6.png") + " is no page of an earlier report and was left"),
              std::string::npos)
        << outcome.err;
    const std::map<std::string, std::string> made = Files();
    ASSERT_EQ(made.size(), 4u);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(made.at("set-" + std::to_string(page) + ".png").substr(1, 3), "PNG") << page;
    EXPECT_EQ(made.at("set-6.png"), "a person's notes\n");
    struct stat st {};
    ASSERT_EQ(::stat(Path("set-1.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ReportOutputTest, AKilledRunLeavesTheEarlierSetOrTheNewOneAndALaterRunItsTemporaries) {
    EarlierSet(m_dir);
    const std::string out = Path("set.png");
    const std::map<std::string, std::string> earlier = Files();
    for (int delay : {300, 900, 1800}) {
        ReportProcess run(Command("1", out), Path("run"));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        run.Signal(SIGKILL);
        run.Wait();
        if (HoldsAJournal(m_dir)) { // killed between its renames: the next run puts its set in place
            EXPECT_EQ(List().status, 0);
        }
        std::map<std::string, std::string> left;
        for (const auto& [name, text] : Files())
            if (name.rfind(".zvr2-", 0) != 0)
                left[name] = text;
        const bool whole =
            left.size() == 3 && left.count("set-3.png") && left.at("set-3.png").substr(1, 3) == "PNG";
        EXPECT_TRUE(left == earlier || whole) << "after " << delay << " ms: " << left.size() << " files";
    }
    // Temporaries of our naming whose writers are gone (nothing holds their locks) are removed; a
    // living writer's stay.
    const std::string stale = Path(".zvr2-abcdefghijklmnop.part"),
                      folder = Path(".zvr2-klmnopqrstuvwxyz.part");
    const std::string running = Path(".zvr2-0123456789abcdef.part");
    Put(stale, "stale");
    fs::create_directory(folder);
    Put(folder + "/demo.db", "stale");
    Put(running, "running");
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const ReportOutcome outcome = Run(Command("1", out));
    ::close(held);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::vector<std::string> temporaries;
    for (const auto& [name, text] : Files())
        if (name.rfind(".zvr2-", 0) == 0)
            temporaries.push_back(name);
    EXPECT_EQ(temporaries, std::vector<std::string>{fs::path(running).filename().string()});
}

// Whether the process `pid` is stopped (by a signal).
bool IsStopped(pid_t pid) {
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    const size_t state = stat.rfind(") ");
    return state != std::string::npos && stat.compare(state + 2, 1, "T") == 0;
}

// Whether the process `pid` holds the folder `folder` itself open: a writer does while it waits
// for the folder's lock, or holds it.
bool HoldsFolderOpen(pid_t pid, const std::string& folder) {
    std::error_code gone;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone))
        if (fs::read_symlink(fd.path(), gone) == folder)
            return true;
    return false;
}

// Waits for `ready`, a few milliseconds at a time; false when it did not come within a minute.
template <class Ready> bool Await(Ready ready) {
    for (int wait = 0; wait < 12000; ++wait) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Ends `run` when a check fails before it ended: a writer stopped halfway holds its folder for ever.
struct KilledAtEnd {
    const ReportProcess& run;
    ~KilledAtEnd() { run.Signal(SIGKILL); }
};

// Each page of `pages` a PNG page of the host's, and none of them what `earlier` held under its name.
void ExpectNewPages(const std::map<std::string, std::string>& pages,
                    const std::map<std::string, std::string>& earlier) {
    for (const auto& [name, bytes] : pages) {
        EXPECT_NE(bytes.find(kPageMark), std::string::npos) << name;
        EXPECT_TRUE(!earlier.count(name) || earlier.at(name) != bytes) << name << " is the earlier page";
    }
}

TEST_F(ReportOutputTest, AWriterKilledBetweenItsRenamesLeavesASetThatTheNextRunOfAnyKindPutsWhole) {
    const std::string out = Path("set.png");
    ASSERT_EQ(Run(Command("1,2", out, {"--dpi", "24"})).status, 0);
    const std::map<std::string, std::string> earlier = Files();
    ASSERT_GT(earlier.size(), 3u);
    {
        ReportProcess run(StoppingBetweenPages(Command("1", out, {"--dpi", "24"})), Path("run"));
        const KilledAtEnd ended{run};
        ASSERT_TRUE(Await([&run] { return IsStopped(run.Pid()); }));
        // Caught halfway: the first page is the new report's, the second still the earlier one's.
        const std::map<std::string, std::string> halfway = Files();
        EXPECT_NE(halfway.at("set-1.png"), earlier.at("set-1.png"));
        EXPECT_EQ(halfway.at("set-2.png"), earlier.at("set-2.png"));
        run.Signal(SIGKILL);
        run.Wait();
    }
    // A run of another kind, which writes nothing in this folder.
    const ReportOutcome listed = List();
    EXPECT_EQ(listed.status, 0) << listed.err;
    const std::map<std::string, std::string> made = Files();
    EXPECT_EQ(made.size(), 3u); // the new set's pages, and nothing hidden
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(made.count("set-" + std::to_string(page) + ".png"), 1u) << page;
    ExpectNewPages(made, earlier);
}

// Whether any process holds `folder` itself open: a writer does while it lives.
bool AnyHoldsFolderOpen(const std::string& folder) {
    std::error_code gone;
    for (const auto& process : fs::directory_iterator("/proc", gone)) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos &&
            HoldsFolderOpen(std::stoi(name), folder))
            return true;
    }
    return false;
}

// `command` with the temporary folder `temp`.
std::vector<std::string> WithTemporaryFolder(std::vector<std::string> command, const std::string& temp) {
    command.insert(command.begin(), {"env", "TMPDIR=" + temp});
    return command;
}

// A set killed halfway by its writer, whose temporary folder no other run uses or could use, is made
// whole by a plain listing with the usual temporary folder.
TEST_F(ReportOutputTest, ASetKilledHalfwayIsMadeWholeByAnyLaterRunWhateverTheKilledRunsTemporaryFolder) {
    const std::string out = Path("set.png"), temp = m_dir + "-temp";
    const std::string own = temp + "/zvr2-" + std::to_string(::getuid());
    const struct {
        const char* what;
        std::function<bool()> make; // false: the case cannot be made here
    } cases[] = {
        {"missing", [] { return true; }},
        {"its folder another user's",
         [&] {
             return fs::create_directory(temp) && ::mkdir(own.c_str(), 0700) == 0 &&
                    ::chown(own.c_str(), 65534, 65534) == 0;
         }},
        {"its folder open to others",
         [&] {
             return fs::create_directory(temp) && ::mkdir(own.c_str(), 0755) == 0 &&
                    ::chmod(own.c_str(), 0755) == 0;
         }},
        {"its folder a link",
         [&] { return fs::create_directory(temp) && ::symlink(m_dir.c_str(), own.c_str()) == 0; }},
    };
    for (const auto& c : cases) {
        fs::remove_all(temp);
        if (!c.make()) {
            std::printf("(the temporary folder %s cannot be made here)\n", c.what);
            continue;
        }
        const std::map<std::string, std::string> earlier = EarlierSet(m_dir);
        {
            ReportProcess run(
                StoppingBetweenPages(WithTemporaryFolder(Command("1", out, {"--dpi", "24"}), temp)),
                Path("run"));
            const KilledAtEnd ended{run};
            ASSERT_TRUE(Await([&run] { return IsStopped(run.Pid()); })) << c.what;
            run.Signal(SIGKILL);
            run.Wait();
        }
        EXPECT_EQ(List().status, 0) << c.what;
        const std::map<std::string, std::string> made = Files();
        EXPECT_EQ(made.size(), 3u) << c.what; // the new set's pages, and nothing hidden
        ExpectNewPages(made, earlier);
    }
    fs::remove_all(temp);
}

// A writer in a PID namespace of its own, where it is a process of a small id that outside stands for
// another, living process: killed halfway, its set is made whole by the next run outside.
TEST_F(ReportOutputTest, ASetKilledHalfwayInAPidNamespaceOfItsOwnIsMadeWholeByTheNextRun) {
    if (RunReport({"unshare", "-p", "-f", "--mount-proc", "true"}, Path("run")).status != 0)
        GTEST_SKIP() << "no PID namespace can be made here";
    const std::map<std::string, std::string> earlier = EarlierSet(m_dir);
    const std::string out = Path("set.png");
    std::vector<std::string> command = {"unshare", "-p",        "-f", "--mount-proc", "--kill-child", "sh",
                                        "-c",      "\"$@\"\n:", "sh"};
    for (const std::string& argument : StoppingBetweenPages(Command("1", out, {"--dpi", "24"})))
        command.push_back(argument);
    const std::string folder = fs::canonical(m_dir).string(); // as the system names open files
    {
        ReportProcess run(command, Path("run"));
        const KilledAtEnd ended{run};
        // Stopped between its renames: its first page is in place, its journal stands.
        ASSERT_TRUE(Await(
            [&] { return HoldsAJournal(m_dir) && FileText(Path("set-1.png")) != earlier.at("set-1.png"); }));
        run.Signal(SIGKILL); // and with it, the namespace
        run.Wait();
    }
    ASSERT_TRUE(Await([&] { return !AnyHoldsFolderOpen(folder); }));
    EXPECT_EQ(List().status, 0);
    const std::map<std::string, std::string> made = Files();
    EXPECT_EQ(made.size(), 3u); // the new set's pages, and nothing hidden
    ExpectNewPages(made, earlier);
}

TEST_F(ReportOutputTest, ASecondWriterOfAPageSetWaitsForTheFirstAndTheSetStandsWhole) {
    const std::string out = Path("set.png");
    ReportProcess first(StoppingBetweenPages(Command("1,2", out, {"--dpi", "24"})), Path("run-first"));
    const KilledAtEnd firstEnded{first};
    ASSERT_TRUE(Await([&first] { return IsStopped(first.Pid()); }));
    const std::map<std::string, std::string> halfway = Files();
    ReportProcess second(Command("1", out, {"--dpi", "24"}), Path("run-second"));
    const KilledAtEnd secondEnded{second};
    // The second waits for the folder while the first holds it, and changes nothing meanwhile.
    const std::string folder = fs::canonical(m_dir).string(); // as the system names open files
    ASSERT_TRUE(Await([&] { return HoldsFolderOpen(second.Pid(), folder); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(HoldsFolderOpen(second.Pid(), folder));
    EXPECT_EQ(Files(), halfway);
    first.Signal(SIGCONT);
    const ReportOutcome firstOutcome = first.Wait(), secondOutcome = second.Wait();
    EXPECT_EQ(firstOutcome.status, 0) << firstOutcome.err;
    EXPECT_EQ(secondOutcome.status, 0) << secondOutcome.err;
    // The second's set, whole: none of the first's longer set is left.
    const std::map<std::string, std::string> made = Files();
    EXPECT_EQ(made.size(), 3u);
    ExpectNewPages(made, halfway);
}

TEST_F(ReportOutputTest, ACancelledReportSaysSoAndKeepsTheEarlierFile) {
    // Enough ids that the report is still being made when the signal comes, even on a busy machine.
    std::string ids;
    for (int i = 0; i < 1000; ++i)
        ids += "1 2 3\n";
    Put(Path("ids.txt"), ids);
    const std::string out = Path("report.pdf");
    Put(out, "earlier report\n");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ReportProcess run(Command("@" + Path("ids.txt"), out, {"--progress"}), Path("run"));
        // The progress says when the report is being made: the signal is its own from then on.
        for (int wait = 0; wait < 600 && FileText(Path("run.err")).empty(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        run.Signal(signal);
        const ReportOutcome outcome = run.Wait();
        EXPECT_EQ(outcome.status, 3) << signal << ": " << outcome.err;
        EXPECT_NE(outcome.out.find("cancelled: " + out + " was left as it was"), std::string::npos)
            << outcome.out;
        EXPECT_EQ(FileText(out), "earlier report\n") << signal;
        EXPECT_EQ(Files().size(), 2u) << signal; // the ids and the report
    }
}

// Whether the process `pid` catches `signal` by now: its handler is in place.
bool Catches(pid_t pid, int signal) {
    const std::string status = FileText("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find("SigCgt:");
    return at != std::string::npos &&
           (std::stoull(status.substr(at + 7), nullptr, 16) >> (signal - 1) & 1) != 0;
}

// The files that the process `pid` holds open whose names are gone from `folder`: unnamed pages.
int UnnamedFilesIn(pid_t pid, const std::string& folder) {
    int held = 0;
    std::error_code gone;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone)) {
        const std::string target = fs::read_symlink(fd.path(), gone).string();
        held += target.rfind(folder + "/", 0) == 0 && target.find("(deleted)") != std::string::npos;
    }
    return held;
}

// Signals `run`, writing into `out`, once with `signal`, and checks that it ends as cancelled
// within `limit`. Past it, `release` lets go of what holds the run up, and a minute later the run
// is killed.
void ExpectCancelledAtTheFirstSignal(ReportProcess& run, const std::string& out, int signal = SIGINT,
                                     std::chrono::seconds limit = std::chrono::minutes(1),
                                     const std::function<void()>& release = {}) {
    run.Signal(signal);
    auto ended = std::async(std::launch::async, [&run] { return run.Wait(); });
    if (ended.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << "still running " << limit.count() << " s after the signal";
        if (release)
            release();
        if (ended.wait_for(std::chrono::minutes(1)) != std::future_status::ready)
            run.Signal(SIGKILL);
    }
    const ReportOutcome outcome = ended.get();
    EXPECT_EQ(outcome.status, 3) << outcome.err;
    EXPECT_NE(outcome.out.find("cancelled: " + out + " was left as it was"), std::string::npos)
        << outcome.out;
}

TEST_F(ReportOutputTest, APipeThatNoOneReadsEndsAtTheFirstSignal) {
    const std::string out = Path("unread.pdf");
    ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
    // A plot's PDF is opened before it is drawn: the signal finds the run opening it, or on its way.
    ReportProcess run({ZVR_REPORT_BINARY, "--db", *s_database, "--result", "1", "--out", out}, Path("run"));
    ASSERT_TRUE(Await([&run] { return Catches(run.Pid(), SIGINT); }));
    ExpectCancelledAtTheFirstSignal(run, out);
}

TEST_F(ReportOutputTest, APipeOpenedButNotReadEndsAtTheFirstSignal) {
    const std::string out = Path("held.pdf");
    ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
    // A reader that opens the pipe and reads nothing, with the smallest pipe, which the plot fills.
    const int reader = ::open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int room = ::fcntl(reader, F_SETPIPE_SZ, 4096);
    ASSERT_GT(room, 0);
    ReportProcess run({ZVR_REPORT_BINARY, "--db", *s_database, "--result", "1", "--out", out}, Path("run"));
    // Full: the run waits in a write for the reader.
    EXPECT_TRUE(Await([reader, room] {
        int held = 0;
        return ::ioctl(reader, FIONREAD, &held) == 0 && held >= room;
    }));
    ExpectCancelledAtTheFirstSignal(run, out);
    ::close(reader);
}

// Runs `sql` on `database`, on a connection of its own, and commits it.
void Execute(const std::string& database, const std::string& sql) {
    SqlConnection db;
    ASSERT_EQ(db.Open(database.c_str()), 0);
    if (SqlConnection::Current() == &db)
        SqlConnection::SetCurrent(nullptr);
    ASSERT_EQ(db.ExecuteScript(sql.c_str()), 0) << sql;
    ASSERT_EQ(db.Commit(), 0) << sql;
}

// The process of the server session named `application` (in its connection string) once it runs a
// statement; 0 when none did within a minute.
pid_t ServerProcess(const std::string& database, const std::string& application) {
    const std::string sql = "SELECT pid FROM pg_stat_activity WHERE application_name = '" + application +
                            "' AND state = 'active'";
    int pid = 0;
    Await([&] { return (pid = zvr::test::QueryNumber(database, sql)) > 0; });
    return pid > 0 ? pid : 0;
}

// A report that waits on the database, for a lock of its file or for a server that stalls, ends at
// the first signal as at any other moment, at once.
TEST_F(ReportOutputTest, AReportWaitingOnTheDatabaseEndsAtTheFirstSignal) {
    constexpr std::chrono::seconds kPromptly{5};
    const std::string out = Path("report.pdf");
    Put(out, "earlier report\n");
    if (zvr::test::TestServer().empty()) {
        // Another connection holds the database file locked from before the report opens it.
        SqlConnection locker;
        ASSERT_EQ(locker.Open(s_database->c_str()), 0);
        if (SqlConnection::Current() == &locker)
            SqlConnection::SetCurrent(nullptr);
        ASSERT_EQ(sqlite3_exec(locker.Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        ReportProcess run(Command("1", out), Path("run"));
        ASSERT_TRUE(Await([&run] { return Catches(run.Pid(), SIGINT); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // waiting for the lock by now
        ExpectCancelledAtTheFirstSignal(run, out, SIGINT, kPromptly);
        EXPECT_EQ(FileText(Path("run.err")), "");
    } else {
        // The server process of the report's session stops while it runs a statement of the report.
        std::string ids;
        for (int i = 0; i < 100; ++i)
            ids += "1 2 3\n";
        Put(Path("ids.txt"), ids);
        std::vector<std::string> command = Command("@" + Path("ids.txt"), out);
        command[2] += "&application_name=zvr_stalled";
        ReportProcess run(command, Path("run"));
        const pid_t stalled = ServerProcess(*s_database, "zvr_stalled");
        ASSERT_GT(stalled, 0);
        ASSERT_EQ(::kill(stalled, SIGSTOP), 0);
        const auto resume = [stalled] { ::kill(stalled, SIGCONT); };
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ExpectCancelledAtTheFirstSignal(run, out, SIGTERM, kPromptly, resume);
        resume();
    }
    EXPECT_EQ(FileText(out), "earlier report\n");
}

// Names that the database holds and names given reach the terminal with their controls escaped:
// in the listing (every result, of each kind), a plot's line and the file written.
TEST_F(ReportOutputTest, StoredAndGivenNamesReachTheTerminalEscaped) {
    // What would clear the screen, set the window's title, ring and turn the text after it around.
    const std::string hostile = "\x1b[2J\x1b]0;x\x07\u202e";
    const std::string escaped = "\\x1b[2J\\x1b]0;x\\x07\\xe2\\x80\\xae";
    Execute(*s_database, "UPDATE result SET name = name || '" + hostile + "'");
    struct Restore {
        const std::string& database;
        const std::string& hostile;
        ~Restore() { Execute(database, "UPDATE result SET name = replace(name, '" + hostile + "', '')"); }
    } restore{*s_database, hostile};

    const ReportOutcome listed = List();
    EXPECT_EQ(listed.status, 0) << listed.err;
    int shown = 0;
    for (size_t at = listed.out.find(escaped + "\n"); at != std::string::npos;
         at = listed.out.find(escaped + "\n", at + 1))
        ++shown;
    EXPECT_EQ(shown, zvr::test::QueryNumber(*s_database, "SELECT count(*) FROM result")) << listed.out;
    const std::string out = Path("plot\u202e.png");
    const ReportOutcome drawn =
        Run({ZVR_REPORT_BINARY, "--db", *s_database, "--result", "1", "--dpi", "24", "--out", out});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(drawn.out.find("drawing result 1 \"Standard 1 result" + escaped + "\""), std::string::npos)
        << drawn.out;
    EXPECT_NE(drawn.out.find("wrote " + Path("plot\\xe2\\x80\\xae.png")), std::string::npos) << drawn.out;
    for (const std::string& said : {listed.out, listed.err, drawn.out, drawn.err}) {
        EXPECT_EQ(said.find_first_of("\x1b\x07"), std::string::npos) << said;
        EXPECT_EQ(said.find("\u202e"), std::string::npos) << said;
    }
}

TEST_F(ReportOutputTest, AReportKilledWhileItWritesPagesLeavesNothingAndADemoKilledIsRemovedByAnyRun) {
    const std::map<std::string, std::string> earlier = EarlierSet(m_dir);
    {
        // Killed once it holds two pages of many: long enough held that a busy machine's look finds them.
        ReportProcess run(Command("1,2,3,4,5,6", Path("set.png")), Path("run"));
        const std::string folder = fs::canonical(m_dir).string(); // as the system names open files
        ASSERT_TRUE(Await([&] { return UnnamedFilesIn(run.Pid(), folder) >= 2; }));
        run.Signal(SIGKILL);
        run.Wait();
    }
    EXPECT_EQ(Files(), earlier);
    // A demo database killed while it is built, then a run of another kind and folder.
    const std::string made = Path("made/demo.db");
    fs::create_directory(Path("made"));
    const auto building = [this] { return HoldsATemporary(Path("made")); };
    {
        ReportProcess run({ZVR_REPORT_BINARY, "--db", made, "--make-demo", "--list"}, Path("run"));
        ASSERT_TRUE(Await(building));
        run.Signal(SIGKILL);
        run.Wait();
    }
    // (A run of another test may remove it first: any run removes what a killed one left.)
    const ReportOutcome outcome = List();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_FALSE(building());
}

TEST_F(ReportOutputTest, ADemoCancelledWhileItIsBuiltIsNotMadeAndLeavesNothing) {
    const std::string made = Path("demo.db");
    ReportProcess run({ZVR_REPORT_BINARY, "--db", made, "--make-demo"}, Path("run"));
    ASSERT_TRUE(Await([this] { return HoldsATemporary(m_dir); }));
    run.Signal(SIGINT);
    const ReportOutcome outcome = run.Wait();
    EXPECT_EQ(outcome.status, 3) << outcome.err;
    EXPECT_NE(outcome.out.find("making the demo database was cancelled: " + made + " was not made"),
              std::string::npos)
        << outcome.out;
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{}));
}

TEST_F(ReportOutputTest, MessagesNameAbsentIdsOnceAndShowControlBytesEscaped) {
    // The same absent id a hundred thousand times, and a thousand and eleven absent ids in all.
    std::string ids = "1\n";
    for (int i = 0; i < 100000; ++i)
        ids += "999\n";
    for (int id = 1000; id < 2010; ++id)
        ids += std::to_string(id) + "\n";
    Put(Path("ids.txt"), ids);
    const std::string out = Path("x\x1b[31m\xff.txt");
    const ReportOutcome outcome = Run(Command("@" + Path("ids.txt"), out));
    EXPECT_EQ(outcome.status, 3) << outcome.err;
    EXPECT_NE(outcome.err.find("there are no results 999, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, "
                               "1008 and 1,001 more\n"),
              std::string::npos)
        << outcome.err.substr(0, 1000);
    EXPECT_LT(outcome.err.size(), 1000u);
    EXPECT_NE(outcome.out.find("wrote " + Path("x\\x1b[31m\\xff.txt")), std::string::npos) << outcome.out;
    for (const std::string& said : {outcome.out, outcome.err})
        EXPECT_EQ(said.find_first_of("\x1b\xff"), std::string::npos) << said;
}

TEST_F(ReportOutputTest, AReplacedFileKeepsItsModeAndGroup) {
    const std::string out = Path("report.txt");
    Put(out, "earlier report\n");
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    // A group of the user's own other than the file's, where the user has one (root has any).
    struct stat before {};
    ASSERT_EQ(::stat(out.c_str(), &before), 0);
    const group* other = ::getuid() == 0 ? ::getgrnam("daemon") : nullptr;
    if (other) {
        ASSERT_EQ(::chown(out.c_str(), static_cast<uid_t>(-1), other->gr_gid), 0);
    }
    ASSERT_EQ(::stat(out.c_str(), &before), 0);
    const ReportOutcome outcome = Run(Command("1", out));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    struct stat after {};
    ASSERT_EQ(::stat(out.c_str(), &after), 0);
    EXPECT_NE(FileText(out), "earlier report\n");
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(ReportOutputTest, APipeAsOutputGetsTheWholeReport) {
    const std::string out = Path("pipe.txt");
    ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] { read = FileText(out); });
    const ReportOutcome outcome = Run(Command("1", out));
    reader.join();
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(read.find("Peak results"), std::string::npos) << read.size() << " bytes";
}

TEST_F(ReportOutputTest, APasswordIsKeptFromOtherUsersAndFromMessages) {
    const std::string ids = Path("ids");
    ASSERT_EQ(::mkfifo(ids.c_str(), 0600), 0);
    // A password that the server would take, with characters that end a URI's parts, one escape
    // that the client library cannot read, and the password of a client's key.
    const std::string database =
        "postgresql://zvr:Sek?r1t/Pa%zzss@/zvr?host=/nonexistent-zvr-folder&sslpassword=SekKey";
    std::vector<std::string> command = Command("@" + ids, Path("x.pdf"));
    command[2] = database;
    ReportProcess run(command, Path("run"));
    // The job waits for its ids, with its arguments masked by then.
    const std::string cmdline = "/proc/" + std::to_string(run.Pid()) + "/cmdline";
    std::string seen = FileText(cmdline);
    for (int wait = 0; wait < 200 && seen.find("***") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen = FileText(cmdline);
    }
    EXPECT_NE(seen.find("postgresql://zvr:***@/zvr?host=/nonexistent-zvr-folder&sslpassword=***"),
              std::string::npos)
        << seen;
    Put(ids, "1\n");
    const ReportOutcome outcome = run.Wait();
    EXPECT_EQ(outcome.status, 1);
    // Messages name the server by its host and database alone.
    EXPECT_NE(outcome.err.find("cannot open the database postgresql:///zvr?host=/nonexistent-zvr-folder\n"),
              std::string::npos)
        << outcome.err;
    // A parameter that the client library cannot read, which its message quotes.
    command = Command("1", Path("x.pdf"));
    command[2] = "postgresql://zvr@/zvr?host=/nonexistent-zvr-folder&password%3DSekr1tPass";
    const ReportOutcome quoted = Run(command);
    EXPECT_EQ(quoted.status, 1);
    EXPECT_NE(quoted.err.find("\"password%3D***\""), std::string::npos) << quoted.err;
    for (const std::string& said : {seen, outcome.err, outcome.out, quoted.err, quoted.out})
        for (const char* secret : {"Sek", "r1t", "zzss", "Key"})
            EXPECT_EQ(said.find(secret), std::string::npos) << secret << " in " << said;
}

TEST_F(ReportOutputTest, TheDatabaseIsListed) {
    const ReportOutcome outcome = List();
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("Results"), std::string::npos);
    EXPECT_NE(outcome.out.find("Chromatograms"), std::string::npos);
    EXPECT_EQ(outcome.out.find("damaged"), std::string::npos) << outcome.out;
}

} // namespace
