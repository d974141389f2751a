// A report read while another connection renames peaks in one transaction shows one round of names,
// and a writer commits at once while a report reads, whatever the database's journal.
#include "host/reportmethods/DemoSetup.h"
#include "platform/framework/database/SqlCursor.h"
#include "tests/host/support/ReportProcess.h"
#include "tests/host/support/ServerDemo.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <set>
#include <thread>

namespace {

constexpr int kReports = 2;

// Renames every named peak of results 1 to 3 "Round n" in one transaction; a database file
// locked by a reader is tried again later.
bool Rename(SqlConnection& db, int n) {
    SqlCursor rename(&db);
    const bool ok = rename.Statement("UPDATE peak SET name = 'Round ' || :n WHERE result_id IN (1, 2, 3) AND "
                                     "name IS NOT NULL AND name <> ''") == 0 &&
                    rename.Invar(":n", &n) == 0 && rename.Execute() == 0 && db.Commit() == 0;
    if (!ok)
        db.Rollback();
    return ok;
}

// The rounds of names a report's text shows.
std::set<std::string> Rounds(const std::string& text) {
    static const std::regex kRound("Round ([0-9]+)");
    std::set<std::string> rounds;
    for (std::sregex_iterator it(text.begin(), text.end(), kRound), end; it != end; ++it)
        rounds.insert((*it)[1].str());
    return rounds;
}

TEST(ReportSnapshotTest, AReportShowsOneRoundOfNamesWhileTheyAreRewritten) {
    const std::string database = zvr::test::ServerDemoWithReports();
    const std::string dir = zvr::test::TempDir();
    SqlConnection db;
    ASSERT_EQ(db.Open(database.c_str()), 0);
    ASSERT_TRUE(Rename(db, 0));

    std::atomic<bool> reading{true};
    std::atomic<int> renamed{0};
    std::thread writer([&] {
        // A pause between transactions, as any real writer has: a writer retrying without one can
        // keep a reader of a database file out past its busy timeout.
        for (int n = 1; reading; ++n) {
            renamed += Rename(db, n) ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int r = 0; r < kReports; ++r) {
        const std::string out = dir + "/snapshot-" + std::to_string(r) + ".txt";
        const zvr::test::ReportOutcome outcome =
            zvr::test::RunReport({ZVR_REPORT_BINARY, "--db", database, "--report", "Chromatogram report",
                                  "--results", "1,2,3", "--out", out},
                                 out);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        const std::set<std::string> rounds = Rounds(zvr::test::FileText(out));
        EXPECT_EQ(rounds.size(), 1u) << out << " shows " << rounds.size() << " rounds of names";
    }
    reading = false;
    writer.join();
    EXPECT_GT(renamed, 0);
}

// On a database in write-ahead-log mode a writer's commits never wait for the snapshot a report
// reads from its start to its end (with a rollback journal they wait for as long as it reads, and
// fail after the busy timeout).
TEST(ReportSnapshotTest, AWriterCommitsAtOnceWhileAReportReadsADatabaseWithAWriteAheadLog) {
    using Clock = std::chrono::steady_clock;
    const std::string database = zvr::test::TempDir() + "/wal-demo.db";
    std::string error;
    ASSERT_TRUE(zvr::host::MakeDemoDatabase(database, zvr::demo::DemoOptions{}, error)) << error;
    SqlConnection db;
    ASSERT_EQ(db.Open(database.c_str()), 0);
    ASSERT_EQ(sqlite3_exec(db.Handle(), "PRAGMA main.journal_mode = WAL; PRAGMA zelvar.journal_mode = WAL",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    const std::string out = zvr::test::TempDir() + "/wal-demo.pdf";
    const Clock::time_point start = Clock::now();
    zvr::test::ReportProcess report({ZVR_REPORT_BINARY, "--db", database, "--report", "Chromatogram report",
                                     "--results", "1,2,3,4,5,6,7,8,9,10", "--out", out},
                                    out);
    std::atomic<bool> reading{true};
    Clock::duration longest{};
    int renamed = 0;
    std::thread writer([&] {
        for (int n = 1; reading; ++n) {
            const Clock::time_point begun = Clock::now();
            renamed += Rename(db, n) ? 1 : 0;
            longest = std::max(longest, Clock::now() - begun);
        }
    });
    const zvr::test::ReportOutcome outcome = report.Wait();
    const Clock::duration took = Clock::now() - start;
    reading = false;
    writer.join();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_GT(renamed, 0);
    // Half the report: a commit that waited for its snapshot would take nearly all of it.
    EXPECT_LT(longest, took / 2) << "a commit waited while the report read";
}

// On a database file with a rollback journal a writer cannot commit while anyone holds a snapshot:
// the report reads without one, and reads again when a writer committed meanwhile.
TEST(ReportSnapshotTest, AWriterCommitsAtOnceWhileAReportReadsADatabaseWithARollbackJournal) {
    using Clock = std::chrono::steady_clock;
    const std::string database = zvr::test::TempDir() + "/journal-demo.db";
    std::string error;
    ASSERT_TRUE(zvr::host::MakeDemoDatabase(database, zvr::demo::DemoOptions{}, error)) << error;
    SqlConnection db;
    ASSERT_EQ(db.Open(database.c_str()), 0);
    ASSERT_TRUE(Rename(db, 0));
    // Every result of the channels in mV four times over: a read long enough to commit in the middle
    // of, whose overlay is one plot (an overlay of several units would say so in the report's log).
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.Handle(),
                                 "SELECT group_concat(r.id) FROM result r JOIN chromatogram c ON c.id = "
                                 "r.chrom_id WHERE c.units = 'mV'",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    std::string results = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    results = results + "," + results + "," + results + "," + results;

    const std::string out = zvr::test::TempDir() + "/journal-demo.txt";
    zvr::test::ReportProcess report({ZVR_REPORT_BINARY, "--db", database, "--report", "Chromatogram report",
                                     "--results", results, "--out", out, "--progress"},
                                    out);
    // The report is reading once it names its first group.
    const Clock::time_point start = Clock::now();
    while (zvr::test::FileText(out + ".err").find("Group:") == std::string::npos &&
           Clock::now() - start < std::chrono::minutes(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Clock::time_point begun = Clock::now();
    ASSERT_TRUE(Rename(db, 1));
    const Clock::duration commit = Clock::now() - begun;
    const zvr::test::ReportOutcome outcome = report.Wait();
    const Clock::duration took = Clock::now() - start;

    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("reading it again"), std::string::npos) << outcome.out;
    EXPECT_EQ(Rounds(zvr::test::FileText(out)), std::set<std::string>{"1"});
    EXPECT_LT(commit, took / 2) << "a commit waited while the report read";
}

} // namespace
