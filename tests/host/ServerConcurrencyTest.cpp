// Reports from several processes on one server database while another process writes results and methods.
#include "platform/framework/database/SqlCursor.h"
#include "tests/host/support/ReportProcess.h"
#include "tests/host/support/ServerDemo.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/platform/datamodel/support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Report processes running at the same time in one round; with three rounds that makes twelve
// reports compared in the test.
constexpr int kReaders = 4;
constexpr int kRounds = 3;
// The longest a write may wait: readers never lock what a writer needs.
constexpr std::chrono::milliseconds kLongestWrite{1000};

// Writes one new result (with the peaks of result 1) and one new report method (a copy of
// "Chromatogram report") in one transaction, as an acquisition and a method editor would.
bool WriteOne(SqlConnection& db, int n) {
    // The three inserts share one connection and a single commit at the end, so a report sees
    // either all of a write or nothing of it. A failed step makes every later statement be skipped
    // through `ok &&` and returns false with nothing committed; there is no rollback here, so the
    // caller must stop writing on that connection.
    SqlCursor result(&db);
    int id = 0;
    // RETURNING hands back the id of the new row, which the peak insert below needs to attach its
    // copies to this result rather than to result 1.
    bool ok = result.Statement("INSERT INTO result (chrom_id, type, name, processed) SELECT chrom_id, type, "
                               "'written ' || :n, processed FROM result WHERE id = 1 RETURNING id") == 0 &&
              result.Invar(":n", &n) == 0 && result.Outvar(1, &id) == 0 && result.Execute() == 0 &&
              result.Fetch() == 0;
    // Steps past the one returned row; the outcome is left out of `ok`, as finding no further row
    // is expected here.
    result.Fetch();
    SqlCursor peaks(&db);
    ok = ok &&
         peaks.Statement("INSERT INTO peak (result_id, peak_no, name, ret_time, apex_time, area, amount) "
                         "SELECT :id, peak_no, name, ret_time, apex_time, area, amount FROM peak "
                         "WHERE result_id = 1") == 0 &&
         peaks.Invar(":id", &id) == 0 && peaks.Execute() == 0;
    SqlCursor method(&db);
    // An INSERT ... SELECT that matches no method still succeeds with zero rows, so the row count
    // is checked as well: the method total at the end of the test relies on exactly one copy per
    // write.
    ok = ok &&
         method.Statement("INSERT INTO method (name, type, removed, project_id, dated, archive) SELECT "
                          "'written ' || :n, type, 0, project_id, dated, archive FROM method WHERE "
                          "name = 'Chromatogram report' AND type = 3") == 0 &&
         method.Invar(":n", &n) == 0 && method.Execute() == 0 && method.RowsProcessed() == 1;
    return ok && db.Commit() == 0;
}

// A report's text without the time it was printed at, which differs from one report to the next.
std::string Printed(const std::string& file) {
    // Each match is replaced, so "at 14:05:09" becomes "at TIME" and two reports printed at
    // different seconds compare equal.
    static const std::regex kTime("at [0-9]{2}:[0-9]{2}:[0-9]{2}");
    return std::regex_replace(zvr::test::FileText(file), kTime, "at TIME");
}

TEST(ServerConcurrencyTest, ReportsStayWholeWhileResultsAndMethodsAreWritten) {
    if (zvr::test::TestServer().empty())
        GTEST_SKIP() << "no test server (ZVR_TEST_DATABASE)";
    const std::string database = zvr::test::ServerDemoWithReports();
    const std::string dir = zvr::test::TempDir();
    // Counted before the writer starts, as the base for the totals checked at the end.
    const int results = zvr::test::RowCount(database, "result");
    const int methods = zvr::test::RowCount(database, "method");
    auto command = [&](const std::string& out) {
        return std::vector<std::string>{
            ZVR_REPORT_BINARY, "--db",  database, "--report", "Chromatogram report",
            "--results",       "1,2,3", "--out",  out};
    };
    // A report run with no writer active gives the reference text for all later ones.
    const zvr::test::ReportOutcome alone = zvr::test::RunReport(command(dir + "/alone.txt"), dir + "/alone");
    ASSERT_EQ(alone.status, 0) << alone.err;
    const std::string expected = Printed(dir + "/alone.txt");
    // Without this, reports that all came out empty would match each other and pass.
    ASSERT_FALSE(expected.empty());

    // Only `reading` is shared while both threads run. `longestWrite` and `writesOk` are plain
    // variables that the writer changes, so the test may read them only after the join.
    std::atomic<bool> reading{true};
    std::atomic<int> written{0};
    Clock::duration longestWrite{};
    bool writesOk = true;
    std::thread writer([&] {
        SqlConnection db;
        writesOk = db.Open(database.c_str()) == 0;
        while (writesOk && reading) {
            const Clock::time_point start = Clock::now();
            // The number follows the count of successful writes, so names run "written 1",
            // "written 2" and so on. The first failure ends the loop.
            writesOk = WriteOne(db, written + 1);
            longestWrite = std::max(longestWrite, Clock::now() - start);
            written += writesOk ? 1 : 0;
        }
    });
    // Until the writer is joined, checks here must be EXPECT: a failing ASSERT would return from
    // the test and destroy a joinable thread, which terminates the program.
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<zvr::test::ReportProcess>> readers;
        // All readers are started before any is waited for, so that they overlap; each has its own
        // file name, so none overwrites another's output.
        for (int r = 0; r < kReaders; ++r) {
            const std::string name = dir + "/reader-" + std::to_string(round) + "-" + std::to_string(r);
            readers.push_back(std::make_unique<zvr::test::ReportProcess>(command(name + ".txt"), name));
        }
        for (int r = 0; r < kReaders; ++r) {
            const std::string name = dir + "/reader-" + std::to_string(round) + "-" + std::to_string(r);
            const zvr::test::ReportOutcome outcome = readers[static_cast<size_t>(r)]->Wait();
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            // The writer only adds rows, so results 1 to 3 and the method read must print as they
            // did alone.
            EXPECT_EQ(Printed(name + ".txt"), expected) << name;
        }
    }
    reading = false;
    writer.join();

    EXPECT_TRUE(writesOk);
    // With no write committed, the comparisons above would say nothing about concurrency.
    EXPECT_GT(written, 0);
    EXPECT_LT(longestWrite, kLongestWrite);
    // Each counted write adds one result and one method: after 5 writes both totals must have
    // grown by exactly 5.
    EXPECT_EQ(zvr::test::RowCount(database, "result"), results + written);
    EXPECT_EQ(zvr::test::RowCount(database, "method"), methods + written);
}

} // namespace
