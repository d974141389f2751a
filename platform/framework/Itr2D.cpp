/*
 * Holds a curve as an x axis object, which it owns, and a y buffer of doubles or floats, and
 * answers interpolated values, sub-ranges and extremes. New curves get their data through Assign,
 * which cuts both sides to the shorter length, so one index serves both. Range queries ask the
 * axis for the matching indexes first and then work on indexes alone.
 */
#include "platform/framework/Itr2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

// The limits start the wrong way round so that ordinary values replace them. Scans only tighten
// the limits, so one info can gather the extremes of several curves.
Itr2D::MinMaxInfo Itr2D::SeededInfo() {
    return MinMaxInfo{DBL_MAX, -DBL_MAX, 0, 0.0, 0, 0.0};
}

Itr2D::Itr2D() : m_x(new Data1DBuffer()) {}

Itr2D::Itr2D(std::vector<double> x, std::vector<double> y)
    : Itr2D(new Data1DBuffer(std::move(x)), std::move(y)) {}

Itr2D::Itr2D(Data1D* xAxis, std::vector<double> y) {
    Assign(xAxis ? xAxis : new Data1DBuffer(), Data1DBuffer(std::move(y)));
}

Itr2D Itr2D::OfFloats(Data1D* xAxis, std::vector<float> y) {
    Itr2D curve;
    curve.Assign(xAxis ? xAxis : new Data1DBuffer(), Data1DBuffer::OfFloats(std::move(y)));
    return curve;
}

Itr2D::Itr2D(const Itr2D& other) : m_x(other.m_x->Clone()), m_y(other.m_y), m_failed(other.m_failed) {}

Itr2D::Itr2D(const Itr2D* source, double from, double to) : Itr2D() {
    if (!source)
        return;
    m_failed = source->m_failed;
    int first = 0;
    // Starts as an empty range: -1 - 0 + 1 = 0 points.
    int last = -1;
    source->m_x->InsideRange(from, to, first, last);
    AssignSlice(*source, first, std::max(last - first + 1, 0));
}

Itr2D& Itr2D::operator=(const Itr2D& other) {
    if (this != &other) {
        m_x.reset(other.m_x->Clone());
        m_y = other.m_y;
        m_failed = other.m_failed;
    }
    return *this;
}

Itr2D::~Itr2D() = default;

// The caller owns the result, an empty curve that carries the failure flag, so failure needs no
// null pointer.
Itr2D* Itr2D::MakeFailed() {
    Itr2D* itr = new Itr2D();
    itr->m_failed = 1;
    return itr;
}

// Takes ownership of `xAxis`: it is either kept or replaced by a slice and deleted. With 5 x
// values and 3 y values, the first 3 of each remain.
void Itr2D::Assign(Data1D* xAxis, Data1DBuffer y) {
    const int count = std::min(xAxis->Count(), y.Count());
    if (count != xAxis->Count()) {
        m_x.reset(xAxis->Slice(0, count));
        delete xAxis;
    } else {
        m_x.reset(xAxis);
    }
    m_y = y.View(0, count);
}

void Itr2D::AssignSlice(const Itr2D& source, int first, int count) {
    Assign(source.m_x->Slice(first, count), source.m_y.View(first, count));
}

// Interpolates linearly between neighbours and holds the end values outside the axis. For points
// (1, 10) and (3, 20), x = 2 gives 10 + 10 * 1 / 2 = 15.
double Itr2D::Y(double x) const {
    const int n = Count();
    // A NaN would pass both end tests below and reach the index search.
    if (n == 0 || !(x == x))
        return 0.0;
    const bool up = m_x->IsAscending();
    // On a descending axis the smallest x belongs to the last point, so the two ends swap roles.
    if (x <= std::min(m_x->First(), m_x->Last()))
        return up ? YAt(0) : YAt(n - 1);
    if (x >= std::max(m_x->First(), m_x->Last()))
        return up ? YAt(n - 1) : YAt(0);
    const int high = m_x->HighIndexOfValue(x);
    const int low = high - 1;
    const double x0 = XAt(low);
    const double x1 = XAt(high);
    // Two neighbours with the same x would make the division below 0 / 0 or infinite.
    if (x1 == x0)
        return YAt(high);
    return YAt(low) + (YAt(high) - YAt(low)) * (x - x0) / (x1 - x0);
}

// Finds the first positions of the smallest and largest value in [begin, end) in two passes: the
// first finds the values, the second looks for where they stand.
template <typename T> void Itr2D::FindExtremes(const T* y, int begin, int end, int& minAt, int& maxAt) {
    // Independent lanes, which the compiler turns into vector instructions; a NaN fails
    // every comparison and so changes no lane.
    constexpr int kLanes = 16;
    T lo[kLanes];
    T hi[kLanes];
    std::fill(lo, lo + kLanes, std::numeric_limits<T>::infinity());
    std::fill(hi, hi + kLanes, -std::numeric_limits<T>::infinity());
    int i = begin;
    for (; end - i >= kLanes; i += kLanes) {
        for (int k = 0; k < kLanes; ++k) {
            lo[k] = y[i + k] < lo[k] ? y[i + k] : lo[k];
            hi[k] = y[i + k] > hi[k] ? y[i + k] : hi[k];
        }
    }
    // Fewer than 16 values are left, so each gets its own lane.
    for (int k = 0; i < end; ++i, ++k) {
        lo[k] = y[i] < lo[k] ? y[i] : lo[k];
        hi[k] = y[i] > hi[k] ? y[i] : hi[k];
    }
    T minY = lo[0];
    T maxY = hi[0];
    for (int k = 1; k < kLanes; ++k) {
        minY = lo[k] < minY ? lo[k] : minY;
        maxY = hi[k] > maxY ? hi[k] : maxY;
    }
    minAt = -1;
    maxAt = -1;
    for (i = begin; i < end && (minAt < 0 || maxAt < 0); ++i) {
        if (minAt < 0 && y[i] == minY)
            minAt = i;
        if (maxAt < 0 && y[i] == maxY)
            maxAt = i;
    }
    // A block of NaNs matches nothing and yields `begin`; the NaN there then fails the comparisons
    // in ScanMinMax, so the info stays as it was.
    minAt = minAt < 0 ? begin : minAt;
    maxAt = maxAt < 0 ? begin : maxAt;
}

template void Itr2D::FindExtremes(const double*, int, int, int&, int&);
template void Itr2D::FindExtremes(const float*, int, int, int&, int&);

// Here `last` is included, whereas FindExtremes excludes its end: 0 to 9999 is scanned as [0,
// 8192) and [8192, 10000).
void Itr2D::ScanMinMax(MinMaxInfo* info, int first, int last) const {
    if (first > last)
        return;
    // In blocks, so the second look at each block comes from cache.
    constexpr int kBlock = 8192;
    m_y.Visit([&](const auto* y) {
        for (int begin = first; begin <= last; begin += kBlock) {
            const int end = last - begin >= kBlock ? begin + kBlock : last + 1;
            int minAt = 0;
            int maxAt = 0;
            FindExtremes(y, begin, end, minAt, maxAt);
            // The strict comparison keeps the earlier index when a later block has an equal
            // extreme.
            if (y[minAt] < info->minY) {
                info->minY = y[minAt];
                info->minIndex = minAt;
                info->minX = XAt(minAt);
            }
            if (y[maxAt] > info->maxY) {
                info->maxY = y[maxAt];
                info->maxIndex = maxAt;
                info->maxX = XAt(maxAt);
            }
        }
    });
}

void Itr2D::GetMinMaxInfo(MinMaxInfo* info) const {
    if (info)
        ScanMinMax(info, 0, Count() - 1);
}

void Itr2D::GetMinMaxInfo(MinMaxInfo* info, double from, double to) const {
    int first = 0;
    int last = -1;
    if (info && m_x->InsideRange(from, to, first, last))
        ScanMinMax(info, first, last);
}
