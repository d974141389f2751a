#include "platform/framework/Data1D.h"

#include <algorithm>
#include <cmath>

int Data1D::CountBefore(double v, bool orAt) const {
    const bool up = IsAscending();
    int lo = 0;
    int hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const double x = Value(mid);
        const bool before = up ? (x < v || (orAt && x == v)) : (x > v || (orAt && x == v));
        if (before)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int Data1D::LowIndexOfValue(double v) const {
    if (Count() == 0)
        return 0;
    return std::max(CountBefore(v, true) - 1, 0);
}

int Data1D::HighIndexOfValue(double v) const {
    if (Count() == 0)
        return 0;
    return std::min(CountBefore(v, false), Count() - 1);
}

int Data1D::ClosestIndexOfValue(double v) const {
    if (Count() == 0)
        return 0;
    const int high = HighIndexOfValue(v);
    const int low = std::max(high - 1, 0);
    return std::fabs(Value(low) - v) <= std::fabs(Value(high) - v) ? low : high;
}

double Data1D::LowClipValue(double v) const {
    return Count() == 0 ? v : Value(LowIndexOfValue(v));
}

double Data1D::HighClipValue(double v) const {
    return Count() == 0 ? v : Value(HighIndexOfValue(v));
}

bool Data1D::ValidValue(double v) const {
    if (Count() == 0)
        return false;
    return v >= std::min(First(), Last()) && v <= std::max(First(), Last());
}

bool Data1D::InsideRange(double a, double b, int& first, int& last) const {
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    if (IsAscending()) {
        first = CountBefore(lo, false);
        last = CountBefore(hi, true) - 1;
    } else {
        first = CountBefore(hi, false);
        last = CountBefore(lo, true) - 1;
    }
    return first <= last;
}

bool Data1D::CoveringRange(double a, double b, int& first, int& last) const {
    if (Count() == 0 || !(a == a) || !(b == b))
        return false;
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    first = LowIndexOfValue(IsAscending() ? lo : hi);
    last = HighIndexOfValue(IsAscending() ? hi : lo);
    // A range wholly before or after the axis covers nothing.
    if (hi < std::min(First(), Last()) || lo > std::max(First(), Last()))
        return false;
    return first <= last;
}

static void ClipWindow(int size, int& first, int& count) {
    first = std::clamp(first, 0, size);
    count = std::clamp(count, 0, size - first);
}

Data1D* Data1DLinear::Slice(int first, int count) const {
    ClipWindow(m_count, first, count);
    return new Data1DLinear(Value(first), m_step, count);
}

Data1D* Data1DBuffer::Slice(int first, int count) const {
    return new Data1DBuffer(View(first, count));
}

Data1DBuffer Data1DBuffer::View(int first, int count) const {
    ClipWindow(m_count, first, count);
    Data1DBuffer view(*this);
    if (m_floats)
        view.m_floats += first;
    else
        view.m_doubles += first;
    view.m_count = count;
    return view;
}

namespace {

template <typename T> std::shared_ptr<const std::vector<T>> Shared(std::vector<T> values) {
    return std::make_shared<const std::vector<T>>(std::move(values));
}

} // namespace

Data1DBuffer::Data1DBuffer(std::vector<double> values) {
    auto shared = Shared(std::move(values));
    m_doubles = shared->data();
    m_count = static_cast<int>(shared->size());
    m_owner = std::move(shared);
}

Data1DBuffer Data1DBuffer::OfFloats(std::vector<float> values) {
    auto shared = Shared(std::move(values));
    Data1DBuffer buffer;
    buffer.m_doubles = nullptr;
    buffer.m_floats = shared->data();
    buffer.m_count = static_cast<int>(shared->size());
    buffer.m_owner = std::move(shared);
    return buffer;
}

double AxisRange::Read(const Data1D* axis, int i) {
    if (!axis || i < 0 || i >= axis->Count())
        return 0.0;
    return axis->Value(i);
}
