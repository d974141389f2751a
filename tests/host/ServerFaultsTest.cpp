// A server that is down, refuses the login, is misnamed or goes away during a report: a clear error, no
// changes. One that never answers: Ctrl-C ends the wait. A demo database cut short on a server: nothing
// of it stays, and the next one is made whole.
#include "host/reportmethods/DemoSetup.h"
#include "platform/framework/database/SqlCursor.h"
#include "tests/host/support/ReportProcess.h"
#include "tests/host/support/ServerDemo.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/platform/datamodel/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr int kFailed = 1;
constexpr int kIncomplete = 3;
constexpr const char* kPassword = "s3cret-pw";

class ServerFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (zvr::test::TestServer().empty())
            GTEST_SKIP() << "no test server (ZVR_TEST_DATABASE)";
    }

    std::vector<std::string> Report(const std::string& database, const std::string& out) const {
        return {ZVR_REPORT_BINARY, "--db",  database, "--report", "Chromatogram report",
                "--results",       "1,2,3", "--out",  out};
    }

    const std::string m_dir = zvr::test::TempDir();
};

// The test server's connection string with `user` and `password` and the socket folder `host`.
std::string Login(const std::string& user, const std::string& password, const std::string& host) {
    return "postgresql://" + user + ":" + password + "@/zvr?host=" + host;
}

std::string ServerSocketFolder() {
    const std::string& server = zvr::test::TestServer();
    const size_t at = server.find("host=");
    return at == std::string::npos ? std::string("/tmp")
                                   : server.substr(at + 5, server.find('&', at) - at - 5);
}

TEST_F(ServerFaultsTest, AServerThatIsDownRefusesTheLoginOrIsMisnamedIsNamedWithoutItsPassword) {
    const struct {
        const char* name;
        std::string database;
        const char* said;
    } cases[] = {
        {"down", Login("zvr", kPassword, m_dir + "/no-server"), "No such file or directory"},
        {"login", Login("zvr_nobody", kPassword, ServerSocketFolder()), "\"zvr_nobody\" does not exist"},
        {"string", Login("zvr", kPassword, ServerSocketFolder()) + "&no_such_option=1", "no_such_option"},
    };
    for (const auto& c : cases) {
        const std::string out = m_dir + "/" + c.name + ".pdf";
        const zvr::test::ReportOutcome outcome =
            zvr::test::RunReport(Report(c.database, out), m_dir + "/" + c.name);
        EXPECT_EQ(outcome.status, kFailed) << c.name;
        // The server by its host and database alone: neither the user nor the password.
        EXPECT_NE(outcome.err.find("cannot open the database postgresql:///zvr?host="), std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        EXPECT_EQ((outcome.out + outcome.err).find(kPassword), std::string::npos) << c.name;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
}

TEST_F(ServerFaultsTest, AServerThatGoesAwayDuringAReportLeavesItIncompleteAndUnwritten) {
    const std::string database = zvr::test::ServerDemoWithReports();
    const char* tables[] = {"result", "peak", "method", "chromatogram"};
    std::vector<int> before;
    for (const char* table : tables)
        before.push_back(zvr::test::RowCount(database, table));

    // The report stops at its first look at the peaks, while the lock is held; its session
    // ends there, as when the server goes away.
    SqlConnection locker, watcher;
    ASSERT_EQ(locker.Open(database.c_str()), 0);
    ASSERT_EQ(watcher.Open(database.c_str()), 0);
    SqlCursor lock(&locker);
    ASSERT_EQ(lock.Statement("LOCK TABLE peak IN ACCESS EXCLUSIVE MODE"), 0);
    ASSERT_EQ(lock.Execute(), 0);
    const std::string out = m_dir + "/away.pdf";
    zvr::test::ReportProcess report(Report(database + "&application_name=zvr_goes_away", out),
                                    m_dir + "/away");
    int ended = 0;
    for (int tries = 0; tries < 600 && ended == 0; ++tries) {
        SqlCursor end(&watcher);
        ASSERT_EQ(end.Statement("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
                                "application_name = 'zvr_goes_away' AND wait_event_type = 'Lock'"),
                  0);
        ASSERT_EQ(end.Outvar(1, &ended), 0);
        ASSERT_EQ(end.Execute(), 0);
        ASSERT_EQ(end.Fetch(), 0);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(ended, 1);
    ASSERT_EQ(locker.Rollback(), 0);
    const zvr::test::ReportOutcome outcome = report.Wait();
    EXPECT_EQ(outcome.status, kIncomplete) << outcome.err;
    EXPECT_NE(outcome.err.find("the connection to the database server was lost"), std::string::npos)
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    for (size_t t = 0; t < std::size(tables); ++t)
        EXPECT_EQ(zvr::test::RowCount(database, tables[t]), before[t]) << tables[t];
}

// What a server database holds of a demo: relations in its schema or the schema zelvar, that
// schema, and functions.
int DemoLeft(const std::string& database) {
    return zvr::test::QueryNumber(
        database, "SELECT (SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                  "WHERE n.nspname IN (current_schema(), 'zelvar')) + (SELECT count(*) FROM pg_namespace "
                  "WHERE nspname = 'zelvar') + (SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON "
                  "n.oid = p.pronamespace WHERE n.nspname = current_schema())");
}

// Waits until the process `pid` catches `signal`: its job has begun, and a signal cancels it.
bool WaitUntilItCatches(pid_t pid, int signal) {
    for (int tries = 0; tries < 1000; ++tries) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0 &&
                (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1))
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(ServerSilentTest, CtrlCEndsTheWaitForAServerThatNeverAnswers) {
    const zvr::test::SilentServer server;
    // A run that let the signal pass would end at the timeout, failed, rather than never.
    zvr::test::ReportProcess list(
        {ZVR_REPORT_BINARY, "--db", server.Database("?connect_timeout=10"), "--list"},
        zvr::test::TempDir() + "/silent");
    ASSERT_TRUE(WaitUntilItCatches(list.Pid(), SIGINT));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // well into the wait
    const auto signalled = std::chrono::steady_clock::now();
    list.Signal(SIGINT);
    const zvr::test::ReportOutcome outcome = list.Wait();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count(), 1.0);
    EXPECT_EQ(outcome.status, kIncomplete);
    EXPECT_EQ(outcome.out, "the listing was cancelled\n");
    EXPECT_EQ(outcome.err, "");
}

TEST_F(ServerFaultsTest, AMakeDemoCancelledAnywhereLeavesNothingAndTheNextIsMadeWhole) {
    // A build asks whether it was cancelled before each row it writes and once more before its commit,
    // after the report methods: counted in a build in memory.
    zvr::demo::DemoOptions options;
    options.small = true;
    int asked = 0;
    options.cancelled = [&asked] {
        ++asked;
        return false;
    };
    ASSERT_EQ(zvr::demo::BuildDemoDatabase(":memory:", options), "");
    const int asks = asked;
    const std::string database = zvr::test::NewServerDatabase();
    // Cut before the first row (the schema made), halfway through the rows, and before the commit.
    for (const int cut : {1, asks / 2, asks}) {
        asked = 0;
        options.cancelled = [&asked, cut] { return ++asked >= cut; };
        std::string error;
        EXPECT_FALSE(zvr::host::MakeDemoDatabase(database, options, error)) << cut;
        EXPECT_EQ(error, "cancelled") << cut;
        EXPECT_EQ(DemoLeft(database), 0) << cut;
    }
    options.cancelled = nullptr;
    std::string error;
    ASSERT_TRUE(zvr::host::MakeDemoDatabase(database, options, error)) << error;
    SqlConnection db;
    ASSERT_EQ(db.Open(database.c_str()), 0);
    SqlConnection::SetCurrent(&db);
    EXPECT_TRUE(zvr::host::IsDemoDatabase());
    SqlConnection::SetCurrent(nullptr);
}

TEST_F(ServerFaultsTest, AMakeDemoInterruptedOrKilledLeavesNothing) {
    const struct {
        int signal;
        const char* doing; // the statement the make runs when it is cut
        int status;
        const char* said;
    } cases[] = {
        {SIGINT, "%CREATE TABLE%", kIncomplete,
         "making the demo database was cancelled"}, // the schema being made
        {SIGKILL, "INSERT INTO peak%", -1, ""},     // its rows being written
    };
    SqlConnection watcher;
    ASSERT_EQ(watcher.Open(zvr::test::TestServer().c_str()), 0);
    SqlConnection::SetCurrent(nullptr);
    for (const auto& c : cases) {
        const std::string database = zvr::test::NewServerDatabase();
        const std::string name = "zvr_cut_" + std::to_string(c.signal);
        zvr::test::ReportProcess make(
            {ZVR_REPORT_BINARY, "--db", database + "&application_name=" + name, "--make-demo"},
            m_dir + "/" + name);
        int doing = 0;
        for (int tries = 0; tries < 4000 && doing == 0; ++tries) {
            SqlCursor look(&watcher);
            const CString app = name.c_str(), statement = c.doing;
            ASSERT_EQ(look.Statement("SELECT count(*) FROM pg_stat_activity WHERE application_name = :app "
                                     "AND query LIKE :statement"),
                      0);
            ASSERT_EQ(
                look.Invar(":app", &app) | look.Invar(":statement", &statement) | look.Outvar(1, &doing), 0);
            ASSERT_EQ(look.Execute(), 0);
            ASSERT_EQ(look.Fetch(), 0);
            if (doing == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(doing, 1) << c.doing;
        make.Signal(c.signal);
        const zvr::test::ReportOutcome outcome = make.Wait();
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_NE(outcome.out.find(c.said), std::string::npos) << outcome.out;
        EXPECT_EQ(DemoLeft(database), 0) << c.doing;
    }
}

} // namespace
