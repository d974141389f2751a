// The cursor on a PostgreSQL server: binds as parameters, exact values and bytes, transactions and a
// failed statement in one, long values read in any range and in pieces on several sessions, a lost
// server, masked names and the server named alone.
#include "platform/framework/database/SqlBlob.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/database/server/PgSession.h"
#include "platform/framework/database/server/PgShareOut.h"
#include "platform/framework/types/Missing.h"
#include "platform/framework/ui/MsgBoard.h"
#include "tests/platform/datamodel/support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the process's arguments show of a connection string (its secrets masked) and what messages
// name (the server and the database alone).
TEST(SqlConnectionNameTest, PasswordsAreMaskedWhereverTheyStandAndMessagesNameTheServerAlone) {
    const struct {
        const char* given;
        const char* masked;
        const char* shown;
    } cases[] = {
        {"postgresql://zvr:pw@db.lab/results", "postgresql://zvr:***@db.lab/results",
         "postgresql://db.lab/results"},
        {"postgres://u:p%40ss@/results?host=/run/pg", "postgres://u:***@/results?host=/run/pg",
         "postgres:///results?host=/run/pg"},
        {"postgresql://zvr@db.lab/results?password=pw&sslmode=require",
         "postgresql://zvr@db.lab/results?password=***&sslmode=require", "postgresql://db.lab/results"},
        {"postgresql://zvr@db.lab:5433/results", "postgresql://zvr@db.lab:5433/results",
         "postgresql://db.lab:5433/results"},
        {"host=db.lab password='a b' user=zvr", "host=db.lab password='***' user=zvr",
         "host=db.lab password='***' user=zvr"},
        {"/data/lab.db", "/data/lab.db", "/data/lab.db"},
        // Characters that end a URI's parts, raw in the password, and an escape that is none.
        {"postgresql://pw2:Sek?r1tPass@db.lab/results", "postgresql://pw2:***@db.lab/results",
         "postgresql://db.lab/results"},
        {"postgresql://u:pa/ss@db.lab/results?sslmode=require",
         "postgresql://u:***@db.lab/results?sslmode=require", "postgresql://db.lab/results"},
        {"postgresql://u:a@b@db.lab/results", "postgresql://u:***@db.lab/results",
         "postgresql://db.lab/results"},
        {"postgresql://u:Pa%zzss@db.lab/results", "postgresql://u:***@db.lab/results",
         "postgresql://db.lab/results"},
        {"postgresql://db.lab/results?user=u&password=Sek%3Fr1t",
         "postgresql://db.lab/results?user=u&password=***", "postgresql://db.lab/results"},
        // Key and value as the client library reads them: blanks around '=', escapes, quotes.
        {"host=db.lab password = Sek\\ r1t user=zvr", "host=db.lab password = *** user=zvr",
         "host=db.lab password = *** user=zvr"},
        {"password='it\\'s' dbname=results", "password='***' dbname=results",
         "password='***' dbname=results"},
        {"application_name=password dbname=results", "application_name=password dbname=results",
         "application_name=password dbname=results"},
        // A key that names the password in another case, or escaped, is one just the same.
        {"postgresql://zvr@db.lab/results?PASSWORD=Sek&sslmode=require",
         "postgresql://zvr@db.lab/results?PASSWORD=***&sslmode=require", "postgresql://db.lab/results"},
        {"postgresql://db.lab/results?Pass%77ord=Sek", "postgresql://db.lab/results?Pass%77ord=***",
         "postgresql://db.lab/results"},
        {"host=db.lab Password=Sek user=zvr", "host=db.lab Password=*** user=zvr",
         "host=db.lab Password=*** user=zvr"},
        {"postgresql://db.lab/results?passwords=x", "postgresql://db.lab/results?passwords=x",
         "postgresql://db.lab/results"},
        // So is one that the client library refuses: its '=' escaped, a blank before it, after a
        // fragment's '#'; and the password of the client's key.
        {"postgresql://zvr@/zvr?host=/run/pg&password%3DSekr1tPass",
         "postgresql://zvr@/zvr?host=/run/pg&password%3D***", "postgresql:///zvr?host=/run/pg"},
        {"postgresql://zvr@db.lab/zvr?password =Sek&port=5433",
         "postgresql://zvr@db.lab/zvr?password =***&port=5433", "postgresql://db.lab/zvr?port=5433"},
        {"postgresql://zvr@db.lab/zvr#password=Sek", "postgresql://zvr@db.lab/zvr#password=***",
         "postgresql://db.lab/zvr"},
        {"postgresql://zvr@/zvr?host=/run/pg#password=Sek&sslmode=require",
         "postgresql://zvr@/zvr?host=/run/pg#password=***&sslmode=require", "postgresql:///zvr?host=/run/pg"},
        {"postgresql://zvr@/zvr?host=/run/pg&sslpassword=Sek&dbname=lab",
         "postgresql://zvr@/zvr?host=/run/pg&sslpassword=***&dbname=lab",
         "postgresql:///zvr?host=/run/pg&dbname=lab"},
        {"host=db.lab sslpassword=Sek", "host=db.lab sslpassword=***", "host=db.lab sslpassword=***"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zvr::sql::MaskedConnection(c.given), c.masked) << c.given;
        EXPECT_EQ(std::string(SqlConnection::MaskedName(c.given)), c.shown) << c.given;
    }
    // A message that quotes the password, or the part of it the client library stopped at.
    const std::string uri = "postgresql://u:Sek?r1t/Pa%41ss@db.lab/results";
    for (const char* said : {"invalid port number: \"Sek?r1t\"", "password \"Sek?r1t/PaAss\" refused",
                             "invalid percent-encoded token: \"Sek?r1t/Pa%41ss\""}) {
        const std::string hidden = SqlConnection::HideSecrets(said, uri);
        EXPECT_EQ(hidden.find("Sek"), std::string::npos) << hidden;
        EXPECT_EQ(hidden.find("r1t"), std::string::npos) << hidden;
        EXPECT_EQ(hidden.find("Pa"), std::string::npos) << hidden;
    }
    // The client library quotes a parameter it cannot read, and a database name with a fragment.
    EXPECT_EQ(SqlConnection::HideSecrets("missing key/value separator \"=\" in URI query parameter: "
                                         "\"password%3DSekr1tPass\"",
                                         "postgresql://zvr@/zvr?host=/run/pg&password%3DSekr1tPass"),
              "missing key/value separator \"=\" in URI query parameter: \"password%3D***\"");
    EXPECT_EQ(SqlConnection::HideSecrets("database \"zvr#password=Sekr1t\" does not exist",
                                         "postgresql://zvr@/zvr#password=Sekr1t"),
              "database \"zvr#password=***\" does not exist");
    EXPECT_EQ(SqlConnection::HideSecrets("no database /data/lab.db", "/data/lab.db"),
              "no database /data/lab.db");
    EXPECT_TRUE(SqlConnection::NamesServer("postgresql://zvr@/results"));
    EXPECT_TRUE(SqlConnection::NamesServer("POSTGRES://db.lab/results"));
    EXPECT_FALSE(SqlConnection::NamesServer("/data/postgresql.db"));
    EXPECT_FALSE(SqlConnection::NamesServer("postgresql:results"));
}

class SqlServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (zvr::test::TestServer().empty())
            GTEST_SKIP() << "no test server (ZVR_TEST_DATABASE)";
        MsgBoard::Clear();
        ASSERT_EQ(db.Open(zvr::test::NewServerDatabase().c_str()), 0);
        ASSERT_EQ(db.GetEngine(), SqlConnection::Engine::PostgreSQL);
    }

    int Count(const char* table) {
        SqlCursor c(&db);
        int n = -1;
        const std::string sql = std::string("SELECT count(*) FROM ") + table;
        c.Statement(sql.c_str());
        c.Outvar(1, &n);
        c.Execute();
        c.Fetch();
        return n;
    }

    SqlConnection db;
};

TEST_F(SqlServerTest, ValuesGoAsParametersAndComeBackExactly) {
    ASSERT_EQ(db.ExecuteScript("CREATE TABLE v (id INTEGER, d DOUBLE PRECISION, f REAL, t TEXT, b BYTEA)"),
              0);
    SqlCursor in(&db);
    ASSERT_EQ(in.Statement("INSERT INTO v VALUES (:id, :d, :f, :t, :b)"), 0);
    int id = -7;
    double d = 0.1;
    float f = 1.0f / 3.0f;
    // Quotes, a colon word and a question mark inside a value are the value's own.
    const CString t = "it's \"quoted\" :name ?1";
    std::vector<BYTE> b(100000);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<BYTE>(i * 7);
    ASSERT_EQ(in.Invar(":id", &id), 0);
    ASSERT_EQ(in.Invar(":d", &d), 0);
    ASSERT_EQ(in.Invar(":f", &f), 0);
    ASSERT_EQ(in.Invar(":t", &t), 0);
    ASSERT_EQ(in.Invar(":b", &b), 0);
    ASSERT_EQ(in.Execute(), 0);
    EXPECT_EQ(in.RowsProcessed(), 1);

    SqlCursor out(&db);
    // A variable used twice is one parameter; a cast stays a cast.
    ASSERT_EQ(out.Statement("SELECT id, d, f, t, b, id::text FROM v WHERE id = :id AND -id = -:id"), 0);
    int gotId = 0;
    double gotD = 0;
    float gotF = 0;
    CString gotT, idText;
    std::vector<BYTE> gotB;
    ASSERT_EQ(out.Invar(":id", &id), 0);
    out.Outvar(1, &gotId);
    out.Outvar(2, &gotD);
    out.Outvar(3, &gotF);
    out.Outvar(4, &gotT);
    out.Outvar(5, &gotB);
    out.Outvar(6, &idText);
    ASSERT_EQ(out.Execute(), 0);
    ASSERT_EQ(out.Fetch(), 0);
    EXPECT_EQ(gotId, -7);
    EXPECT_EQ(gotD, 0.1);
    EXPECT_EQ(gotF, f);
    EXPECT_EQ(gotT, t);
    EXPECT_EQ(gotB, b);
    EXPECT_EQ(idText, "-7");
    EXPECT_EQ(out.Fetch(), SqlCursor::SqlNoData);
}

TEST_F(SqlServerTest, NullsNumbersAsTextAndTextAsNumbers) {
    SqlCursor c(&db);
    ASSERT_EQ(c.Statement("SELECT NULL::integer, 1.5::double precision, 2.0::double precision, '12', "
                          "count(*), sum(2::bigint)"),
              0);
    int nullInt = 5, isNull = 0, fromText = 0, count = 0;
    CString half, whole, sum;
    c.Outvar(1, &nullInt, &isNull);
    c.Outvar(2, &half);
    c.Outvar(3, &whole);
    c.Outvar(4, &fromText);
    c.Outvar(5, &count);
    c.Outvar(6, &sum); // a numeric
    ASSERT_EQ(c.Execute(), 0);
    ASSERT_EQ(c.Fetch(), 0);
    EXPECT_EQ(isNull, 1);
    EXPECT_EQ(nullInt, 0);
    EXPECT_EQ(half, "1.5");
    EXPECT_EQ(whole, "2.0"); // as SQLite writes a real
    EXPECT_EQ(fromText, 12);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(sum, "2.0");
}

// A server's reals hold infinities and NaN, which are no values to report: each is read as missing
// and told, as a text that is no number is.
TEST_F(SqlServerTest, AnInfinityOrNaNIsReadAsMissing) {
    SqlCursor c(&db);
    ASSERT_EQ(c.Statement("SELECT 'Infinity'::double precision AS area, '-Infinity'::real, "
                          "'NaN'::double precision, 'NaN'::numeric, 1.5::double precision"),
              0);
    double values[5] = {};
    int isNull[5] = {};
    for (int i = 0; i < 5; ++i)
        c.Outvar(i + 1, &values[i], &isNull[i]);
    ASSERT_EQ(c.Execute(), 0);
    ASSERT_EQ(c.Fetch(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(values[i], kMissing) << i;
        EXPECT_EQ(isNull[i], 1) << i;
    }
    EXPECT_EQ(values[4], 1.5);
    EXPECT_EQ(isNull[4], 0);
    ASSERT_EQ(MsgBoard::Messages().size(), 4u);
    // The message names the column, as on a database file.
    EXPECT_NE(MsgBoard::Messages()[0].text.Find("column area holds"), -1)
        << (LPCTSTR)MsgBoard::Messages()[0].text;
}

TEST_F(SqlServerTest, WritesWaitInATransactionThatRollsBack) {
    ASSERT_EQ(db.ExecuteScript("CREATE TABLE w (id INTEGER PRIMARY KEY)"), 0);
    ASSERT_EQ(db.Commit(), 0);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Count("w"), 0);
    EXPECT_FALSE(db.InTransaction()); // a query begins none
    SqlCursor c(&db);
    int id = 1;
    ASSERT_EQ(c.Statement("INSERT INTO w VALUES (:id)"), 0);
    ASSERT_EQ(c.Invar(":id", &id), 0);
    ASSERT_EQ(c.Execute(), 0);
    EXPECT_TRUE(db.InTransaction());
    SqlConnection other;
    ASSERT_EQ(other.Open(db.Path()), 0);
    SqlCursor look(&other);
    int seen = -1;
    look.Statement("SELECT count(*) FROM w");
    look.Outvar(1, &seen);
    look.Execute();
    look.Fetch();
    EXPECT_EQ(seen, 0); // not committed
    ASSERT_EQ(db.Rollback(), 0);
    EXPECT_EQ(Count("w"), 0);
}

// A failed statement inside a transaction is undone alone: what came before it stays, and the
// transaction goes on, as on a database file.
TEST_F(SqlServerTest, AFailedStatementLeavesItsTransactionUsable) {
    ASSERT_EQ(db.ExecuteScript("CREATE TABLE k (id INTEGER PRIMARY KEY)"), 0);
    ASSERT_EQ(db.Commit(), 0);
    const struct {
        const char* sql;
        bool script;
    } failures[] = {
        {"INSERT INTO k VALUES (:id)", false},         // a duplicate key, when run
        {"SELECT count(*) FROM no_such_table", false}, // refused when prepared
        {"INSERT INTO k VALUES (900); INSERT INTO k VALUES (1)", true},
    };
    SqlCursor insert(&db);
    ASSERT_EQ(insert.Statement("INSERT INTO k VALUES (:id)"), 0);
    int id = 0;
    ASSERT_EQ(insert.Invar(":id", &id), 0);
    for (id = 1; id <= 3; ++id) // statements that succeed in a row keep no savepoints behind
        ASSERT_EQ(insert.Execute(), 0);
    for (const auto& f : failures) {
        MsgBoard::Clear();
        if (f.script) {
            EXPECT_NE(db.ExecuteScript(f.sql), 0) << f.sql;
        } else {
            SqlCursor c(&db);
            int one = 1;
            const bool failed = c.Statement(f.sql) != 0 ||
                                (std::strstr(f.sql, ":id") && c.Invar(":id", &one) != 0) || c.Execute() != 0;
            EXPECT_TRUE(failed) << f.sql;
        }
        EXPECT_TRUE(db.InTransaction()) << f.sql;
        ++id;
        EXPECT_EQ(insert.Execute(), 0) << "after " << f.sql;
    }
    ASSERT_EQ(db.Commit(), 0);
    EXPECT_EQ(Count("k"), 6); // 1 to 6, none of the failed ones
}

// A statement goes to the server with its first run, which answers for it: a statement the server
// refuses, a first run that fails and a column bound that the statement lacks each say what failed,
// in and out of a transaction, and the session goes on; a statement whose first run failed runs.
TEST_F(SqlServerTest, AStatementsFirstRunSaysWhatFailedAndTheSessionGoesOn) {
    const struct {
        const char* sql;
        int column;
        const char* said;
    } failures[] = {
        {"SELECT count(*) FROM no_such_table WHERE 0 < :d", 1, "statement: relation \"no_such_table\""},
        {"INSERT INTO no_such_table VALUES (:d)", 1, "statement: relation \"no_such_table\""},
        {"SELECT 1 / :d", 1, "execute: division by zero"},
        {"SELECT :d::integer", 2, "outvar: no such column"},
    };
    for (const bool inTransaction : {false, true}) {
        if (inTransaction) {
            ASSERT_EQ(db.BeginIfNeeded(), 0);
        }
        for (const auto& f : failures) {
            MsgBoard::Clear();
            SqlCursor c(&db);
            int d = 0, value = 0;
            ASSERT_EQ(c.Statement(f.sql), 0);
            ASSERT_EQ(c.Invar(":d", &d), 0);
            // A column is known missing once the statement ran in the session, else when it runs.
            EXPECT_TRUE(c.Outvar(f.column, &value) != 0 || c.Execute() != 0) << f.sql;
            const std::vector<MsgBoard::Message> said = MsgBoard::Messages();
            ASSERT_EQ(said.size(), 1u) << f.sql;
            EXPECT_EQ(std::string(said[0].text).rfind(f.said, 0), 0u) << std::string(said[0].text);
            EXPECT_EQ(db.InTransaction(), inTransaction) << f.sql;
            EXPECT_GT(Count("pg_class"), 0) << f.sql;
        }
        SqlCursor again(&db); // prepared by its failed first run
        int d = 1, value = 0;
        ASSERT_EQ(again.Statement("SELECT 1 / :d"), 0);
        ASSERT_EQ(again.Invar(":d", &d), 0);
        ASSERT_EQ(again.Outvar(1, &value), 0);
        ASSERT_EQ(again.Execute(), 0);
        ASSERT_EQ(again.Fetch(), 0);
        EXPECT_EQ(value, 1);
    }
    ASSERT_EQ(db.Rollback(), 0);
}

// A statement run by Exec inside a transaction ends the savepoint of the statement before it: a
// failure after it undoes itself alone, and no savepoints pile up under the transaction.
TEST_F(SqlServerTest, AnExecInATransactionLeavesNoSavepointBehind) {
    ASSERT_EQ(db.ExecuteScript("CREATE TABLE e (id INTEGER PRIMARY KEY)"), 0);
    ASSERT_EQ(db.Commit(), 0);
    zvr::sql::PgSession& session = *db.Server();
    SqlCursor insert(&db);
    ASSERT_EQ(insert.Statement("INSERT INTO e VALUES (:id)"), 0);
    int id = 0;
    ASSERT_EQ(insert.Invar(":id", &id), 0);
    for (id = 1; id <= 3; ++id) { // a statement, then one by Exec, each time
        ASSERT_EQ(insert.Execute(), 0);
        const std::string next = "INSERT INTO e VALUES (" + std::to_string(10 + id) + ")";
        ASSERT_EQ(session.Exec(next.c_str()), "");
    }
    id = 11; // taken by the first Exec
    MsgBoard::Clear();
    EXPECT_NE(insert.Execute(), 0);
    ASSERT_TRUE(db.InTransaction());
    EXPECT_EQ(Count("e"), 6); // the failure undid itself alone
    // Only the last statement's savepoint stands: Exec releases it, and finds no other.
    EXPECT_NE(session.Exec("RELEASE SAVEPOINT zvr_statement"), "");
    ASSERT_EQ(db.Rollback(), 0);
    EXPECT_EQ(Count("e"), 0);
}

TEST_F(SqlServerTest, ABlobIsReadByTheKeyOfItsRowInAnyRange) {
    ASSERT_EQ(db.ExecuteScript("CREATE TABLE c (id INTEGER PRIMARY KEY, y BYTEA)"), 0);
    // A long value, one whose length is a round number (of 16 and of 48 KiB slices), an empty one
    // and none.
    std::vector<BYTE> y((1 << 20) + 12345);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<BYTE>(i ^ (i >> 8));
    const std::vector<BYTE> round(y.begin(), y.begin() + 9 * 16384), empty;
    SqlCursor in(&db);
    ASSERT_EQ(in.Statement("INSERT INTO c VALUES (:id, :y)"), 0);
    int id = 0, isNull = 0;
    const std::vector<BYTE>* const stored[] = {&y, &round, &empty, nullptr};
    for (const std::vector<BYTE>* value : stored) {
        ++id;
        isNull = value == nullptr;
        ASSERT_EQ(in.Invar(":id", &id), 0);
        ASSERT_EQ(in.Invar(":y", value ? value : &empty, &isNull), 0);
        ASSERT_EQ(in.Execute(), 0);
    }
    ASSERT_EQ(db.Commit(), 0);

    const struct {
        int id;
        int64_t offset, size;
        bool read;
    } cases[] = {
        {1, 5000, 1000, true},
        {1, 16000, 1000, true}, // across slices
        {1, 49000, 1000, true},
        {1, 100000, 300000, true},
        {1, 0, static_cast<int64_t>(y.size()), true},
        {1, static_cast<int64_t>(y.size()) - 1, 1, true},
        {1, static_cast<int64_t>(y.size()), 0, true},
        {1, static_cast<int64_t>(y.size()) - 999, 1000, false},
        {2, 0, static_cast<int64_t>(round.size()), true},
        {2, static_cast<int64_t>(round.size()) - 10, 10, true},
        {3, 0, 0, true},
        {3, 0, 1, false},
    };
    for (const auto& c : cases) {
        const std::vector<BYTE>& value = *stored[c.id - 1];
        const SqlBlob blob("c", "y", c.id, &db);
        ASSERT_TRUE(blob.IsOpen()) << c.id;
        EXPECT_EQ(blob.Size(), static_cast<int64_t>(value.size())) << c.id;
        std::vector<BYTE> piece(static_cast<size_t>(c.size), 0xEE);
        ASSERT_EQ(blob.Read(piece.data(), c.size, c.offset), c.read)
            << c.id << " " << c.offset << " " << c.size;
        if (c.read) {
            EXPECT_TRUE(std::equal(piece.begin(), piece.end(), value.begin() + c.offset)) << c.offset;
        }
    }
    // A value that another writer shortens after the opening is refused, not read past its end.
    const SqlBlob changing("c", "y", 2, &db);
    ASSERT_EQ(db.ExecuteScript("UPDATE c SET y = substring(y FROM 1 FOR 100) WHERE id = 2"), 0);
    ASSERT_EQ(db.Commit(), 0);
    std::vector<BYTE> all(round.size());
    EXPECT_FALSE(changing.Read(all.data(), static_cast<int64_t>(all.size()), 0));
    EXPECT_FALSE(SqlBlob("c", "y", 4, &db).IsOpen()); // NULL
    EXPECT_FALSE(SqlBlob("c", "y", 5, &db).IsOpen()); // no such row
}

TEST_F(SqlServerTest, ALongValueIsReadInPiecesToldInOrder) {
    ASSERT_EQ(db.ExecuteScript("CREATE TABLE c (id INTEGER PRIMARY KEY, y BYTEA)"), 0);
    std::vector<BYTE> y((17 << 20) + 777); // long enough to be shared out
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<BYTE>((i * 2654435761u) >> 13);
    SqlCursor in(&db);
    ASSERT_EQ(in.Statement("INSERT INTO c VALUES (1, :y)"), 0);
    ASSERT_EQ(in.Invar(":y", &y), 0);
    ASSERT_EQ(in.Execute(), 0);
    ASSERT_EQ(db.Commit(), 0);

    // Whole and from an offset inside a slice: each filled(n) finds bytes [0, n) in place.
    for (const int64_t offset : {int64_t{0}, int64_t{123457}}) {
        const int64_t size = static_cast<int64_t>(y.size()) - offset;
        std::vector<BYTE> read(static_cast<size_t>(size), 0xEE);
        int64_t told = 0;
        bool inPlace = true;
        EXPECT_TRUE(SqlBlob("c", "y", 1, &db).Read(read.data(), size, offset, [&](int64_t filled) {
            inPlace = inPlace && filled >= told &&
                      std::equal(read.begin() + told, read.begin() + filled, y.begin() + offset + told);
            told = filled;
        }));
        EXPECT_TRUE(inPlace) << offset;
        EXPECT_EQ(told, size) << offset;
        EXPECT_TRUE(std::equal(read.begin(), read.end(), y.begin() + offset)) << offset;
    }
    // Inside a transaction the value is read as this session changed it, not as others see it.
    ASSERT_EQ(db.ExecuteScript("UPDATE c SET y = overlay(y PLACING '\\xabcd'::bytea FROM 9000001)"), 0);
    ASSERT_TRUE(db.InTransaction());
    y[9000000] = 0xAB;
    y[9000001] = 0xCD;
    std::vector<BYTE> read(y.size());
    EXPECT_TRUE(SqlBlob("c", "y", 1, &db).Read(read.data(), static_cast<int64_t>(read.size()), 0));
    EXPECT_TRUE(read == y);
    ASSERT_EQ(db.Rollback(), 0);
}

TEST_F(SqlServerTest, PiecesSharedOutRunOnceEachAndFailOnlyOnTheCallersSession) {
    zvr::sql::PgSession& session = *db.Server();
    const std::string unreachable = "postgresql://zvr@/none?host=/nonexistent";
    // Sessions that cannot connect leave every piece to the caller's.
    std::vector<int> runs(25, 0);
    EXPECT_EQ(zvr::sql::ShareOut(session, unreachable, 25, 3,
                                 [&](zvr::sql::PgSession& on, int64_t piece) {
                                     EXPECT_EQ(&on, &session);
                                     ++runs[static_cast<size_t>(piece)];
                                     return std::string();
                                 }),
              "");
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), 25);
    // A piece that fails on another session runs again on the caller's, which goes slowly enough
    // for the others to join; a piece that fails on the caller's is the answer.
    for (const bool failsOnCaller : {false, true}) {
        std::vector<std::atomic<int>> runs(40);
        std::vector<std::atomic<bool>> lastOnCaller(40);
        const std::string error = zvr::sql::ShareOut(
            session, static_cast<LPCTSTR>(db.Path()), 40, 3, [&](zvr::sql::PgSession& on, int64_t piece) {
                const bool caller = &on == &session;
                if (caller)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++runs[static_cast<size_t>(piece)];
                lastOnCaller[static_cast<size_t>(piece)] = caller;
                return !caller || (failsOnCaller && piece == 30) ? "failed" : "";
            });
        EXPECT_EQ(error, failsOnCaller ? "failed" : "");
        for (size_t piece = 0; piece < runs.size() && !failsOnCaller; ++piece) {
            EXPECT_TRUE(runs[piece] == 1 || runs[piece] == 2) << piece;
            EXPECT_TRUE(lastOnCaller[piece]) << piece;
        }
    }
}

TEST_F(SqlServerTest, AServerThatGoesAwayIsSaidOnce) {
    int pid = 0;
    {
        SqlCursor c(&db);
        c.Statement("SELECT pg_backend_pid()");
        c.Outvar(1, &pid);
        ASSERT_EQ(c.Execute(), 0);
        ASSERT_EQ(c.Fetch(), 0);
    }
    SqlConnection other;
    ASSERT_EQ(other.Open(db.Path()), 0);
    SqlCursor end(&other);
    ASSERT_EQ(end.Statement("SELECT pg_terminate_backend(:pid)"), 0);
    ASSERT_EQ(end.Invar(":pid", &pid), 0);
    ASSERT_EQ(end.Execute(), 0);
    MsgBoard::Clear();
    EXPECT_FALSE(db.Lost());
    EXPECT_EQ(Count("pg_class"), -1);
    EXPECT_TRUE(db.Lost());
    EXPECT_EQ(Count("pg_class"), -1);
    const std::vector<MsgBoard::Message> said = MsgBoard::Messages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(std::string(said[0].text).find("lost"), std::string::npos) << std::string(said[0].text);
    // with the server's own word on why, though the statement was new to the session
    EXPECT_NE(std::string(said[0].text).find("terminating connection"), std::string::npos)
        << std::string(said[0].text);
}

} // namespace
