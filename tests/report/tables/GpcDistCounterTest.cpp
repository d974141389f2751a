// The count of GPC peaks with a calculated distribution among a list of results: it writes
// nothing to the database (a read-only one counts too, and so does a report's read-only
// snapshot), leaves no ids behind, and a failure gives a negative status and leaves the host's
// transaction open.
#include "tests/report/support/ReportDatabase.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "platform/framework/database/SqlConnection.h"
#include "report/tables/GpcDistCounter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace zvr::test;

namespace {

int Count(const char* sql) {
    int n = -1;
    DbQuery(sql).Out(n).First();
    return n;
}

class Counter : public ::testing::Test {
protected:
    bool OnServer() const { return db.GetEngine() == SqlConnection::Engine::PostgreSQL; }
    // The id tables of the connection's own, and the ids left in the shared one of the schema.
    int OwnIds() const {
        return Count(OnServer()
                         ? "SELECT count(*) FROM pg_tables WHERE tablename = 'viewtempids' AND schemaname "
                           "LIKE 'pg_temp%'"
                         : "SELECT count(*) FROM temp.sqlite_master WHERE name = 'viewtempids'");
    }
    int SharedIds() const {
        return Count(OnServer() ? "SELECT count(*) FROM public.viewtempids"
                                : "SELECT count(*) FROM main.viewtempids");
    }
    void SetUp() override {
        OpenResultsDatabase(db);
        // Result 1: two peaks with a distribution and one without; result 2: one with.
        ASSERT_EQ(db.ExecuteScript(
                      "INSERT INTO peakgpc (res_id, distlistcalc) VALUES (1, 1), (1, 1), (1, 0), (2, 1);"
                      "COMMIT"),
                  0);
        ids.Add(1);
        ids.Add(2);
        ids.Add(1); // a result given twice counts once
    }
    SqlConnection db;
    Ids ids;
};

} // namespace

TEST_F(Counter, CountsWriteNothingToTheDatabaseAndLeaveNoIdsBehind) {
    EXPECT_EQ(GpcDistCounter().Count(ids), 3);
    EXPECT_EQ(GpcDistCounter().Count(ids), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM zvr_sequence"), 0);
    EXPECT_EQ(OwnIds(), 0);
    EXPECT_EQ(SharedIds(), 0);
    EXPECT_FALSE(db.InTransaction());
}

TEST_F(Counter, CountsInsideAReadOnlySnapshot) {
    ASSERT_EQ(db.BeginSnapshot(), 0);
    EXPECT_EQ(GpcDistCounter().Count(ids), 3);
    EXPECT_TRUE(db.InTransaction());
    EXPECT_EQ(db.EndSnapshot(), 0);
}

TEST_F(Counter, AFailedStepGivesANegativeStatusAndLeavesTheHostsTransactionOpen) {
    ASSERT_EQ(db.ExecuteScript("UPDATE result SET name = 'held' WHERE id = 2"), 0);
    ASSERT_TRUE(db.InTransaction());
    ASSERT_EQ(db.ExecuteScript("ALTER TABLE peakgpc RENAME TO peakgpc_gone"), 0);
    EXPECT_LT(GpcDistCounter().Count(ids), 0);
    EXPECT_TRUE(db.InTransaction());
    EXPECT_EQ(OwnIds(), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM result WHERE name = 'held'"), 1);
}

// A report reads: the same count on the database opened read-only.
TEST(CounterOnAReadOnlyDatabase, CountsAsOnAWritableOne) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("zvr-gpc-ro-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "data.db").string();
    {
        SqlConnection db;
        ASSERT_EQ(db.Open(path.c_str()), 0);
        ASSERT_EQ(zvr::schema::Install(db), "");
        ASSERT_EQ(
            db.ExecuteScript("INSERT INTO peakgpc (res_id, distlistcalc) VALUES (1, 1), (2, 1), (2, 0)"), 0);
        ASSERT_EQ(db.Commit(), 0);
    }
    SqlConnection readOnly;
    const std::string uri = "file:" + path + "?mode=ro", zelvar = "file:" + path + ".zelvar?mode=ro";
    ASSERT_EQ(readOnly.Open(uri.c_str(), zelvar.c_str()), 0);
    SqlConnection::SetCurrent(&readOnly);
    Ids both;
    both.Add(1);
    both.Add(2);
    EXPECT_EQ(GpcDistCounter().Count(both), 2);
    SqlConnection::SetCurrent(nullptr);
    readOnly.Close();
    std::filesystem::remove_all(dir);
}
