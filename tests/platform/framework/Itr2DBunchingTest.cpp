#include "platform/framework/Itr2DBunching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// A flat curve of n points at x = i with the given (index, y) changes.
Itr2D Flat(int n, std::initializer_list<std::pair<int, double>> changes) {
    std::vector<double> y(static_cast<size_t>(n), 1.0);
    for (auto [i, v] : changes)
        y[static_cast<size_t>(i)] = v;
    return Itr2D(new Data1DLinear(0.0, 1.0, n), std::move(y));
}

Itr2D::MinMaxInfo Extremes(const Itr2D& curve) {
    Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
    curve.GetMinMaxInfo(&info);
    return info;
}

TEST(Itr2DBunchingTest, ASingleSpikeSurvivesAHeavyReduction) {
    const Itr2D source = Flat(1000003, {{500001, 1e6}, {777777, -3.0}});
    const Itr2DBunching bunched(&source, 0.0, 1e7, 2000);
    EXPECT_LE(bunched.Count(), 2000);
    EXPECT_GE(bunched.Count(), 1000);
    const Itr2D::MinMaxInfo info = Extremes(bunched);
    EXPECT_EQ(info.maxY, 1e6);
    EXPECT_EQ(info.maxX, 500001.0);
    EXPECT_EQ(info.minY, -3.0);
    EXPECT_EQ(info.minX, 777777.0);
    // The reduced curve keeps the ends of the source.
    EXPECT_EQ(bunched.XAt(0), 0.0);
    EXPECT_EQ(bunched.XAt(bunched.Count() - 1), 1000002.0);
}

TEST(Itr2DBunchingTest, ExtremesOfABinKeepTheirOrderAndXAscends) {
    // Two bins of 8 points (points = 8): in the first the maximum comes before the minimum,
    // in the second the minimum comes first.
    const Itr2D source = Flat(16, {{2, 9.0}, {5, -9.0}, {10, -7.0}, {13, 7.0}});
    const Itr2DBunching bunched(&source, 0.0, 15.0, 8);
    std::vector<double> xs, ys;
    for (int i = 0; i < bunched.Count(); ++i) {
        xs.push_back(bunched.XAt(i));
        ys.push_back(bunched.YAt(i));
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 2, 5, 7, 8, 10, 13, 15}));
    EXPECT_EQ(ys, (std::vector<double>{1, 9, -9, 1, 1, -7, 7, 1}));
}

TEST(Itr2DBunchingTest, ANarrowPeakInsideTheVisibleRangeOnly) {
    // The peak at x = 6000.5 is three points wide; the range starts half way.
    const Itr2D source = Flat(10000, {{6000, 50.0}, {6001, 80.0}, {6002, 50.0}, {100, 500.0}});
    const Itr2DBunching bunched(&source, 5000.0, 9999.0, 40);
    EXPECT_LE(bunched.Count(), 40);
    const Itr2D::MinMaxInfo info = Extremes(bunched);
    EXPECT_EQ(info.maxY, 80.0); // the spike at x = 100 lies outside the range
    EXPECT_EQ(info.maxX, 6001.0);
    EXPECT_EQ(bunched.XAt(0), 5000.0);
}

TEST(Itr2DBunchingTest, FewPointsAreSharedAndTheLineReachesTheRangeEdges) {
    const Itr2D source({0.0, 1.0, 2.0, 3.0, 4.0}, {0.0, 1.0, 2.0, 3.0, 4.0});
    const Itr2DBunching bunched(&source, 1.5, 2.5, 2000);
    // The points inside [1.5, 2.5] and the neighbour on each side.
    ASSERT_EQ(bunched.Count(), 3);
    EXPECT_EQ(bunched.XAt(0), 1.0);
    EXPECT_EQ(bunched.XAt(2), 3.0);
    EXPECT_DOUBLE_EQ(bunched.Y(2.25), 2.25);
}

TEST(Itr2DBunchingTest, EmptyRangesAndSources) {
    const Itr2D source({0.0, 1.0, 2.0}, {0.0, 1.0, 2.0});
    EXPECT_EQ(Itr2DBunching(&source, 5.0, 9.0, 2000).Count(), 0);
    EXPECT_EQ(Itr2DBunching(&source, -9.0, -5.0, 2000).Count(), 0);
    EXPECT_EQ(Itr2DBunching(&source, 0.0, 2.0, 0).Count(), 0);
    const Itr2D empty;
    EXPECT_EQ(Itr2DBunching(&empty, 0.0, 1.0, 2000).Count(), 0);
    const Itr2DBunching none(nullptr, 0.0, 1.0, 2000);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_NE(none.Failed(), 0);
}

TEST(Itr2DBunchingTest, NotANumberHidesNoExtreme) {
    const double nan = std::nan("");
    // Bins of 8: the first starts with NaN, the second holds nothing else.
    Itr2D source = Flat(24, {{0, nan}, {3, 40.0}, {5, -40.0}});
    std::vector<double> y(source.YData().Data(), source.YData().Data() + 24);
    std::fill(y.begin() + 8, y.begin() + 16, nan);
    source = Itr2D(new Data1DLinear(0.0, 1.0, 24), y);
    const Itr2DBunching bunched(&source, 0.0, 23.0, 12);
    const Itr2D::MinMaxInfo info = Extremes(bunched);
    EXPECT_EQ(info.maxY, 40.0);
    EXPECT_EQ(info.maxX, 3.0);
    EXPECT_EQ(info.minY, -40.0);
    EXPECT_LE(bunched.Count(), 12);
}

TEST(Itr2DBunchingTest, FewerThanFourPointsAllowed) {
    const Itr2D source = Flat(100, {{10, -5.0}, {90, 5.0}});
    const Itr2DBunching two(&source, 0.0, 99.0, 2);
    ASSERT_EQ(two.Count(), 2);
    EXPECT_EQ(two.YAt(0), -5.0);
    EXPECT_EQ(two.YAt(1), 5.0);
    const Itr2DBunching one(&source, 0.0, 99.0, 1);
    ASSERT_EQ(one.Count(), 1);
    EXPECT_EQ(one.YAt(0), 5.0);
}

} // namespace
