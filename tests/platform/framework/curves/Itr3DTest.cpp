/*
 * Checks grids of values over two evenly spaced axes: single values, row reads, extremes, cut-out
 * parts and binning. Grid() builds a small grid whose values can be worked out by hand, so its
 * expectations are literal numbers. The extremes search and the spaced row reads are also compared
 * with plain loops over Y(), across many shapes and start positions. GetMinMaxInfo and
 * WalkExtremes both improve on a record passed in, so the caller has to seed it before either
 * runs.
 */
#include "platform/framework/curves/Itr3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// 6 times (0..5) by 4 wavelengths (200, 210, 220, 230); value = 10 * t + w / 10, with one
// spike of 999 at t = 3, w = 220.
Itr3D Grid() {
    std::vector<double> values;
    // Time is the outer loop because a row holds all wavelengths of one time: t = 2, w = 3 lands
    // at index 2 * 4 + 3 = 11 with value 20 + 23 = 43.
    for (int t = 0; t < 6; ++t)
        for (int w = 0; w < 4; ++w)
            values.push_back(t == 3 && w == 2 ? 999.0 : 10.0 * t + (200 + 10 * w) / 10.0);
    return Itr3D(new Data1DLinear(0.0, 1.0, 6), new Data1DLinear(200.0, 10.0, 4), std::move(values));
}

TEST(Itr3DTest, ValuesChunksAndExtremes) {
    const Itr3D grid = Grid();
    ASSERT_EQ(grid.XCount(), 6);
    ASSERT_EQ(grid.ZCount(), 4);
    EXPECT_EQ(grid.Y(1, 1), 31.0);
    EXPECT_EQ(grid.Y(6, 0), 0.0); // outside
    // Filled with -1 so that a slot set to 0 can be told from one left untouched.
    double chunk[4] = {-1, -1, -1, -1};
    grid.ReadChunkOfZ(chunk, 2, 2, 4); // two values inside, two beyond the row
    EXPECT_EQ(chunk[0], 42.0);
    EXPECT_EQ(chunk[1], 43.0);
    EXPECT_EQ(chunk[2], 0.0);

    Itr3D::MinMaxInfo info = Itr3D::SeededInfo();
    grid.GetMinMaxInfo(&info);
    EXPECT_EQ(info.maxY, 999.0);
    EXPECT_EQ(info.maxX, 3.0);
    EXPECT_EQ(info.maxZ, 220.0);
    EXPECT_EQ(info.minY, 20.0);
    EXPECT_EQ(info.minZ, 200.0);

    // Both bounds are inclusive and need not fall on a grid point: times 2 and 3 stay, and 215 to
    // 240 keeps wavelengths 220 and 230. Indexes in the part restart at 0, so the spike at (3, 2)
    // is found at (1, 0).
    const Itr3D part(&grid, 2.0, 3.0, 215.0, 240.0);
    ASSERT_EQ(part.XCount(), 2);
    ASSERT_EQ(part.ZCount(), 2);
    EXPECT_EQ(part.Y(1, 0), 999.0);
    EXPECT_EQ(part.ZAt(1), 230.0);
    const Itr3D copy(part);
    EXPECT_EQ(copy.Y(0, 1), 43.0);

    EXPECT_TRUE(Itr3D().IsEmpty());
    EXPECT_TRUE(
        Itr3D(new Data1DLinear(0, 1, 2), new Data1DLinear(0, 1, 2), {1.0}).IsEmpty()); // sizes disagree
}

// The extremes record of a plain walk through the values in order, improving on `info`.
void WalkExtremes(const Itr3D& grid, Itr3D::MinMaxInfo& info) {
    // Strict comparisons in row order keep the first of equal values. A NaN compares false both
    // ways and is never taken, and -0.0 does not replace 0.0, so the sign of the first zero stays.
    for (int i = 0; i < grid.XCount(); ++i)
        for (int j = 0; j < grid.ZCount(); ++j) {
            const double v = grid.Y(i, j);
            if (v < info.minY)
                info.minY = v, info.minIndex = i, info.minX = grid.XAt(i), info.minZ = grid.ZAt(j);
            if (v > info.maxY)
                info.maxY = v, info.maxIndex = i, info.maxX = grid.XAt(i), info.maxZ = grid.ZAt(j);
        }
}

void ExpectSameRecord(const Itr3D::MinMaxInfo& a, const Itr3D::MinMaxInfo& b, const std::string& what) {
    EXPECT_EQ(a.minY, b.minY) << what;
    // 0.0 == -0.0 holds, so the comparison above cannot see which zero was recorded; the sign bit
    // can.
    EXPECT_EQ(std::signbit(a.minY), std::signbit(b.minY)) << what;
    EXPECT_EQ(a.minIndex, b.minIndex) << what;
    EXPECT_EQ(a.minZ, b.minZ) << what;
    EXPECT_EQ(a.maxY, b.maxY) << what;
    EXPECT_EQ(std::signbit(a.maxY), std::signbit(b.maxY)) << what;
    EXPECT_EQ(a.maxIndex, b.maxIndex) << what;
    EXPECT_EQ(a.maxZ, b.maxZ) << what;
}

TEST(Itr3DTest, ExtremesAreTheFirstPlacesOfTheLeastAndGreatestValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rows shorter than, equal to and longer than the values compared side by side; ties
    // within and between rows, signed zeros, NaN and infinities.
    auto value = [&](int pattern, int i, int j, int nz) {
        switch (pattern) {
        // Values run from -5 to 5 and repeat: (0, 0) gives -5, and so does (1, 2), since 7 + 26 =
        // 33 leaves no remainder by 11.
        case 0: return static_cast<double>((i * 7 + j * 13) % 11) - 5.0; // ties everywhere
        case 1: return j % 3 == 0 ? nan : std::sin(i * 1.7 + j * 0.3);
        // The first value is -0.0, so both extremes must carry its sign, although 0.0 follows it.
        case 2: return (i + j) % 2 ? 0.0 : -0.0;
        case 3: return j == nz - 1 && i == 1 ? -inf : (j == 0 && i == 2 ? inf : static_cast<double>(j));
        default: return nan;
        }
    };
    // The last grid is large enough for its rows to be shared out between threads.
    const std::pair<int, int> sizes[] = {{4, 1}, {4, 7}, {4, 8}, {4, 9}, {4, 17}, {4, 24}, {2600, 400}};
    for (int pattern = 0; pattern < 5; ++pattern)
        for (const auto& [nx, nz] : sizes) {
            std::vector<double> values;
            for (int i = 0; i < nx; ++i)
                for (int j = 0; j < nz; ++j)
                    values.push_back(value(pattern, i, j, nz));
            const Itr3D doubles(new Data1DLinear(0, 1, nx), new Data1DLinear(0, 1, nz), values);
            // Stored as floats, the values may be rounded. The expected record is walked from this
            // same grid, so both sides see the same rounding.
            const Itr3D floats(
                new Data1DLinear(0, 1, nx), new Data1DLinear(0, 1, nz),
                Data1DBuffer::OfFloats(zvr::win32::LargeVector<float>(values.begin(), values.end())));
            // a part whose rows lie apart in the stored values
            const Itr3D part(&doubles, 1.0, 3.0, 1.0, nz - 1.0);
            for (const Itr3D* grid : {&doubles, &floats, &part}) {
                const std::string what = "pattern " + std::to_string(pattern) + ", " +
                                         std::to_string(grid->XCount()) + "x" +
                                         std::to_string(grid->ZCount());
                Itr3D::MinMaxInfo walked = Itr3D::SeededInfo(), fast = Itr3D::SeededInfo();
                WalkExtremes(*grid, walked);
                grid->GetMinMaxInfo(&fast);
                ExpectSameRecord(fast, walked, what);
                // a record improved on from an earlier data set's
                Itr3D::MinMaxInfo before = Itr3D::SeededInfo();
                // Only values below -1 or above 1 may replace this record. The zeros of pattern 2
                // beat neither limit, so the seeded places must survive.
                before.minY = -1.0, before.maxY = 1.0;
                walked = fast = before;
                WalkExtremes(*grid, walked);
                grid->GetMinMaxInfo(&fast);
                ExpectSameRecord(fast, walked, what + " after an earlier record");
            }
        }
}

TEST(Itr3DTest, SpacedValuesOfARowAsFloats) {
    const Itr3D grid = Grid();
    float out[4] = {-1, -1, -1, -1};
    grid.ReadSpacedZ(out, 3, 0, 2, 2); // w 200 and 220
    EXPECT_EQ(out[0], 50.0f);
    EXPECT_EQ(out[1], 999.0f);
    // Positions are -1, 1, 3 and 5; the two outside the row of four give 0 and still take up their
    // slots in the output.
    grid.ReadSpacedZ(out, 1, -1, 2, 4); // before the row, 210, 230, beyond it
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{0.0f, 31.0f, 33.0f, 0.0f}));
    grid.ReadSpacedZ(out, 6, 0, 1, 4); // no such row
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>(4, 0.0f)));
}

TEST(Itr3DTest, SpacedValuesMatchTheRowValueByValue) {
    const Itr3D grid = Grid();
    const int nz = grid.ZCount();
    // Starts from -7 to 6 cover reads that lie wholly before the row, enter it, leave it, or begin
    // past its end. From -7 in steps of 5, the third value, at position 3, is the first inside.
    for (int first = -7; first <= nz + 2; ++first) {
        for (int step : {1, 2, 3, 5}) {
            for (int count : {1, 2, 4, 9}) {
                std::vector<float> out(static_cast<size_t>(count), -1.0f);
                grid.ReadSpacedZ(out.data(), 2, first, step, count);
                for (int k = 0; k < count; ++k) {
                    const int z = first + k * step;
                    const float expected = z >= 0 && z < nz ? static_cast<float>(grid.Y(2, z)) : 0.0f;
                    ASSERT_EQ(out[static_cast<size_t>(k)], expected)
                        << "first " << first << " step " << step << " count " << count << " k " << k;
                }
            }
        }
    }
}

TEST(Itr3DTest, BinningKeepsMaximaOrAverages) {
    const Itr3D grid = Grid();
    // Six times fall into three bins of two and four wavelengths into two bins of two. A bin's
    // coordinate is the middle of its points: times 2 and 3 give 2.5, wavelengths 200 and 210 give
    // 205.
    const Itr3DBunching maxima(&grid, 0.0, 5.0, 3, 200.0, 230.0, 2, true);
    ASSERT_EQ(maxima.XCount(), 3);
    ASSERT_EQ(maxima.ZCount(), 2);
    EXPECT_EQ(maxima.Y(1, 1), 999.0); // times 2-3, wavelengths 220-230
    EXPECT_EQ(maxima.XAt(1), 2.5);
    EXPECT_EQ(maxima.ZAt(0), 205.0);

    const Itr3DBunching means(&grid, 0.0, 5.0, 3, 200.0, 230.0, 2, false);
    EXPECT_DOUBLE_EQ(means.Y(0, 0), (20.0 + 21.0 + 30.0 + 31.0) / 4);

    // Asking for more bins than there are points keeps one bin per point, so indexes match those
    // of the source.
    const Itr3DBunching wide(&grid, 0.0, 5.0, 100, 200.0, 230.0, 100, true); // no reduction
    EXPECT_EQ(wide.XCount(), 6);
    EXPECT_EQ(wide.Y(3, 2), 999.0);
    EXPECT_TRUE(Itr3DBunching(nullptr, 0, 1, 2, 0, 1, 2, true).IsEmpty());
    // Times 10 to 20 miss the grid, which ends at 5; an overlap in wavelength alone is not enough.
    EXPECT_TRUE(Itr3DBunching(&grid, 10, 20, 2, 0, 1000, 2, true).IsEmpty());
}

} // namespace
