/*
 * Pairs an owned x axis with a y buffer that copies and slices share, and answers interpolation,
 * sub-range and extremes queries on the pair. Construction from data goes through Assign, which
 * trims both sides to the shorter count, so one index is valid in both. Range queries first turn x
 * bounds into indexes through the axis, which must be monotonic for that search.
 */
#include "platform/framework/curves/Itr2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

// Seeds lie beyond ordinary values, so the strict comparisons in ScanMinMax let the first finite y
// below DBL_MAX in magnitude replace both.
Itr2D::MinMaxInfo Itr2D::SeededInfo() {
    return MinMaxInfo{DBL_MAX, -DBL_MAX, 0, 0.0, 0, 0.0};
}

Itr2D::Itr2D() : m_x(new Data1DBuffer()) {}

Itr2D::Itr2D(std::vector<double> x, std::vector<double> y)
    : Itr2D(new Data1DBuffer(std::move(x)), std::move(y)) {}

Itr2D::Itr2D(Data1D* xAxis, std::vector<double> y) {
    Assign(xAxis ? xAxis : new Data1DBuffer(), Data1DBuffer(std::move(y)));
}

Itr2D::Itr2D(Data1D* xAxis, Data1DBuffer y) {
    Assign(xAxis ? xAxis : new Data1DBuffer(), std::move(y));
}

Itr2D::Itr2D(const Itr2D& other) : m_x(other.m_x->Clone()), m_y(other.m_y), m_failed(other.m_failed) {}

Itr2D::Itr2D(const Itr2D* source, double from, double to) : Itr2D() {
    if (!source)
        return;
    m_failed = source->m_failed;
    int first = 0;
    int last = -1;
    // With x = 0, 1, 2, 3 and bounds 0.5 to 2.5, first is 1 and last 2, so two points are kept; no
    // match gives count 0.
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

Itr2D* Itr2D::MakeFailed() {
    Itr2D* itr = new Itr2D();
    itr->m_failed = 1;
    return itr;
}

// Takes ownership of xAxis: it is either kept or deleted once its trimmed slice exists.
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

double Itr2D::Y(double x) const {
    const int n = Count();
    if (n == 0 || !(x == x))
        return 0.0;
    const bool up = m_x->IsAscending();
    if (x <= std::min(m_x->First(), m_x->Last()))
        return up ? YAt(0) : YAt(n - 1);
    if (x >= std::max(m_x->First(), m_x->Last()))
        return up ? YAt(n - 1) : YAt(0);
    // x is now strictly between the end values, so high is at least 1 and low is valid.
    const int high = m_x->HighIndexOfValue(x);
    const int low = high - 1;
    const double x0 = XAt(low);
    const double x1 = XAt(high);
    if (x1 == x0)
        return YAt(high);
    // Between (1, 10) and (3, 20), x = 2 gives 10 + 10 * 1 / 2 = 15.
    return YAt(low) + (YAt(high) - YAt(low)) * (x - x0) / (x1 - x0);
}

// Merges into info without resetting it, so calls can accumulate; ties keep the earlier entry, and
// a range of only NaN changes nothing.
void Itr2D::ScanMinMax(MinMaxInfo* info, int first, int last) const {
    if (first > last)
        return;
    int minAt = 0;
    int maxAt = 0;
    m_y.Extremes(first, last + 1, minAt, maxAt);
    if (m_y.Value(minAt) < info->minY) {
        info->minY = m_y.Value(minAt);
        info->minIndex = minAt;
        info->minX = XAt(minAt);
    }
    if (m_y.Value(maxAt) > info->maxY) {
        info->maxY = m_y.Value(maxAt);
        info->maxIndex = maxAt;
        info->maxX = XAt(maxAt);
    }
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
