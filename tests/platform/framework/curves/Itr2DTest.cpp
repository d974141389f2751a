#include "platform/framework/curves/Itr2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

namespace {

struct IndexCase {
    double value;
    int low, high, closest;
    double lowClip, highClip;
};

// Axis 1, 2, 4, 8 ascending.
TEST(Data1DTest, LookupsOnAnAscendingAxis) {
    Data1DBuffer axis({1.0, 2.0, 4.0, 8.0});
    const IndexCase cases[] = {
        {0.0, 0, 0, 0, 1.0, 1.0},  // before the axis
        {1.0, 0, 0, 0, 1.0, 1.0},  // on the first value
        {2.9, 1, 2, 1, 2.0, 4.0},  // between, nearer the lower
        {3.1, 1, 2, 2, 2.0, 4.0},  // between, nearer the upper
        {3.0, 1, 2, 1, 2.0, 4.0},  // half way: the lower wins
        {4.0, 2, 2, 2, 4.0, 4.0},  // on an inner value
        {8.0, 3, 3, 3, 8.0, 8.0},  // on the last value
        {99.0, 3, 3, 3, 8.0, 8.0}, // beyond the axis
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(axis.LowIndexOfValue(c.value), c.low);
        EXPECT_EQ(axis.HighIndexOfValue(c.value), c.high);
        EXPECT_EQ(axis.ClosestIndexOfValue(c.value), c.closest);
        EXPECT_EQ(axis.LowClipValue(c.value), c.lowClip);
        EXPECT_EQ(axis.HighClipValue(c.value), c.highClip);
    }
    EXPECT_TRUE(axis.ValidValue(1.0));
    EXPECT_TRUE(axis.ValidValue(8.0));
    EXPECT_FALSE(axis.ValidValue(8.0001));
}

// Axis 8, 4, 2, 1 descending: "low" and "high" are index directions.
TEST(Data1DTest, LookupsAtTheEdgesOfADescendingAxis) {
    Data1DBuffer axis({8.0, 4.0, 2.0, 1.0});
    const IndexCase cases[] = {
        {9.0, 0, 0, 0, 8.0, 8.0}, // before the axis
        {8.0, 0, 0, 0, 8.0, 8.0}, // on the first value
        {3.0, 1, 2, 1, 4.0, 2.0}, // half way: the lower index wins
        {1.2, 2, 3, 3, 2.0, 1.0}, // between, nearer the last
        {1.0, 3, 3, 3, 1.0, 1.0}, // on the last value
        {0.0, 3, 3, 3, 1.0, 1.0}, // beyond the axis
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(axis.LowIndexOfValue(c.value), c.low);
        EXPECT_EQ(axis.HighIndexOfValue(c.value), c.high);
        EXPECT_EQ(axis.ClosestIndexOfValue(c.value), c.closest);
        EXPECT_EQ(axis.LowClipValue(c.value), c.lowClip);
        EXPECT_EQ(axis.HighClipValue(c.value), c.highClip);
    }
}

TEST(Data1DTest, DescendingAndEvenlySpacedAxes) {
    Data1DBuffer down({8.0, 4.0, 2.0, 1.0});
    EXPECT_EQ(down.LowIndexOfValue(3.0), 1);  // 4.0: the last value not beyond 3 going down
    EXPECT_EQ(down.HighIndexOfValue(3.0), 2); // 2.0
    EXPECT_EQ(down.ClosestIndexOfValue(1.2), 3);

    Data1DLinear even(10.0, 0.5, 5); // 10 .. 12
    EXPECT_EQ(even.LowIndexOfValue(11.2), 2);
    EXPECT_EQ(even.HighIndexOfValue(11.2), 3);
    EXPECT_EQ(even.ClosestIndexOfValue(11.2), 2);
    std::unique_ptr<Data1D> part(even.Slice(3, 10));
    EXPECT_EQ(part->Count(), 2);
    EXPECT_EQ(part->First(), 11.5);
}

TEST(Data1DTest, EmptyAxisAndReadsOutsideIt) {
    Data1DBuffer empty;
    EXPECT_EQ(empty.LowIndexOfValue(1.0), 0);
    EXPECT_EQ(empty.HighIndexOfValue(1.0), 0);
    EXPECT_FALSE(empty.ValidValue(1.0));
    EXPECT_EQ(AxisRange::Read(&empty, 0), 0.0);
    EXPECT_EQ(AxisRange::Read(nullptr, 0), 0.0);
    Data1DBuffer axis({1.0, 2.0});
    EXPECT_EQ(AxisRange::Read(&axis, 1), 2.0);
    EXPECT_EQ(AxisRange::Read(&axis, 2), 0.0);
    EXPECT_EQ(AxisRange::Read(&axis, -1), 0.0);
}

Itr2D Triangle() {
    // x 0..4, a peak of 10 at x = 2, a dip of -1 at x = 4.
    return Itr2D({0.0, 1.0, 2.0, 3.0, 4.0}, {0.0, 5.0, 10.0, 5.0, -1.0});
}

TEST(Itr2DTest, InterpolatesBetweenPointsAndHoldsTheEnds) {
    const Itr2D curve = Triangle();
    EXPECT_DOUBLE_EQ(curve.Y(1.5), 7.5);
    EXPECT_DOUBLE_EQ(curve.Y(2.0), 10.0);
    EXPECT_DOUBLE_EQ(curve.Y(3.5), 2.0);
    EXPECT_DOUBLE_EQ(curve.Y(-3.0), 0.0);
    EXPECT_DOUBLE_EQ(curve.Y(9.0), -1.0);
    EXPECT_DOUBLE_EQ(Itr2D().Y(1.0), 0.0);

    const Itr2D down({4.0, 2.0, 0.0}, {40.0, 20.0, 0.0});
    EXPECT_DOUBLE_EQ(down.Y(3.0), 30.0);
    EXPECT_DOUBLE_EQ(down.Y(5.0), 40.0);
    EXPECT_DOUBLE_EQ(down.Y(-1.0), 0.0);
}

TEST(Itr2DTest, MinMaxOverAllAndOverARange) {
    const Itr2D curve = Triangle();
    Itr2D::MinMaxInfo all = Itr2D::SeededInfo();
    curve.GetMinMaxInfo(&all);
    EXPECT_EQ(all.maxY, 10.0);
    EXPECT_EQ(all.maxIndex, 2);
    EXPECT_EQ(all.maxX, 2.0);
    EXPECT_EQ(all.minY, -1.0);
    EXPECT_EQ(all.minX, 4.0);

    Itr2D::MinMaxInfo part = Itr2D::SeededInfo();
    curve.GetMinMaxInfo(&part, 2.5, 0.5); // points 1 to 2, range given backwards
    EXPECT_EQ(part.minY, 5.0);
    EXPECT_EQ(part.maxY, 10.0);
    EXPECT_EQ(part.minIndex, 1);

    Itr2D::MinMaxInfo none = Itr2D::SeededInfo();
    curve.GetMinMaxInfo(&none, 2.2, 2.8); // no point inside: the seed stays
    EXPECT_EQ(none.minY, DBL_MAX);
    EXPECT_EQ(none.maxY, -DBL_MAX);

    // A search only improves on what the record holds.
    Itr2D::MinMaxInfo seeded = Itr2D::SeededInfo();
    seeded.maxY = 50.0;
    curve.GetMinMaxInfo(&seeded);
    EXPECT_EQ(seeded.maxY, 50.0);
    EXPECT_EQ(seeded.maxIndex, 0);
}

TEST(Itr2DTest, SubRangeAndCopiesShareThePoints) {
    const Itr2D curve = Triangle();
    const Itr2D part(&curve, 0.5, 3.0);
    ASSERT_EQ(part.Count(), 3);
    EXPECT_EQ(part.XAt(0), 1.0);
    EXPECT_EQ(part.YAt(2), 5.0);
    EXPECT_EQ(AxisRange::Read(part.XAxis(), 2), 3.0);
    EXPECT_EQ(part.XAxis()->LowIndexOfValue(2.5), 1);

    Itr2D copy(part);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.YAt(1), 10.0);
    copy = curve;
    EXPECT_EQ(copy.Count(), 5);

    EXPECT_EQ(Itr2D(&curve, 5.0, 9.0).Count(), 0);
    const Itr2D none(nullptr, 0.0, 1.0);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.YAt(0), 0.0);
}

TEST(Itr2DTest, FailureFlagAndMismatchedCounts) {
    std::unique_ptr<Itr2D> failed(Itr2D::MakeFailed());
    EXPECT_NE(failed->Failed(), 0);
    EXPECT_EQ(failed->Count(), 0);
    const Itr2D shorter({0.0, 1.0, 2.0}, {5.0, 6.0});
    EXPECT_EQ(shorter.Count(), 2);
    EXPECT_EQ(shorter.XAxis()->Count(), 2);
}

// The first least and greatest of values[begin] .. values[end - 1], NaN taking no part; begin for
// nothing but NaN.
template <typename T> void PlainExtremes(const T* values, int begin, int end, int& minAt, int& maxAt) {
    minAt = maxAt = -1;
    for (int i = begin; i < end; ++i) {
        const T v = values[i];
        if (v != v)
            continue;
        if (minAt < 0 || v < values[minAt])
            minAt = i;
        if (maxAt < 0 || v > values[maxAt])
            maxAt = i;
    }
    minAt = minAt < 0 ? begin : minAt;
    maxAt = maxAt < 0 ? begin : maxAt;
}

// The extremes of values[begin] .. values[end - 1] that `buffer` gives, as a plain scan gives them.
template <typename T>
void ExpectPlainExtremes(const Data1DBuffer& buffer, const std::vector<T>& values, int begin, int end) {
    int minAt = 0, maxAt = 0, wantMin = 0, wantMax = 0;
    buffer.Extremes(begin, end, minAt, maxAt);
    PlainExtremes(values.data(), begin, end, wantMin, wantMax);
    EXPECT_EQ(minAt, wantMin) << begin << ".." << end;
    EXPECT_EQ(maxAt, wantMax) << begin << ".." << end;
}

// Signed zeros, infinities and NaN, inside and outside whole vector steps: each extreme is the
// first index holding its value (either zero for a zero), as a plain scan gives it.
template <typename T> void ExpectSpecialValuesToMatchAPlainScan() {
    constexpr T inf = std::numeric_limits<T>::infinity();
    constexpr T nan = std::numeric_limits<T>::quiet_NaN();
    constexpr int n = 100;
    auto filled = [](T fill, std::initializer_list<std::pair<int, T>> at) {
        std::vector<T> values(n, fill);
        for (auto [i, v] : at)
            values[static_cast<size_t>(i)] = v;
        return values;
    };
    const std::vector<std::vector<T>> cases = {
        filled(1, {{20, T(-0.0)}, {40, T(0.0)}, {3, 2}}),  // the least is a zero, -0.0 first
        filled(1, {{21, T(0.0)}, {37, T(-0.0)}, {99, 5}}), // ... 0.0 first
        filled(1, {{70, inf}, {90, inf}, {85, -inf}, {12, nan}}),
        filled(nan, {}),
        filled(inf, {}),
        filled(-inf, {{50, nan}}),
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const std::vector<T>& values = cases[c];
        Data1DBuffer buffer;
        if constexpr (std::is_same_v<T, float>)
            buffer = Data1DBuffer::OfFloats(zvr::win32::LargeVector<float>(values.begin(), values.end()));
        else
            buffer = Data1DBuffer(values);
        for (int begin : {0, 1, 17, 33})
            for (int end : {n, n - 1, 64, 50}) {
                int minAt = 0, maxAt = 0, wantMin = 0, wantMax = 0;
                buffer.Extremes(begin, end, minAt, maxAt);
                PlainExtremes(values.data(), begin, end, wantMin, wantMax);
                EXPECT_EQ(minAt, wantMin) << "case " << c << ", " << begin << ".." << end;
                EXPECT_EQ(maxAt, wantMax) << "case " << c << ", " << begin << ".." << end;
            }
    }
}

TEST(Data1DTest, ExtremesOfSignedZerosInfinitiesAndNaN) {
    ExpectSpecialValuesToMatchAPlainScan<float>();
    ExpectSpecialValuesToMatchAPlainScan<double>();
}

// Extremes of long buffers come partly from an index of block extremes shared by every view:
// against a plain scan for the first occurrences, over ranges of a view that starts off the
// block grid, with values repeated in many blocks and a long run of NaN.
template <typename T> void ExpectExtremesOfAPlainScan() {
    constexpr int n = 9000;
    std::vector<T> values(n);
    for (int i = 0; i < n; ++i)
        values[static_cast<size_t>(i)] = static_cast<T>((i * 7919) % 101 - 50);
    std::fill(values.begin() + 2000, values.begin() + 4500, std::numeric_limits<T>::quiet_NaN());
    values[6000] = -60; // the least, once
    Data1DBuffer buffer;
    if constexpr (std::is_same_v<T, float>)
        buffer = Data1DBuffer::OfFloats(zvr::win32::LargeVector<float>(values.begin(), values.end()));
    else
        buffer = Data1DBuffer(values);
    constexpr int offset = 517;
    const Data1DBuffer view = buffer.View(offset, n - offset);

    auto plain = [&](int begin, int end, int& minAt, int& maxAt) {
        PlainExtremes(values.data() + offset, begin, end, minAt, maxAt);
    };
    const int count = n - offset;
    for (int begin : {0, 1, 506, 507, 1400, 1483, 2500, 3000, 5482})
        for (int end : {count, count - 1, 2980, 3507, 3900, 5483, 5484, 7000, 7675}) {
            if (end < begin)
                continue;
            int minAt = 0, maxAt = 0, wantMin = 0, wantMax = 0;
            view.Extremes(begin, end, minAt, maxAt);
            plain(begin, end, wantMin, wantMax);
            EXPECT_EQ(minAt, wantMin) << begin << ".." << end;
            EXPECT_EQ(maxAt, wantMax) << begin << ".." << end;
        }
    // The whole buffer, through a copy that shares the index.
    int minAt = 0, maxAt = 0;
    Data1DBuffer(buffer).Extremes(0, n, minAt, maxAt);
    EXPECT_EQ(minAt, 6000);
    EXPECT_EQ(values[static_cast<size_t>(maxAt)], 50);
    EXPECT_LT(maxAt, 200);
}

TEST(Data1DTest, ExtremesOfLongBuffersMatchAPlainScan) {
    ExpectExtremesOfAPlainScan<double>();
    ExpectExtremesOfAPlainScan<float>();
}

// The block index of a long buffer is built by several threads, each over a run of blocks. Every
// window of two whole blocks (and one a value wider on either side) takes both blocks from the
// index: against a plain scan, on sizes around a block and around the shortest buffer that is
// split, a prime, and random values with many ties, so that a first occurrence is told apart.
template <typename T> void ExpectIndexBuiltOnThreadsToMatchAPlainScan() {
    constexpr int kBlock = 1024;
    constexpr int kSplit = 2 * 256 * kBlock; // the shortest buffer indexed on two threads
    std::mt19937 random(17);
    for (int n :
         {0, 1, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock, kSplit - 1, kSplit, kSplit + 1, 1000003}) {
        SCOPED_TRACE(n);
        std::vector<T> values(static_cast<size_t>(n));
        for (T& v : values)
            v = static_cast<T>(random() % 1000);
        Data1DBuffer buffer;
        if constexpr (std::is_same_v<T, float>)
            buffer = Data1DBuffer::OfFloats(zvr::win32::LargeVector<float>(values.begin(), values.end()));
        else
            buffer = Data1DBuffer(values);
        ExpectPlainExtremes(buffer, values, 0, n);
        for (int b = 0; b + 2 <= n / kBlock; ++b) {
            ExpectPlainExtremes(buffer, values, b * kBlock, (b + 2) * kBlock);
            if (b > 0 && (b + 2) * kBlock < n)
                ExpectPlainExtremes(buffer, values, b * kBlock - 1, (b + 2) * kBlock + 1);
        }
    }
}

TEST(Data1DTest, ExtremesFromAnIndexBuiltOnThreadsMatchAPlainScan) {
    ExpectIndexBuiltOnThreadsToMatchAPlainScan<float>();
    ExpectIndexBuiltOnThreadsToMatchAPlainScan<double>();
}

// An index built while the buffer fills, in pieces cut anywhere, each indexed before the next is
// filled (the rest still holding a value less than any), long pieces on several threads: extremes
// as a plain scan gives them. One that was not given every piece (a read that failed) is not taken;
// the index is then built anew.
TEST(Data1DTest, ExtremesFromAnIndexBuiltWhileTheBufferFilledMatchAPlainScan) {
    constexpr int kBlock = 1024;
    std::mt19937 random(5);
    const struct {
        int count;
        std::vector<int> cuts; // where pieces end before the last, which ends at `count`
        bool whole;            // the index is given the last piece
    } cases[] = {{2 * kBlock, {}, true},
                 {2 * kBlock - 1, {100}, true}, // too short to index
                 {10 * kBlock + 3, {1, kBlock + 500, 3 * kBlock, 3 * kBlock + 1, 10 * kBlock + 1}, true},
                 {10 * kBlock + 3, {kBlock + 500, 4 * kBlock}, false},
                 // pieces long enough to be indexed on several threads
                 {700 * kBlock + 9, {kBlock + 3, 400 * kBlock - 5}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<float> values(static_cast<size_t>(c.count));
        for (float& v : values)
            v = static_cast<float>(random() % 1000);
        zvr::win32::LargeVector<float> buffer(values.size(), -1.0f);
        Data1DBuffer::FloatsIndex index(buffer.size());
        std::vector<int> edges = c.cuts;
        edges.push_back(c.count);
        int filled = 0;
        for (const int edge : edges) {
            std::copy(values.begin() + filled, values.begin() + edge, buffer.begin() + filled);
            filled = edge;
            if (edge < c.count || c.whole)
                index.Filled(buffer.data(), static_cast<size_t>(edge));
        }
        const Data1DBuffer read = Data1DBuffer::OfFloats(std::move(buffer), std::move(index));
        ExpectPlainExtremes(read, values, 0, c.count);
        const int step = std::max(1, c.count / kBlock / 16);
        for (int b = 0; b + 2 <= c.count / kBlock; b += step) {
            ExpectPlainExtremes(read, values, b * kBlock, (b + 2) * kBlock);
            ExpectPlainExtremes(read, values, b * kBlock + 1, c.count - 1);
        }
    }
}

} // namespace
