#include "platform/datamodel/signals/BlobValues.h"

#include "platform/framework/database/SqlBlob.h"
#include "platform/framework/database/SqlCursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void Ignore(const float*, size_t, size_t) {}

// Stores `bytes` as value 1 of the table curve.
void Store(SqlConnection& db, const std::vector<BYTE>& bytes) {
    SqlCursor insert(&db);
    int id = 1;
    insert.Statement("insert into curve values (:id, :y)");
    insert.Invar(":id", &id);
    insert.Invar(":y", &bytes);
    ASSERT_EQ(insert.Execute(), 0);
    ASSERT_EQ(db.Commit(), 0);
}

// A stored channel of a few megabytes reads back bit for bit (a NaN and a negative zero
// included); a count the BLOB's length does not fit is refused and reads nothing.
TEST(BlobValuesTest, ALongChannelReadsBackExactAndAWrongCountIsRefused) {
    const std::string path = ::testing::TempDir() + "blobvalues-" + std::to_string(getpid()) + ".db";
    std::remove(path.c_str());
    {
        SqlConnection db;
        ASSERT_EQ(db.Open(path.c_str(), ":memory:"), 0);
        constexpr int n = 2 * 262144 + 1001;
        std::vector<BYTE> bytes(static_cast<size_t>(n) * 4);
        for (int i = 0; i < n; ++i) {
            const uint32_t bits = static_cast<uint32_t>(i) * 2654435761u;
            for (int b = 0; b < 4; ++b)
                bytes[static_cast<size_t>(i) * 4 + static_cast<size_t>(b)] =
                    static_cast<BYTE>(bits >> (8 * b));
        }
        const uint32_t nan = 0x7FC00001u, negativeZero = 0x80000000u;
        std::memcpy(&bytes[4 * 262144], &nan, 4);
        std::memcpy(&bytes[4 * (n - 1)], &negativeZero, 4);
        ASSERT_EQ(db.ExecuteScript("create table curve (id integer primary key, y blob);"), 0);
        Store(db, bytes);

        // Followed while read: every value once, in order, already in place when followed.
        zvr::win32::LargeVector<float> values;
        size_t followed = 0;
        bool inPlace = true;
        ASSERT_TRUE(zvr::blob::Floats(
            SqlBlob("curve", "y", 1, &db), values, n, [&](const float* y, size_t begin, size_t end) {
                inPlace = inPlace && begin == followed &&
                          std::memcmp(y + begin, &bytes[4 * begin], 4 * (end - begin)) == 0;
                followed = end;
            }));
        ASSERT_EQ(values.size(), static_cast<size_t>(n));
        EXPECT_EQ(std::memcmp(values.data(), bytes.data(), bytes.size()), 0);
        EXPECT_TRUE(inPlace);
        EXPECT_EQ(followed, static_cast<size_t>(n));

        for (const long wrong : {long{n} - 1, long{n} + 1, -1L}) {
            zvr::win32::LargeVector<float> none;
            EXPECT_FALSE(zvr::blob::Floats(SqlBlob("curve", "y", 1, &db), none, wrong, Ignore)) << wrong;
            EXPECT_TRUE(none.empty()) << wrong;
        }
    }
    std::remove(path.c_str());
}

// A channel whose pages break off in the middle: the read fails part-way, keeps nothing, and only
// what was read before the break was followed.
TEST(BlobValuesTest, AReadThatFailsPartWayKeepsNothing) {
    const std::string path = ::testing::TempDir() + "blobbreak-" + std::to_string(getpid()) + ".db";
    std::remove(path.c_str());
    constexpr int n = 3 * 262144;
    constexpr long kPage = 4096;
    {
        SqlConnection db;
        ASSERT_EQ(db.Open(path.c_str(), ":memory:"), 0);
        ASSERT_EQ(
            db.ExecuteScript("pragma page_size = 4096; create table curve (id integer primary key, y blob);"),
            0);
        const std::vector<BYTE> bytes(static_cast<size_t>(n) * 4, 7);
        Store(db, bytes);
    }
    {
        // The value's overflow pages follow one another from page 3, each starting with the number
        // of the next: the one holding the middle of the value is made the last.
        FILE* file = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        const long page = 3 + n * 4 / 2 / kPage;
        BYTE next[4] = {};
        ASSERT_EQ(std::fseek(file, (page - 1) * kPage, SEEK_SET), 0);
        ASSERT_EQ(std::fread(next, 1, 4, file), 4u);
        EXPECT_EQ((next[0] << 24 | next[1] << 16 | next[2] << 8 | next[3]), page + 1);
        const BYTE last[4] = {};
        ASSERT_EQ(std::fseek(file, (page - 1) * kPage, SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(last, 1, 4, file), 4u);
        std::fclose(file);
    }
    {
        SqlConnection db;
        ASSERT_EQ(db.Open(path.c_str(), ":memory:"), 0);
        zvr::win32::LargeVector<float> values;
        size_t followed = 0;
        EXPECT_FALSE(zvr::blob::Floats(SqlBlob("curve", "y", 1, &db), values, n,
                                       [&](const float*, size_t, size_t end) { followed = end; }));
        EXPECT_TRUE(values.empty());
        EXPECT_GT(followed, 0u);
        EXPECT_LT(followed, static_cast<size_t>(n) / 2);
    }
    std::remove(path.c_str());
}

} // namespace
