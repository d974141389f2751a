/*
 * Checks the column statistics of a report and the searching and copying of its record lists. The
 * statistics tests build raw 16-byte rows, and two field definitions shared by the tests tell
 * RgMath at which offset to read a value. Missing values must neither count nor add to a result,
 * and a statistic that cannot be formed is itself missing. The record tests need no rows and work
 * on small lists built in place.
 */
#include "report/engine/RgMath.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDef.h"
#include "platform/framework/types/Missing.h"
#include "report/engine/RptRecords.h"
#include "tests/graphics/support/AutoRange.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using zvr::test::M;
// The smallest 32-bit int, written as a subtraction because 2147483648 alone does not fit an int.
constexpr int MissingInt = -2147483647 - 1;

// Rows of one double at offset 0 and one int at offset 8.
struct Rows {
    // One row for each double; where ints is shorter, the int is 0. The last 4 of the 16 bytes are
    // not used.
    explicit Rows(const std::vector<double>& values, const std::vector<int>& ints = {}) {
        for (size_t i = 0; i < values.size(); ++i) {
            void* row = RowArray::NewRow(16);
            std::memcpy(row, &values[i], 8);
            const int v = i < ints.size() ? ints[i] : 0;
            std::memcpy(static_cast<char*>(row) + 8, &v, 4);
            rows.Add(row);
        }
    }
    RowArray rows;
};

// The last argument is the offset within a row and must match the layout that Rows writes: 0 for
// the double, 8 for the int.
FieldDef number(1, FieldDef::Double, 0, "t", "v", "", 0);
FieldDef integer(2, FieldDef::Long, 0, "t", "n", "", 8);

} // namespace

TEST(RgMath, StatisticsLeaveMissingValuesOut) {
    // The deviation divides by count minus one: 2 and 4 have squared deviations adding up to 2, so
    // it is the root of 2 / 1, and the RSD is 100 * 1.414 / 3 = 47.14. A single value therefore
    // has no deviation.
    struct Case {
        std::vector<double> values;
        int count;
        double sum, mean, stdDev, rsd;
    } cases[] = {
        {{2, 4}, 2, 6, 3, 1.4142135623730951, 47.140452079103168},
        {{2, 4, 6}, 3, 12, 4, 2, 50},
        {{9, 10, 11}, 3, 30, 10, 1, 10},
        {{2, M}, 1, 2, 2, M, M}, // the mean of 2 and a missing value is 2
        {{M, M}, 0, M, M, M, M}, // an all-missing column has no mean
        {{2, M, 4, M, 6}, 3, 12, 4, 2, 50},
        {{-1, 1}, 2, 0, 0, 1.4142135623730951, M}, // a mean of 0 has no RSD
        {{}, 0, M, M, M, M},
    };
    for (const Case& c : cases) {
        Rows r(c.values);
        const int n = static_cast<int>(c.values.size());
        EXPECT_EQ(RgMath::CalcCount(&number, &r.rows, n), c.count);
        EXPECT_DOUBLE_EQ(RgMath::CalcSum(&number, &r.rows, n), c.sum);
        EXPECT_DOUBLE_EQ(RgMath::CalcMean(&number, &r.rows, n), c.mean);
        EXPECT_DOUBLE_EQ(RgMath::CalcStdDev(&number, &r.rows, n), c.stdDev);
        EXPECT_DOUBLE_EQ(RgMath::CalcPctRSD(&number, &r.rows, n), c.rsd);
    }
}

TEST(RgMath, IntegerColumnsSkipTheIntegerMissingValue) {
    // The sum 12 is divided by the two values present, not by three rows.
    Rows r({0, 0, 0}, {4, MissingInt, 8});
    EXPECT_EQ(RgMath::CalcCount(&integer, &r.rows, 3), 2);
    EXPECT_DOUBLE_EQ(RgMath::CalcMean(&integer, &r.rows, 3), 6.0);
    EXPECT_DOUBLE_EQ(RgMath::CalcSum(&integer, &r.rows, 3), 12.0);
}

TEST(RgMath, OnlyTheFirstNRowsCount) {
    Rows r({2, 4, 100});
    EXPECT_DOUBLE_EQ(RgMath::CalcMean(&number, &r.rows, 2), 3.0);
    EXPECT_EQ(RgMath::CalcCount(&number, &r.rows, 0), 0);
    // A count beyond the end stops at the rows there are.
    EXPECT_EQ(RgMath::CalcCount(&number, &r.rows, 10), 3);
}

TEST(RptRecords, FindsAndCopies) {
    PeakIds peaks;
    peaks.Add(new PeakId(7, 1, "caffeine"));
    peaks.Add(new PeakId(7, 2, "theobromine"));
    // Starts at a value no search here returns, so the checks show that Find wrote it.
    int index = 5;
    unsigned id = 7;
    EXPECT_EQ(peaks.Find(id, 2, &index), 1);
    EXPECT_EQ(index, 1);
    // The name is at index 0, but with 2 as the third argument the search does not reach it; index
    // becomes -1.
    EXPECT_EQ(peaks.Find(CString("caffeine"), &index, 2), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(peaks.Find(CString("Caffeine"), &index), 0);

    // A default list copies the records, so renaming one leaves peaks alone; a list built with 0
    // takes over the pointers only.
    PeakIds owning;
    owning = peaks;
    owning[0]->m_name = "changed";
    EXPECT_EQ(peaks[0]->m_name, "caffeine");
    PeakIds borrowing(0);
    borrowing = peaks;
    EXPECT_EQ(borrowing[1], peaks[1]);

    UsedIds used;
    unsigned a = 1, b = 2;
    EXPECT_FALSE(used.Find(a, b));
    used.Add(new UsedId(1, 2));
    EXPECT_TRUE(used.Find(a, b));

    SumRows sums;
    sums.Add(new SumRow(SumMean));
    sums.Add(new SumRow(SumStdDev));
    EXPECT_EQ(sums.FindByType(SumStdDev, &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(sums.FindByType(SumMin, &index), 0);
}
