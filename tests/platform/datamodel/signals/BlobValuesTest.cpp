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
        SqlCursor insert(&db);
        int id = 1;
        insert.Statement("insert into curve values (:id, :y)");
        insert.Invar(":id", &id);
        insert.Invar(":y", &bytes);
        ASSERT_EQ(insert.Execute(), 0);
        ASSERT_EQ(db.Commit(), 0);

        zvr::win32::LargeVector<float> values;
        ASSERT_TRUE(zvr::blob::Floats(SqlBlob("curve", "y", 1, &db), values, n));
        ASSERT_EQ(values.size(), static_cast<size_t>(n));
        EXPECT_EQ(std::memcmp(values.data(), bytes.data(), bytes.size()), 0);

        for (const long wrong : {long{n} - 1, long{n} + 1, -1L}) {
            zvr::win32::LargeVector<float> none;
            EXPECT_FALSE(zvr::blob::Floats(SqlBlob("curve", "y", 1, &db), none, wrong)) << wrong;
            EXPECT_TRUE(none.empty()) << wrong;
        }
    }
    std::remove(path.c_str());
}

} // namespace
