#include "platform/framework/curves/Itr2DBunching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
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
    std::vector<double> y(24);
    for (int i = 0; i < 24; ++i)
        y[static_cast<size_t>(i)] = source.YAt(i);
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

// A curve over stored floats answers every read exactly as the same values widened to
// doubles: values, y between points, extremes (whole and over a range), sub-ranges and the
// reduction, NaN and infinities included.
TEST(Itr2DBunchingTest, FloatSamplesReadExactlyAsTheirDoubles) {
    constexpr int n = 100003;
    zvr::win32::LargeVector<float> floats(n);
    uint32_t state = 7;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        floats[static_cast<size_t>(i)] = static_cast<float>(state >> 8) * 1e-5f - 40.0f;
    }
    floats[10] = std::nanf("");
    floats[5000] = FLT_MAX;
    floats[5001] = -FLT_MAX;
    floats[70000] = std::numeric_limits<float>::denorm_min();
    floats[n - 1] = -std::numeric_limits<float>::infinity();
    const std::vector<double> doubles(floats.begin(), floats.end());
    const Itr2D wide(new Data1DLinear(2.0, 0.25, n), doubles);
    const Itr2D narrow(new Data1DLinear(2.0, 0.25, n), Data1DBuffer::OfFloats(floats));

    auto same = [](const Itr2D& a, const Itr2D& b) {
        ASSERT_EQ(a.Count(), b.Count());
        ASSERT_EQ(a.Failed(), b.Failed());
        for (int i = 0; i < a.Count(); ++i) {
            ASSERT_EQ(a.XAt(i), b.XAt(i)) << i;
            ASSERT_EQ(std::isnan(a.YAt(i)), std::isnan(b.YAt(i))) << i;
            if (!std::isnan(a.YAt(i))) {
                ASSERT_EQ(a.YAt(i), b.YAt(i)) << i;
            }
        }
    };
    auto sameExtremes = [](const Itr2D::MinMaxInfo& a, const Itr2D::MinMaxInfo& b) {
        EXPECT_EQ(a.minY, b.minY);
        EXPECT_EQ(a.minIndex, b.minIndex);
        EXPECT_EQ(a.minX, b.minX);
        EXPECT_EQ(a.maxY, b.maxY);
        EXPECT_EQ(a.maxIndex, b.maxIndex);
        EXPECT_EQ(a.maxX, b.maxX);
    };

    same(wide, narrow);
    sameExtremes(Extremes(wide), Extremes(narrow));
    const double ranges[][2] = {{2.0, 2.0 + 0.25 * (n - 1)}, {100.1, 2000.7}, {1250.0, 1251.0}, {-5.0, 3.0}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r[0]);
        Itr2D::MinMaxInfo a = Itr2D::SeededInfo(), b = Itr2D::SeededInfo();
        wide.GetMinMaxInfo(&a, r[0], r[1]);
        narrow.GetMinMaxInfo(&b, r[0], r[1]);
        sameExtremes(a, b);
        same(Itr2D(&wide, r[0], r[1]), Itr2D(&narrow, r[0], r[1]));
        for (int points : {1, 3, 2000, 1 << 20})
            same(Itr2DBunching(&wide, r[0], r[1], points), Itr2DBunching(&narrow, r[0], r[1], points));
    }
    for (double x : {-1.0, 2.0, 2.1, 1000.13, 1252.5, 1e9})
        EXPECT_EQ(wide.Y(x), narrow.Y(x)) << x;
    // A copy shares the stored floats.
    same(Itr2D(narrow), narrow);
}
