/*
 * Checks a surface of values over two axes, its sub-ranges and its reduction to fewer bins,
 * against a small grid whose values can be worked out by hand. Each test makes its own grid, so
 * they share no state and can run in any order.
 */
#include "platform/framework/Itr3D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 6 times (0..5) by 4 wavelengths (200, 210, 220, 230); value = 10 * t + w / 10, with one
// spike of 999 at t = 3, w = 220.
Itr3D Grid() {
    std::vector<double> values;
    // Time is the outer loop, so the values lie row by row, four to a time: the spike is element 3
    // * 4 + 2 = 14.
    for (int t = 0; t < 6; ++t)
        for (int w = 0; w < 4; ++w)
            values.push_back(t == 3 && w == 2 ? 999.0 : 10.0 * t + (200 + 10 * w) / 10.0);
    return Itr3D(new Data1DLinear(0.0, 1.0, 6), new Data1DLinear(200.0, 10.0, 4), std::move(values));
}

TEST(Itr3DTest, ValuesChunksAndExtremes) {
    const Itr3D grid = Grid();
    ASSERT_EQ(grid.XCount(), 6);
    ASSERT_EQ(grid.ZCount(), 4);
    // Y takes indexes, not axis values: t = 1 and w = 210 give 10 + 21.
    EXPECT_EQ(grid.Y(1, 1), 31.0);
    EXPECT_EQ(grid.Y(6, 0), 0.0); // outside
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

    // Times 2 and 3 and wavelengths 220 and 230 fall inside. Indexes start again from 0 in the
    // part, so (1, 0) is the spike at t = 3, w = 220.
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

TEST(Itr3DTest, BinningKeepsMaximaOrAverages) {
    const Itr3D grid = Grid();
    // Six times in three bins and four wavelengths in two make bins of 2 by 2. A bin sits at the
    // middle of its members: (2 + 3) / 2 = 2.5 and (200 + 210) / 2 = 205.
    const Itr3DBunching maxima(&grid, 0.0, 5.0, 3, 200.0, 230.0, 2, true);
    ASSERT_EQ(maxima.XCount(), 3);
    ASSERT_EQ(maxima.ZCount(), 2);
    EXPECT_EQ(maxima.Y(1, 1), 999.0); // times 2-3, wavelengths 220-230
    EXPECT_EQ(maxima.XAt(1), 2.5);
    EXPECT_EQ(maxima.ZAt(0), 205.0);

    const Itr3DBunching means(&grid, 0.0, 5.0, 3, 200.0, 230.0, 2, false);
    EXPECT_DOUBLE_EQ(means.Y(0, 0), (20.0 + 21.0 + 30.0 + 31.0) / 4);

    const Itr3DBunching wide(&grid, 0.0, 5.0, 100, 200.0, 230.0, 100, true); // no reduction
    EXPECT_EQ(wide.XCount(), 6);
    EXPECT_EQ(wide.Y(3, 2), 999.0);
    EXPECT_TRUE(Itr3DBunching(nullptr, 0, 1, 2, 0, 1, 2, true).IsEmpty());
    // The times 10 to 20 lie beyond the axis, so the result is empty although the wavelength range
    // covers the whole grid.
    EXPECT_TRUE(Itr3DBunching(&grid, 10, 20, 2, 0, 1000, 2, true).IsEmpty());
}

} // namespace
