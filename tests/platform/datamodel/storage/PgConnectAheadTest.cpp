// A server connection begun ahead: taken by the first session with its string alone, failures said as
// when the session connects itself, nothing begun for a database file.
#include "platform/framework/database/server/PgConnectAhead.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/ui/MsgBoard.h"
#include "tests/platform/datamodel/support/TestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zvr::sql::OfferConnectionAhead;
using zvr::sql::PgConnectAhead;

class PgConnectAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (zvr::test::TestServer().empty())
            GTEST_SKIP() << "no test server (ZVR_TEST_DATABASE)";
    }
    void TearDown() override { OfferConnectionAhead(nullptr); }

    // What opening `database` says, with the connection begun ahead or without it.
    static std::string OpenFailure(const std::string& database, bool ahead) {
        PgConnectAhead early(ahead ? database.c_str() : "");
        OfferConnectionAhead(early.Offer());
        MsgBoard::Clear();
        SqlConnection db;
        EXPECT_NE(db.Open(database.c_str()), 0) << database;
        OfferConnectionAhead(nullptr);
        const std::vector<MsgBoard::Message> said = MsgBoard::Messages();
        return said.empty() ? std::string() : std::string(said.back().text);
    }
};

int BackendsOf(SqlConnection& db) {
    SqlCursor c(&db);
    int n = -1;
    c.Statement("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                "AND backend_type = 'client backend'");
    c.Outvar(1, &n);
    return c.Execute() == 0 && c.Fetch() == 0 ? n : -1;
}

TEST_F(PgConnectAheadTest, TheFirstSessionWithItsStringTakesItAndOthersConnectThemselves) {
    const std::string database = zvr::test::NewServerDatabase();
    const std::string other = zvr::test::NewServerDatabase();
    PgConnectAhead early(database.c_str());
    ASSERT_NE(early.Offer(), nullptr);
    OfferConnectionAhead(early.Offer());

    SqlConnection elsewhere;
    ASSERT_EQ(elsewhere.Open(other.c_str()), 0);
    EXPECT_NE(early.Offer(), nullptr) << "taken by a session to another database";

    SqlConnection first, second;
    ASSERT_EQ(first.Open(database.c_str()), 0);
    EXPECT_EQ(early.Offer(), nullptr);
    ASSERT_EQ(second.Open(database.c_str()), 0);
    EXPECT_EQ(BackendsOf(first), 2);
    EXPECT_EQ(BackendsOf(second), 2);
}

TEST_F(PgConnectAheadTest, OneNoSessionTakesIsWaitedForAndClosedAtItsEnd) {
    PgConnectAhead unused(zvr::test::TestServer().c_str());
    EXPECT_NE(unused.Offer(), nullptr);
}

TEST_F(PgConnectAheadTest, AFailureIsSaidAsWhenTheSessionConnects) {
    const std::string server = zvr::test::TestServer();
    const std::string folder = server.substr(server.find("host=") + 5);
    const std::string cases[] = {
        "postgresql://zvr:pw@/zvr?host=/nonexistent-zvr-folder",
        "postgresql://zvr_nobody:pw@/zvr?host=" + folder,
        "postgresql://zvr:pw@/zvr?host=" + folder + "&no_such_option=1",
    };
    for (const std::string& database : cases) {
        const std::string ahead = OpenFailure(database, true);
        EXPECT_EQ(ahead, OpenFailure(database, false)) << database;
        EXPECT_EQ(ahead.find("pw"), std::string::npos) << ahead;
        EXPECT_EQ(ahead.rfind("open postgresql:///zvr?host=", 0), 0u) << ahead;
    }
}

TEST(PgConnectAheadFileTest, NothingIsBegunForADatabaseFile) {
    for (const char* database : {"/data/lab.db", ":memory:", "", "postgresql:lab"}) {
        PgConnectAhead early(database);
        EXPECT_EQ(early.Offer(), nullptr) << database;
    }
}

} // namespace
