#include "platform/framework/Data1D.h"

#include "platform/framework/SplitRange.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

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
    view.m_first += first;
    return view;
}

namespace {

constexpr int kBlock = 1024; // values of the buffer summed up by one entry of its extremes index
// Blocks a thread indexes at the least (a megabyte of floats): below that, starting a thread
// costs more than the scan it takes over.
constexpr int kBlocksPerThread = 256;

template <typename Vector> std::shared_ptr<const Vector> Shared(Vector values) {
    return std::make_shared<const Vector>(std::move(values));
}

// Extremes of y[begin] .. y[end - 1] as Data1DBuffer::Extremes gives them. One vectorised pass
// for the values, then a second, from cache, for where they first occur.
template <typename T> void FindExtremes(const T* y, int begin, int end, int& minAt, int& maxAt) {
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
    minAt = minAt < 0 ? begin : minAt;
    maxAt = maxAt < 0 ? begin : maxAt;
}

// Extremes gathered from consecutive parts of a range: a later part replaces the one found
// only when strictly beyond it, so the first occurrence over the whole range is kept.
template <typename T> class ExtremesOfParts {
public:
    ExtremesOfParts(const T* y, int begin) : m_y(y), m_minAt(begin), m_maxAt(begin) {}
    void Add(int minAt, int maxAt) {
        if (m_y[minAt] == m_y[minAt] && (!m_found || m_y[minAt] < m_y[m_minAt]))
            m_minAt = minAt;
        if (m_y[maxAt] == m_y[maxAt] && (!m_found || m_y[maxAt] > m_y[m_maxAt]))
            m_maxAt = maxAt;
        m_found = m_found || m_y[minAt] == m_y[minAt];
    }
    void AddScan(int begin, int end) {
        if (begin >= end)
            return;
        int minAt = 0;
        int maxAt = 0;
        FindExtremes(m_y, begin, end, minAt, maxAt);
        Add(minAt, maxAt);
    }
    int MinAt() const { return m_minAt; }
    int MaxAt() const { return m_maxAt; }

private:
    const T* m_y;
    int m_minAt;
    int m_maxAt;
    bool m_found = false; // a value that is not NaN has been seen
};

} // namespace

// Buffer indexes of the first least and greatest value of each whole block of kBlock values.
struct Data1DBuffer::BlockExtremes {
    explicit BlockExtremes(int values) : blocks(values / kBlock) {}
    const int blocks;
    std::once_flag built;
    std::vector<int> minAt;
    std::vector<int> maxAt;
};

Data1DBuffer::Data1DBuffer(std::vector<double> values) {
    auto shared = Shared(std::move(values));
    m_doubles = shared->data();
    m_count = static_cast<int>(shared->size());
    m_owner = std::move(shared);
    if (m_count >= 2 * kBlock)
        m_blocks = std::make_shared<BlockExtremes>(m_count);
}

Data1DBuffer Data1DBuffer::OfFloats(zvr::win32::LargeVector<float> values) {
    auto shared = Shared(std::move(values));
    Data1DBuffer buffer;
    buffer.m_doubles = nullptr;
    buffer.m_floats = shared->data();
    buffer.m_count = static_cast<int>(shared->size());
    buffer.m_owner = std::move(shared);
    if (buffer.m_count >= 2 * kBlock)
        buffer.m_blocks = std::make_shared<BlockExtremes>(buffer.m_count);
    return buffer;
}

const Data1DBuffer::BlockExtremes& Data1DBuffer::Blocks() const {
    std::call_once(m_blocks->built, [this] {
        Visit([this](const auto* y) {
            const auto* buffer = y - m_first;
            m_blocks->minAt.resize(static_cast<size_t>(m_blocks->blocks));
            m_blocks->maxAt.resize(static_cast<size_t>(m_blocks->blocks));
            // Each block is indexed on its own, so threads over disjoint runs of blocks give
            // what one pass would.
            zvr::SplitRange(m_blocks->blocks, kBlocksPerThread, [&](int begin, int end) {
                for (int b = begin; b < end; ++b)
                    FindExtremes(buffer, b * kBlock, (b + 1) * kBlock, m_blocks->minAt[b], m_blocks->maxAt[b]);
            });
        });
    });
    return *m_blocks;
}

void Data1DBuffer::Extremes(int begin, int end, int& minAt, int& maxAt) const {
    // Whole blocks [firstBlock, endBlock) of the buffer lie inside the range.
    const int from = m_first + begin;
    const int to = m_first + end;
    const int firstBlock = (from + kBlock - 1) / kBlock;
    const int endBlock = to / kBlock;
    Visit([&](const auto* y) {
        if (!m_blocks || endBlock - firstBlock < 2) {
            FindExtremes(y, begin, end, minAt, maxAt);
            return;
        }
        const BlockExtremes& blocks = Blocks();
        ExtremesOfParts parts(y - m_first, from);
        parts.AddScan(from, firstBlock * kBlock);
        for (int b = firstBlock; b < endBlock; ++b)
            parts.Add(blocks.minAt[b], blocks.maxAt[b]);
        parts.AddScan(endBlock * kBlock, to);
        minAt = parts.MinAt() - m_first;
        maxAt = parts.MaxAt() - m_first;
    });
}

double AxisRange::Read(const Data1D* axis, int i) {
    if (!axis || i < 0 || i >= axis->Count())
        return 0.0;
    return axis->Value(i);
}
