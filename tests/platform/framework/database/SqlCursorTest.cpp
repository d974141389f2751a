/*
 * Runs SQL through cursors on in-memory databases, and reads long blobs from a database on disk. A
 * cursor is given a statement, then the addresses of its inputs and outputs, then executed and
 * fetched row by row. Those addresses are used at execution and fetch, so the variables must still
 * exist then. Calls answer 0 on success; errors also go to the message board, which all tests
 * share.
 */
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/database/SqlBlob.h"
#include "platform/framework/types/Missing.h"
#include "platform/framework/ui/MsgBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gives each test a fresh database with two items and one library row. The connection is the first
// one opened, so it is also the current one that cursors built without an argument use.
class SqlCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The board outlives a single test, and several tests count its messages, so it has to
        // start empty.
        MsgBoard::Clear();
        ASSERT_EQ(db.Open(":memory:"), 0);
        ASSERT_EQ(
            db.ExecuteScript("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT, weight REAL, made TEXT);"
                             "CREATE TABLE zelvar.library (id INTEGER PRIMARY KEY, kind INTEGER);"
                             "INSERT INTO item VALUES (1, 'one', 1.5, '2001-02-03 04:05:06');"
                             "INSERT INTO item VALUES (2, 'two', NULL, NULL);"
                             "INSERT INTO zelvar.library VALUES (7, 2);"),
            0);
        // Committed so that a rollback inside a test returns to these rows rather than undoing
        // them as well.
        ASSERT_EQ(db.Commit(), 0);
    }

    int CountItems() {
        SqlCursor c(&db);
        // Starts at -1 so that a failed query cannot pass for an empty table. The cursor shares
        // the test's connection and therefore also counts uncommitted rows.
        int n = -1;
        c.Statement("select count(*) from item");
        c.Outvar(1, &n);
        c.Execute();
        c.Fetch();
        return n;
    }

    SqlConnection db;
};

TEST_F(SqlCursorTest, NamedInputsPositionalOutputsAndTheFetchLoop) {
    SqlCursor c(&db);
    ASSERT_EQ(c.Statement("select id, name, weight, made from item where id >= :low order by id"), 0);
    int low = 1;
    // The indicators receive 1 when the column is NULL and 0 otherwise, apart from the value
    // itself.
    int id = 0, weightNull = 0, dateNull = 0;
    CString name;
    double weight = 0.0;
    OraDate made;
    ASSERT_EQ(c.Invar(":low", &low), 0);
    ASSERT_EQ(c.Outvar(1, &id), 0);
    ASSERT_EQ(c.Outvar(2, &name), 0);
    ASSERT_EQ(c.Outvar(3, &weight, &weightNull), 0);
    ASSERT_EQ(c.Outvar(4, &made, &dateNull), 0);
    ASSERT_EQ(c.Execute(), 0);

    ASSERT_EQ(c.Fetch(), 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(name, "one");
    EXPECT_EQ(weight, 1.5);
    EXPECT_EQ(weightNull, 0);
    EXPECT_EQ(made, OraDate(2001, 2, 3, 4, 5, 6));
    ASSERT_EQ(c.Fetch(), 0);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(weightNull, 1);
    EXPECT_EQ(dateNull, 1);
    EXPECT_TRUE(made.IsNull());
    EXPECT_EQ(c.Fetch(), SqlCursor::SqlNoData);
    // Fetching again past the end gives the same answer and does not start the rows over.
    EXPECT_EQ(c.Fetch(), SqlCursor::SqlNoData);

    // Inputs are read at each execution.
    low = 2;
    ASSERT_EQ(c.Execute(), 0);
    ASSERT_EQ(c.Fetch(), 0);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(c.Fetch(), SqlCursor::SqlNoData);
    // Running out of rows is a normal result and leaves no message.
    EXPECT_TRUE(MsgBoard::Messages().empty());
}

TEST_F(SqlCursorTest, AValueThatIsNoNumberIsReadAsMissingAndToldAsWhatItIs) {
    ASSERT_EQ(db.ExecuteScript("INSERT INTO item VALUES (3, 'three', 'n/a', NULL);"), 0);
    for (const bool described : {false, true}) {
        MsgBoard::Clear();
        SqlCursor c(&db);
        // The same column is read twice, once with an indicator and once without. The second
        // output has only the missing value itself to show that nothing usable was read.
        ASSERT_EQ(c.Statement("select id, weight, weight from item where id = 3"), 0);
        int id = 0, weightNull = 0;
        double weight = 0.0;
        float plain = 0.0f;
        c.Outvar(1, &id);
        c.Outvar(2, &weight, &weightNull);
        c.Outvar(3, &plain);
        // The description is made during the fetch, and it captures id by reference. It can name
        // item 3 only because column 1 is written before column 2 is converted; id is still 0
        // before that.
        if (described)
            c.DescribeValues([&id](const SqlRow&, int position, const CString& column) {
                CString value;
                value.Format("the %s of item %d in column %d", static_cast<LPCTSTR>(column), id, position);
                return value;
            });
        ASSERT_EQ(c.Execute(), 0);
        ASSERT_EQ(c.Fetch(), 0);
        EXPECT_EQ(weight, kMissing);
        EXPECT_EQ(weightNull, 1);
        EXPECT_EQ(plain, static_cast<float>(kMissing));
        const std::vector<MsgBoard::Message> told = MsgBoard::Messages();
        // One message for each of the two weight outputs.
        ASSERT_EQ(told.size(), 2u);
        const CString expected =
            described ? "the weight of item 3 in column 2 holds 'n/a'" : "column weight holds 'n/a'";
        EXPECT_NE(told[0].text.Find(expected), -1) << (LPCTSTR)told[0].text;
    }
}

// SQLite reads only decimal notation: a text strtod would take (an infinity, NaN, a hexadecimal
// number) reads there as 0, and a real beyond a double's range as an infinity. None is a number.
TEST_F(SqlCursorTest, AValueThatIsNoFiniteNumberIsReadAsMissing) {
    const struct {
        // Without affinity SQLite stores '7' as text and 7 as an integer, so both text and numeric
        // storage reach the conversion.
        const char* stored; // an SQL literal, kept as it is in a column without affinity
        double read;        // kMissing: read as missing, and told
    } cases[] = {
        {"'inf'", kMissing},   {"'-Infinity'", kMissing}, {"'nan'", kMissing},    {"'0x10'", kMissing},
        {"'0X1p4'", kMissing}, {"'1e999'", kMissing},     {"9e999", kMissing},    {"-9e999", kMissing},
        {"' 12.5 '", 12.5},    {"'2.5e3'", 2500.0},       {"'-0.0899'", -0.0899}, {"7", 7.0},
    };
    ASSERT_EQ(db.ExecuteScript("CREATE TABLE stored (x);"), 0);
    for (const auto& c : cases) {
        MsgBoard::Clear();
        ASSERT_EQ(
            db.ExecuteScript(
                ("DELETE FROM stored; INSERT INTO stored VALUES (" + std::string(c.stored) + ");").c_str()),
            0);
        SqlCursor cursor(&db);
        ASSERT_EQ(cursor.Statement("select x from stored"), 0);
        double value = 0.0;
        int isNull = 0;
        cursor.Outvar(1, &value, &isNull);
        ASSERT_EQ(cursor.Execute(), 0);
        ASSERT_EQ(cursor.Fetch(), 0);
        EXPECT_EQ(value, c.read) << c.stored;
        // The indicator reports a value that could not be read just as it reports NULL; the
        // message is what tells the two apart.
        EXPECT_EQ(isNull, c.read == kMissing ? 1 : 0) << c.stored;
        EXPECT_EQ(MsgBoard::Messages().size(), c.read == kMissing ? 1u : 0u) << c.stored;
    }
}

TEST_F(SqlCursorTest, TheZelvarSchemaIsAttached) {
    SqlCursor c(&db);
    UINT id = 7;
    int kind = 0;
    char text[4] = {};
    ASSERT_EQ(c.Statement("select kind, 'abcdef' from zelvar.library where id = :idIn"), 0);
    ASSERT_EQ(c.Invar("idIn", &id), 0); // the colon may be left out
    c.Outvar(1, &kind);
    // The size includes the terminating zero, so four bytes leave room for three characters.
    c.Outvar(2, text, sizeof text);
    ASSERT_EQ(c.Execute(), 0);
    ASSERT_EQ(c.Fetch(), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_STREQ(text, "abc"); // cut to the buffer
}

TEST_F(SqlCursorTest, ChangesWaitForCommitAndRollBack) {
    SqlCursor c(&db);
    ASSERT_EQ(c.Statement("insert into item (id, name, weight, made) values (:id, :name, :w, :made)"), 0);
    int id = 0;
    CString name = "bound";
    double w = 2.5;
    OraDate made(2020, 1, 2);
    // A nonzero indicator on an input binds NULL, whatever the variable holds; the 2.5 in w is
    // never stored.
    int noWeight = 1;
    c.Invar(":id", &id);
    c.Invar(":name", &name);
    c.Invar(":w", &w, &noWeight);
    c.Invar(":made", &made);
    // The loop variable is itself the bound input, so each execution inserts the next id, 10 to
    // 12, without binding again.
    for (id = 10; id < 13; ++id)
        ASSERT_EQ(c.Execute(), 0);
    // Counts the rows of the last execution, not the three inserted by the loop.
    EXPECT_EQ(c.RowsProcessed(), 1);
    EXPECT_EQ(CountItems(), 5);
    ASSERT_EQ(c.Rollback(), 0);
    EXPECT_EQ(CountItems(), 2);

    id = 20;
    ASSERT_EQ(c.Execute(), 0);
    ASSERT_EQ(SqlCommit(), 0);
    // After the commit there is nothing left to undo, so item 20 stays: two original rows and one
    // new one.
    ASSERT_EQ(SqlRollback(), 0);
    EXPECT_EQ(CountItems(), 3);

    SqlCursor read(&db);
    double weight = 0.0;
    int isNull = 0;
    read.Statement("select weight from item where id = 20");
    read.Outvar(1, &weight, &isNull);
    read.Execute();
    ASSERT_EQ(read.Fetch(), 0);
    EXPECT_EQ(isNull, 1); // bound as NULL
}

TEST_F(SqlCursorTest, BlobsRoundTrip) {
    SqlCursor c(&db);
    db.ExecuteScript("create table curve (id integer, data blob)");
    // Zero bytes inside and at the end show that the length is carried with the data and not found
    // from a terminator.
    std::vector<BYTE> data = {0, 1, 2, 255, 0};
    int id = 1;
    c.Statement("insert into curve values (:id, :data)");
    c.Invar(":id", &id);
    c.Invar(":data", &data);
    ASSERT_EQ(c.Execute(), 0);
    std::vector<BYTE> back;
    c.Statement("select data from curve");
    c.Outvar(1, &back);
    c.Execute();
    ASSERT_EQ(c.Fetch(), 0);
    EXPECT_EQ(back, data);
}

TEST_F(SqlCursorTest, ErrorsAnswerNonzeroAndReachTheMessageBoard) {
    std::vector<MsgBoard::Message> hooked;
    // The hook holds a reference to the local vector, so the previous one must be put back before
    // this test ends.
    MsgBoard::Hook previous = MsgBoard::SetHook([&](const MsgBoard::Message& m) { hooked.push_back(m); });
    SqlCursor c(&db);
    EXPECT_NE(c.Statement("select nothing from nowhere"), 0);
    // A statement that failed to prepare leaves the cursor with nothing to run, and both later
    // calls report that as errors of their own.
    EXPECT_NE(c.Execute(), 0);
    EXPECT_NE(c.Fetch(), 0);
    ASSERT_EQ(c.Statement("select id from item where id = :id"), 0);
    int id = 1;
    EXPECT_NE(c.Invar(":other", &id), 0);
    EXPECT_NE(c.Outvar(2, &id), 0);
    EXPECT_NE(c.Fetch(), 0); // not executed
    ASSERT_EQ(c.Statement("insert into item (id) values (1)"), 0);
    EXPECT_NE(c.Execute(), 0); // duplicate key
    // Text with two statements is refused as a whole: the delete in front does not run either, as
    // the count of two items below shows.
    EXPECT_NE(c.Statement("delete from item where id = 2; drop table item"), 0);
    MsgBoard::SetHook(previous);
    EXPECT_EQ(CountItems(), 2);

    // One message for each of the eight calls expected to fail. The hook sees them in addition to
    // the board, which keeps its own eight.
    ASSERT_EQ(hooked.size(), 8u);
    for (const MsgBoard::Message& m : hooked) {
        EXPECT_EQ(m.severity, MsgBoard::Error);
        EXPECT_EQ(m.category, MsgBoard::Database);
    }
    EXPECT_NE(hooked.front().text.Find("nowhere"), -1);
    EXPECT_EQ(MsgBoard::Messages().size(), 8u);
}

TEST_F(SqlCursorTest, SequencesAndTheOneRowTable) {
    ASSERT_EQ(db.ExecuteScript("create table zvr_sequence (name text primary key, value integer not null);"
                               "create view dual as select 'X' as dummy;"),
              0);
    SqlCursor c(&db);
    int vid = 0;
    ASSERT_EQ(c.Statement("select viewtempseq.nextval from dual"), 0);
    c.Outvar(1, &vid);
    // Each execution draws a new number, starting at 1 although the sequence table holds no row
    // for this name beforehand. Fetching alone would not advance it.
    for (int expected = 1; expected <= 3; ++expected) {
        ASSERT_EQ(c.Execute(), 0);
        ASSERT_EQ(c.Fetch(), 0);
        EXPECT_EQ(vid, expected);
    }
    CString text;
    ASSERT_EQ(c.Statement("select 'a.nextval' from dual"), 0); // quoted text stays
    c.Outvar(1, &text);
    c.Execute();
    ASSERT_EQ(c.Fetch(), 0);
    EXPECT_EQ(text, "a.nextval");
}

// Statements are kept for reuse: a second run of the same text starts over with its own inputs, also
// while another cursor still stands in the middle of it, and sees the table as it is now.
TEST_F(SqlCursorTest, AStatementRunAgainStartsOverWithItsOwnInputs) {
    const char* sql = "select name from item where id >= :low order by id";
    // The bound variables live only as long as this call, which is why execution and the first
    // fetch both happen inside it. A cursor used afterwards needs a new output address.
    auto firstName = [&](int low, SqlCursor& c) {
        CString name;
        EXPECT_EQ(c.Statement(sql), 0);
        c.Invar(":low", &low);
        c.Outvar(1, &name);
        c.Execute();
        return c.Fetch() == 0 ? name : CString("none");
    };
    {
        SqlCursor left;
        EXPECT_EQ(firstName(1, left), "one"); // and left standing on its first row
    }
    {
        SqlCursor open;
        EXPECT_EQ(firstName(1, open), "one");
        // Two cursors now run the same text at once and must not share a position or an input.
        SqlCursor beside;
        EXPECT_EQ(firstName(2, beside), "two");
        CString next;
        // The output bound inside the helper is gone, so the open cursor gets a new one before it
        // moves on to its second row.
        open.Outvar(1, &next);
        ASSERT_EQ(open.Fetch(), 0);
        EXPECT_EQ(next, "two");
    }

    // The old column becomes label and a new one takes the name, so the same text now has to mean
    // a different column. A statement kept with its old meaning would still give "one".
    ASSERT_EQ(db.ExecuteScript("alter table item rename column name to label;"
                               "alter table item add column name text;"
                               "update item set name = 'new ' || label;"),
              0);
    SqlCursor after;
    EXPECT_EQ(firstName(1, after), "new one");
}

TEST(SqlConnectionTest, ACursorMayOutliveItsConnectionsOpening) {
    SqlConnection db;
    ASSERT_EQ(db.Open(":memory:"), 0);
    SqlCursor c(&db);
    int one = 0;
    ASSERT_EQ(c.Statement("select 1"), 0);
    c.Outvar(1, &one);
    c.Execute();
    // The cursor has run but not fetched, so its statement is still active when the connection
    // closes. It is destroyed at the end of the test, after the same object has been opened again.
    db.Close(); // the cursor's statement is finalized when the cursor goes
    ASSERT_EQ(db.Open(":memory:"), 0);
    SqlCursor again(&db);
    ASSERT_EQ(again.Statement("select 1"), 0);
    again.Outvar(1, &one);
    ASSERT_EQ(again.Execute(), 0);
    ASSERT_EQ(again.Fetch(), 0);
    EXPECT_EQ(one, 1);
}

TEST(SqlConnectionTest, TheFirstOpenedIsCurrentAndACursorWithoutOneFails) {
    // Holds only if no earlier test has left a connection open.
    EXPECT_EQ(SqlConnection::Current(), nullptr);
    {
        SqlConnection first;
        SqlConnection second;
        ASSERT_EQ(first.Open(":memory:"), 0);
        ASSERT_EQ(second.Open(":memory:"), 0);
        EXPECT_EQ(SqlConnection::Current(), &first);
        // A cursor built without a connection takes the one current at that moment.
        SqlCursor c;
        EXPECT_EQ(c.Connection(), &first);
    }
    EXPECT_EQ(SqlConnection::Current(), nullptr);
    SqlCursor orphan;
    EXPECT_NE(orphan.Statement("select 1"), 0);
    EXPECT_NE(SqlCommit(), 0);
}

// A value of many pages, read where it lies, whole and in part, in and outside a transaction:
// the bytes come back exact and the connection's page cache keeps the size it was given.
TEST(SqlBlobTest, ALongValueReadsExactAndLeavesThePageCacheItsSize) {
    // The process id keeps test runs going on at the same time from using each other's file.
    const std::string path = ::testing::TempDir() + "sqlblob-" + std::to_string(getpid()) + ".db";
    std::remove(path.c_str());
    {
        SqlConnection db;
        ASSERT_EQ(db.Open(path.c_str(), ":memory:"), 0);
        std::vector<BYTE> data(3 << 20);
        // The product repeats every 256 bytes, so the shifted index is mixed in to change the
        // pattern every 4096: byte 0 is 0 and byte 4096 is 1. A neighbouring block read in the
        // wrong place would therefore show.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<BYTE>((i * 131) ^ (i >> 12));
        // A negative cache size is in KiB, so the cache of 3000 KiB is smaller than the value of
        // 3072 KiB. The id is an integer primary key and thus the row id by which the blob is
        // opened.
        ASSERT_EQ(db.ExecuteScript("create table curve (id integer primary key, data blob);"
                                   "pragma main.cache_size = -3000;"),
                  0);
        SqlCursor insert(&db);
        int id = 1;
        insert.Statement("insert into curve values (:id, :data)");
        insert.Invar(":id", &id);
        insert.Invar(":data", &data);
        ASSERT_EQ(insert.Execute(), 0);
        auto cacheSize = [&db] {
            SqlCursor c(&db);
            int pages = 0;
            c.Statement("pragma main.cache_size");
            c.Outvar(1, &pages);
            c.Execute();
            c.Fetch();
            return pages;
        };
        // The first pass reads the row while its insert is still uncommitted, the second after the
        // commit. The blob is local to the loop body, so it is closed before that commit.
        for (const bool committed : {false, true}) {
            if (committed) {
                ASSERT_EQ(db.Commit(), 0);
            }
            SqlBlob blob("curve", "data", 1, &db);
            ASSERT_EQ(blob.Size(), static_cast<int64_t>(data.size()));
            std::vector<BYTE> whole(data.size()), part(1 << 20);
            ASSERT_TRUE(blob.Read(whole.data(), blob.Size(), 0));
            EXPECT_TRUE(whole == data) << committed;
            // The offset is no multiple of 4096, so the read begins inside a block and crosses
            // many others.
            ASSERT_TRUE(blob.Read(part.data(), static_cast<int64_t>(part.size()), 12345));
            EXPECT_TRUE(std::equal(part.begin(), part.end(), data.begin() + 12345)) << committed;
            // Only 10 bytes remain at this offset, and a read that cannot be met in full is
            // refused rather than cut short.
            EXPECT_FALSE(blob.Read(part.data(), static_cast<int64_t>(part.size()), blob.Size() - 10));
            EXPECT_EQ(cacheSize(), -3000) << committed;
        }
    }
    // The inner block has already destroyed the connection, so the file is no longer in use when
    // it is removed.
    std::remove(path.c_str());
}

} // namespace
