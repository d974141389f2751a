// Long values read through the read-ahead file layer: whole and in parts, with their pages in
// file order or scattered over the file, in pieces told as they come, with pages longer than a
// step, and anew after another connection rewrote them.
#include "platform/framework/database/SqlReadAhead.h"

#include "platform/framework/database/SqlBlob.h"
#include "platform/framework/database/SqlConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLong = 3 * 1024 * 1024 + 77; // past SqlBlob's long-read threshold, not page-aligned

std::vector<unsigned char> Pattern(int size, uint32_t seed) {
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    uint32_t x = seed;
    for (unsigned char& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(x >> 24);
    }
    return bytes;
}

void Exec(SqlConnection& db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db.Handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

void Store(SqlConnection& db, int id, const std::vector<unsigned char>& bytes) {
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db.Handle(), "INSERT OR REPLACE INTO curve VALUES (?1, ?2)", -1, &stmt, nullptr),
        SQLITE_OK);
    sqlite3_bind_int(stmt, 1, id);
    sqlite3_bind_blob(stmt, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
}

// Bytes [offset, offset + size) of value `id`, read through SqlBlob.
std::vector<unsigned char> ReadBack(SqlConnection& db, int id, int64_t offset, int64_t size) {
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    const SqlBlob blob("curve", "y", id, &db);
    EXPECT_TRUE(blob.Read(bytes.data(), size, offset));
    return bytes;
}

class SqlReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = ::testing::TempDir() + "readahead-" + std::to_string(getpid()) + ".db";
        std::remove(m_path.c_str());
        ASSERT_EQ(m_db.Open(m_path.c_str(), ":memory:"), 0);
        // Small pages: many of them for a value, and more places for them to scatter to. The
        // table of values does not take the page after the schema's, so reading a row does not
        // run on from reading the schema. Writes are not synced: the file is thrown away.
        Exec(m_db, "PRAGMA page_size = 1024; PRAGMA synchronous = OFF; CREATE TABLE unused (x); "
                   "CREATE TABLE curve (id INTEGER PRIMARY KEY, y BLOB);");
    }
    void TearDown() override {
        m_db.Close();
        std::remove(m_path.c_str());
    }

    // Value 1's pages follow one another; value 2 is stored after every other short row was
    // deleted, so its first pages take the freed ones, scattered between the rows that stay.
    void StoreInOrderAndScattered() {
        Exec(m_db, "BEGIN");
        Store(m_db, 1, m_inOrder);
        for (int id = 10; id < 1500; ++id)
            Store(m_db, id, Pattern(1500, static_cast<uint32_t>(id)));
        Exec(m_db, "DELETE FROM curve WHERE id >= 10 AND id % 2 = 0");
        Store(m_db, 2, m_scattered);
        Exec(m_db, "COMMIT");
    }

    std::string m_path;
    SqlConnection m_db;
    const std::vector<unsigned char> m_inOrder = Pattern(kLong, 1);
    const std::vector<unsigned char> m_scattered = Pattern(kLong, 2);
};

TEST_F(SqlReadAheadTest, ConnectionsOpenThroughTheLayer) {
    sqlite3_vfs* vfs = nullptr;
    ASSERT_EQ(sqlite3_file_control(m_db.Handle(), "main", SQLITE_FCNTL_VFS_POINTER, &vfs), SQLITE_OK);
    ASSERT_NE(zvr::sql::ReadAheadVfs(), nullptr);
    EXPECT_STREQ(vfs->zName, zvr::sql::ReadAheadVfs());
}

TEST_F(SqlReadAheadTest, ValuesReadBackWholeAndInPartsWhereverTheirPagesLie) {
    StoreInOrderAndScattered();
    for (const auto& [id, bytes] : {std::pair{1, &m_inOrder}, std::pair{2, &m_scattered}}) {
        EXPECT_TRUE(ReadBack(m_db, id, 0, kLong) == *bytes) << id;
        // Parts that start and end inside a page, the last one reaching the value's end.
        for (const int64_t offset : {int64_t{1}, int64_t{1021}, int64_t{kLong - (1 << 20) - 5}}) {
            const int64_t size = std::min<int64_t>((1 << 20) + 5, kLong - offset);
            const std::vector<unsigned char> part = ReadBack(m_db, id, offset, size);
            EXPECT_EQ(std::memcmp(part.data(), bytes->data() + offset, part.size()), 0)
                << id << " at " << offset;
        }
    }
}

// A long value read in pieces tells each piece as soon as it is in place, in order, up to the
// whole, wherever its pages lie. One rewritten part-way through is refused, and nothing read after
// the change is told.
TEST_F(SqlReadAheadTest, ValuesReadInPiecesTellEachPieceInPlace) {
    StoreInOrderAndScattered();
    for (const auto& [id, bytes] : {std::pair{1, &m_inOrder}, std::pair{2, &m_scattered}}) {
        std::vector<unsigned char> read(kLong);
        int64_t told = 0;
        bool inPlace = true;
        EXPECT_TRUE(SqlBlob("curve", "y", id, &m_db).Read(read.data(), kLong, 0, [&](int64_t filled) {
            EXPECT_GT(filled, told);
            inPlace = inPlace && std::memcmp(read.data() + told, bytes->data() + told,
                                             static_cast<size_t>(filled - told)) == 0;
            told = filled;
        }));
        EXPECT_TRUE(inPlace) << id;
        EXPECT_EQ(told, kLong) << id;
    }
    std::vector<unsigned char> read(kLong);
    int pieces = 0;
    EXPECT_FALSE(SqlBlob("curve", "y", 1, &m_db).Read(read.data(), kLong, 0, [&](int64_t filled) {
        if (++pieces == 1)
            Store(m_db, 1, Pattern(kLong, 8));
        EXPECT_LT(filled, kLong);
    }));
    EXPECT_EQ(pieces, 1);
}

// A value many times longer than the steps held at once: the helpers read its steps side by side
// and finish them in any order, and each read hands back every byte in its place.
TEST_F(SqlReadAheadTest, LongValuesReadAgainAndAgainComeBackWhole) {
    constexpr int kVeryLong = 12 * 1024 * 1024 + 13;
    const std::vector<unsigned char> bytes = Pattern(kVeryLong, 9);
    Store(m_db, 1, bytes);
    for (int round = 0; round < 8; ++round)
        ASSERT_TRUE(ReadBack(m_db, 1, 0, kVeryLong) == bytes) << "round " << round;
}

// Pages of 64 KB, twice a run's first step: no step holds one, none is lent, and every page is
// read whole from the file.
TEST_F(SqlReadAheadTest, PagesLongerThanAStepReadBackWhole) {
    const std::string path = m_path + "-64k";
    std::remove(path.c_str());
    {
        SqlConnection db;
        ASSERT_EQ(db.Open(path.c_str(), ":memory:"), 0);
        Exec(db, "PRAGMA page_size = 65536; PRAGMA synchronous = OFF; "
                 "CREATE TABLE curve (id INTEGER PRIMARY KEY, y BLOB);");
        Store(db, 1, m_inOrder);
        EXPECT_TRUE(ReadBack(db, 1, 0, kLong) == m_inOrder);
        const std::vector<unsigned char> part = ReadBack(db, 1, 70001, (1 << 20) + 3);
        EXPECT_EQ(std::memcmp(part.data(), m_inOrder.data() + 70001, part.size()), 0);
    }
    std::remove(path.c_str());
}

// Nothing read ahead outlives the read: what another connection wrote in between is read,
// also where the last read had read ahead past its own value into the next one.
TEST_F(SqlReadAheadTest, ValuesRewrittenByAnotherConnectionReadAnew) {
    Store(m_db, 1, Pattern(kLong, 3));
    Store(m_db, 2, Pattern(kLong, 4));
    ASSERT_TRUE(ReadBack(m_db, 1, 0, kLong) == Pattern(kLong, 3));
    {
        // Written in place, over the very pages that were read.
        SqlConnection other;
        ASSERT_EQ(other.Open(m_path.c_str(), ":memory:"), 0);
        for (const int id : {1, 2}) {
            sqlite3_blob* blob = nullptr;
            ASSERT_EQ(sqlite3_blob_open(other.Handle(), "main", "curve", "y", id, 1, &blob), SQLITE_OK);
            EXPECT_EQ(sqlite3_blob_write(blob, Pattern(kLong, 5 + id).data(), kLong, 0), SQLITE_OK);
            sqlite3_blob_close(blob);
        }
    }
    EXPECT_TRUE(ReadBack(m_db, 2, 0, kLong) == Pattern(kLong, 7));
    EXPECT_TRUE(ReadBack(m_db, 1, 0, kLong) == Pattern(kLong, 6));
}

} // namespace
