// A server connection begun ahead: taken by the first session with its string alone, failures said as
// when the session connects itself, nothing begun for a database file; a server that never answers
// waited for until a cancel or the connect timeout, ahead or not.
#include "platform/framework/database/server/PgConnectAhead.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/ui/MsgBoard.h"
#include "tests/platform/datamodel/support/TestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using zvr::sql::OfferConnectionAhead;
using zvr::sql::PgConnectAhead;

// These tests need a real server. The offer made to sessions is shared by the whole process, so
// every test here has to leave it withdrawn for the next one.
class PgConnectAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the tests below use the server
        // string without checking it again.
        if (zvr::test::TestServer().empty())
            GTEST_SKIP() << "no test server (ZVR_TEST_DATABASE)";
    }
    // Runs even when a failed ASSERT has left the test body early, so an offer cannot outlive its
    // test.
    void TearDown() override { OfferConnectionAhead(nullptr); }

    // What opening `database` says, with the connection begun ahead or without it.
    static std::string OpenFailure(const std::string& database, bool ahead) {
        // An empty string begins nothing and Offer() is then null, so both variants run through
        // the same lines and differ only in who connects.
        PgConnectAhead early(ahead ? database.c_str() : "");
        OfferConnectionAhead(early.Offer());
        // Emptied first, so that the last message read below can only come from this opening.
        MsgBoard::Clear();
        SqlConnection db;
        EXPECT_NE(db.Open(database.c_str()), 0) << database;
        // Withdrawn while `early` still exists; no later session can be handed a connection whose
        // owner is gone.
        OfferConnectionAhead(nullptr);
        const std::vector<MsgBoard::Message> said = MsgBoard::Messages();
        return said.empty() ? std::string() : std::string(said.back().text);
    }
};

// Counts the client connections to the database `db` is connected to, its own included. A failed
// query gives -1, which no expected count matches.
int BackendsOf(SqlConnection& db) {
    SqlCursor c(&db);
    int n = -1;
    // The filter on backend_type leaves out the server's own workers, such as autovacuum, which
    // come and go and would make the count vary.
    c.Statement("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                "AND backend_type = 'client backend'");
    c.Outvar(1, &n);
    return c.Execute() == 0 && c.Fetch() == 0 ? n : -1;
}

// A database of its own keeps the connections of other tests out of the count taken at the end.
TEST_F(PgConnectAheadTest, TheFirstSessionWithItsStringTakesItAndOthersConnectThemselves) {
    const std::string database = zvr::test::NewServerDatabase();
    const std::string other = zvr::test::NewServerDatabase();
    PgConnectAhead early(database.c_str());
    ASSERT_NE(early.Offer(), nullptr);
    OfferConnectionAhead(early.Offer());

    // Opened while the offer stands: a session with a different string must connect itself and
    // leave the offer alone.
    SqlConnection elsewhere;
    ASSERT_EQ(elsewhere.Open(other.c_str()), 0);
    EXPECT_NE(early.Offer(), nullptr) << "taken by a session to another database";

    SqlConnection first, second;
    ASSERT_EQ(first.Open(database.c_str()), 0);
    // The offer turning null is how the taking shows; `second` therefore finds nothing and
    // connects itself.
    EXPECT_EQ(early.Offer(), nullptr);
    ASSERT_EQ(second.Open(database.c_str()), 0);
    // One connection begun ahead and taken by `first`, plus the one of `second`, makes 2. Had
    // `first` connected itself as well, there would be 3.
    EXPECT_EQ(BackendsOf(first), 2);
    EXPECT_EQ(BackendsOf(second), 2);
}

// Nothing is offered or opened, so the connection is still unused when the destructor runs; the
// test passes by getting through that without hanging or crashing.
TEST_F(PgConnectAheadTest, OneNoSessionTakesIsWaitedForAndClosedAtItsEnd) {
    PgConnectAhead unused(zvr::test::TestServer().c_str());
    EXPECT_NE(unused.Offer(), nullptr);
}

TEST_F(PgConnectAheadTest, AFailureIsSaidAsWhenTheSessionConnects) {
    const std::string server = zvr::test::TestServer();
    // The 5 is the length of "host=". The test string has to carry that option last, since
    // everything after it is taken as the folder.
    const std::string folder = server.substr(server.find("host=") + 5);
    // Three different failures: a socket folder that is not there, another user name, and an
    // option the client library does not know.
    const std::string cases[] = {
        "postgresql://zvr:pw@/zvr?host=/nonexistent-zvr-folder",
        "postgresql://zvr_nobody:pw@/zvr?host=" + folder,
        "postgresql://zvr:pw@/zvr?host=" + folder + "&no_such_option=1",
    };
    for (const std::string& database : cases) {
        const std::string ahead = OpenFailure(database, true);
        EXPECT_EQ(ahead, OpenFailure(database, false)) << database;
        // Each case has the password "pw", which the message must not show. It starts with the
        // address stripped of user and password; rfind(..., 0) == 0 is a test for that beginning.
        EXPECT_EQ(ahead.find("pw"), std::string::npos) << ahead;
        EXPECT_EQ(ahead.rfind("open postgresql:///zvr?host=", 0), 0u) << ahead;
    }
}

// Needs no server and so no fixture. "postgresql:lab" has no "//" after the colon and counts as a
// file name.
TEST(PgConnectAheadFileTest, NothingIsBegunForADatabaseFile) {
    for (const char* database : {"/data/lab.db", ":memory:", "", "postgresql:lab"}) {
        PgConnectAhead early(database);
        EXPECT_EQ(early.Offer(), nullptr) << database;
    }
}

// Atomic because the cancelling thread sets it while the opening is polling it.
std::atomic<bool> g_cancelNow = false;

bool CancelNow() {
    return g_cancelNow;
}

// Runs without the test server: the fixture brings its own that never answers, so a wait ends only
// by a cancel, the timeout or a bad string.
class PgConnectSilentTest : public ::testing::Test {
protected:
    void SetUp() override { SqlConnection::CancelWaitsWhen(&CancelNow); }
    // The hook goes first, then the flag; a flag left true would cancel the next test's opening
    // before it had waited.
    void TearDown() override {
        SqlConnection::CancelWaitsWhen(nullptr);
        OfferConnectionAhead(nullptr);
        g_cancelNow = false;
    }

    struct Opening {
        int status = 0;
        std::string said; // the last message on the board
        double seconds = 0;
    };
    // Opens `database`, begun ahead or not, cancelled after `cancel` when that is not zero.
    static Opening Open(const std::string& database, bool ahead, std::chrono::milliseconds cancel = {}) {
        const auto start = std::chrono::steady_clock::now();
        MsgBoard::Clear();
        std::thread canceller;
        if (cancel.count() > 0)
            canceller = std::thread([cancel] {
                std::this_thread::sleep_for(cancel);
                g_cancelNow = true;
            });
        Opening opening;
        {
            // The inner block ends the early connection before the clock is read, so `seconds`
            // includes what its destructor waits.
            PgConnectAhead early(ahead ? database.c_str() : "");
            OfferConnectionAhead(early.Offer());
            SqlConnection db;
            opening.status = db.Open(database.c_str());
            OfferConnectionAhead(nullptr);
        }
        // Destroying a thread that is still joinable ends the program. The join also makes sure
        // the flag has been set before the caller resets it.
        if (canceller.joinable())
            canceller.join();
        const std::vector<MsgBoard::Message> said = MsgBoard::Messages();
        opening.said = said.empty() ? std::string() : std::string(said.back().text);
        opening.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return opening;
    }

    const zvr::test::SilentServer m_server;
};

TEST_F(PgConnectSilentTest, ACancelEndsTheWaitAtOnceAndSaysNothingOfItsOwn) {
    constexpr std::chrono::milliseconds kCancel{200};
    for (const bool ahead : {false, true}) {
        // A wait that let the cancel pass would end at the timeout rather than never.
        const Opening opening = Open(m_server.Database("?connect_timeout=10"), ahead, kCancel);
        EXPECT_NE(opening.status, 0) << ahead;
        EXPECT_LT(opening.seconds, 0.2 + 0.5) << ahead; // a look at the cancel every 50 ms, ahead twice
        EXPECT_EQ(opening.said, "") << ahead;
        // Left set, it would cancel the second round from the start, and that round would pass
        // without any wait.
        g_cancelNow = false;
    }
}

// The destructor must break off a connection still in progress: under half a second, where waiting
// it out would take the 10 seconds of the string.
TEST_F(PgConnectSilentTest, AConnectionBegunAheadThatNoSessionTakesIsGivenUpAtItsEnd) {
    const auto start = std::chrono::steady_clock::now();
    {
        PgConnectAhead unused(m_server.Database("?connect_timeout=10").c_str());
        EXPECT_NE(unused.Offer(), nullptr);
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
}

TEST_F(PgConnectSilentTest, TheConnectTimeoutOfTheStringEndsTheWaitWithItsReason) {
    const struct {
        const char* query;
        bool ahead;
        const char* said;
        double seconds; // how long the wait takes at least
    } cases[] = {
        // The shortest timeout is two seconds, as the client library keeps it.
        {"?connect_timeout=1", true, "the database server did not answer within 2 seconds (connect_timeout)",
         2},
        {"?connect_timeout=2s", true,
         "invalid integer value \"2s\" for connection option \"connect_timeout\"", 0},
        {"?connect_timeout=2s", false,
         "invalid integer value \"2s\" for connection option \"connect_timeout\"", 0},
    };
    for (const auto& c : cases) {
        // No cancel is passed, so the wait has to end by itself.
        const Opening opening = Open(m_server.Database(c.query), c.ahead);
        EXPECT_NE(opening.status, 0) << c.query;
        EXPECT_NE(opening.said.find(c.said), std::string::npos) << opening.said;
        EXPECT_EQ(opening.said.rfind("open postgresql://127.0.0.1:", 0), 0u) << opening.said;
        // Together the bounds give a window of one second: connect_timeout=1 must end between 2
        // and 3 seconds, a malformed value in less than 1.
        EXPECT_GE(opening.seconds, c.seconds) << c.query;
        EXPECT_LT(opening.seconds, c.seconds + 1) << c.query;
    }
}

} // namespace
