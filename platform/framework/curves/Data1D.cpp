#include "platform/framework/curves/Data1D.h"

#include "platform/win32/kernel/SplitRange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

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

// Sixteen bytes of values as one vector of the compiler's, so that the scans below compare
// four floats or two doubles at a time on any target.
template <typename T> struct Lanes {
    typedef T Vector __attribute__((vector_size(16)));
    static constexpr int kWidth = 16 / sizeof(T);
    static constexpr int kStep = 4 * kWidth; // values of one step: four vectors, to keep the unit busy

    static Vector Load(const T* p) {
        Vector v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // True when any lane of a comparison's result is set: the two halves of its bits or'd
    // together, a few instructions where a lane-by-lane test costs several each.
    template <typename Mask> static bool Any(Mask mask) {
        static_assert(sizeof(Mask) == 2 * sizeof(std::uint64_t));
        std::uint64_t halves[2];
        std::memcpy(halves, &mask, sizeof halves);
        return (halves[0] | halves[1]) != 0;
    }
    static Vector Splat(T x) {
        Vector v;
        for (int k = 0; k < kWidth; ++k)
            v[k] = x;
        return v;
    }
};

// Index of the first of y[begin] .. y[end - 1] that equals `value`; -1 when none does. Whole
// steps are compared vector-wide until one holds it, then that step is searched value by value.
template <typename T> int FirstAt(const T* y, int begin, int end, T value) {
    using L = Lanes<T>;
    const typename L::Vector target = L::Splat(value);
    int i = begin;
    for (; end - i >= L::kStep; i += L::kStep) {
        auto hit = L::Load(y + i) == target;
#pragma GCC unroll 4
        for (int r = 1; r < 4; ++r)
            hit |= L::Load(y + i + r * L::kWidth) == target;
        if (L::Any(hit))
            break;
    }
    for (; i < end; ++i)
        if (y[i] == value)
            return i;
    return -1;
}

// Extremes of y[begin] .. y[end - 1] as Data1DBuffer::Extremes gives them. One vector pass for
// the values, then searches, from cache, for where they first occur. A NaN fails every
// comparison and so is never taken; with nothing but NaN, both extremes are `begin`.
template <typename T> void FindExtremes(const T* y, int begin, int end, int& minAt, int& maxAt) {
    using L = Lanes<T>;
    typename L::Vector lo[4];
    typename L::Vector hi[4];
    for (int r = 0; r < 4; ++r) {
        lo[r] = L::Splat(std::numeric_limits<T>::infinity());
        hi[r] = L::Splat(-std::numeric_limits<T>::infinity());
    }
    int i = begin;
    for (; end - i >= L::kStep; i += L::kStep) {
#pragma GCC unroll 4
        for (int r = 0; r < 4; ++r) {
            const typename L::Vector v = L::Load(y + i + r * L::kWidth);
            lo[r] = v < lo[r] ? v : lo[r];
            hi[r] = v > hi[r] ? v : hi[r];
        }
    }
    T minY = std::numeric_limits<T>::infinity();
    T maxY = -std::numeric_limits<T>::infinity();
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < L::kWidth; ++k) {
            minY = lo[r][k] < minY ? lo[r][k] : minY;
            maxY = hi[r][k] > maxY ? hi[r][k] : maxY;
        }
    }
    for (; i < end; ++i) {
        minY = y[i] < minY ? y[i] : minY;
        maxY = y[i] > maxY ? y[i] : maxY;
    }
    // Equal values (0.0 and -0.0 among them) are told apart by their index alone.
    minAt = FirstAt(y, begin, end, minY);
    maxAt = FirstAt(y, begin, end, maxY);
    minAt = minAt < 0 ? begin : minAt;
    maxAt = maxAt < 0 ? begin : maxAt;
}

} // namespace

// Named, not anonymous: the buffer's index of block extremes holds them.
namespace data1d_detail {

// The first least and greatest value of a part of a buffer, with their buffer indexes. The
// values are kept beside the indexes (a float widens to a double exactly), so that gathering
// the parts of a long range does not reach into the buffer once for each of them.
struct PartExtremes {
    double minY;
    double maxY;
    int minAt;
    int maxAt;
};

} // namespace data1d_detail

using data1d_detail::PartExtremes;

namespace {

template <typename T> PartExtremes ScanPart(const T* y, int begin, int end) {
    PartExtremes part;
    FindExtremes(y, begin, end, part.minAt, part.maxAt);
    part.minY = y[part.minAt];
    part.maxY = y[part.maxAt];
    return part;
}

// Extremes gathered from consecutive parts of a range: a later part replaces the one found
// only when strictly beyond it, so the first occurrence over the whole range is kept.
template <typename T> class ExtremesOfParts {
public:
    ExtremesOfParts(const T* y, int begin) : m_y(y), m_found{0.0, 0.0, begin, begin} {}
    void Add(const PartExtremes& part) {
        if (part.minY == part.minY && (!m_any || part.minY < m_found.minY)) {
            m_found.minAt = part.minAt;
            m_found.minY = part.minY;
        }
        if (part.maxY == part.maxY && (!m_any || part.maxY > m_found.maxY)) {
            m_found.maxAt = part.maxAt;
            m_found.maxY = part.maxY;
        }
        m_any = m_any || part.minY == part.minY;
    }
    void AddScan(int begin, int end) {
        if (begin < end)
            Add(ScanPart(m_y, begin, end));
    }
    int MinAt() const { return m_found.minAt; }
    int MaxAt() const { return m_found.maxAt; }

private:
    const T* m_y;
    PartExtremes m_found;
    bool m_any = false; // a value that is not NaN has been seen
};

} // namespace

// The extremes of each whole block of kBlock values.
struct Data1DBuffer::BlockExtremes {
    explicit BlockExtremes(int values) : blocks(values / kBlock) {}
    const int blocks;
    std::once_flag built;
    std::unique_ptr<PartExtremes[]> block; // each entry written once, by the build

    // Indexes blocks [from, to) of `values` (value 0 as stored). Each block is indexed on its own,
    // so threads over disjoint runs of blocks give what one pass would.
    template <typename T> void Index(const T* values, int from, int to) {
        zvr::win32::SplitRange(to - from, kBlocksPerThread, [&](int begin, int end) {
            for (int b = from + begin; b < from + end; ++b)
                block[b] = ScanPart(values, b * kBlock, (b + 1) * kBlock);
        });
    }
};

Data1DBuffer::Data1DBuffer(std::vector<double> values) {
    auto shared = Shared(std::move(values));
    m_doubles = shared->data();
    m_count = static_cast<int>(shared->size());
    m_owner = std::move(shared);
    if (m_count >= 2 * kBlock)
        m_blocks = std::make_shared<BlockExtremes>(m_count);
}

Data1DBuffer Data1DBuffer::OfFloats(zvr::win32::LargeVector<float> values, FloatsIndex index) {
    auto shared = Shared(std::move(values));
    Data1DBuffer buffer;
    buffer.m_doubles = nullptr;
    buffer.m_floats = shared->data();
    buffer.m_count = static_cast<int>(shared->size());
    if (index.Whole(shared->data(), shared->size())) {
        buffer.m_blocks = std::move(index.m_blocks);
        std::call_once(buffer.m_blocks->built, [] {});
    } else if (buffer.m_count >= 2 * kBlock) {
        buffer.m_blocks = std::make_shared<BlockExtremes>(buffer.m_count);
    }
    buffer.m_owner = std::move(shared);
    return buffer;
}

Data1DBuffer Data1DBuffer::OfFloats(zvr::win32::LargeVector<float> values) {
    return OfFloats(std::move(values), FloatsIndex());
}

void Data1DBuffer::FloatsIndex::Filled(const float* values, size_t filled) {
    if (m_count < static_cast<size_t>(2 * kBlock))
        return;
    if (!m_blocks) {
        try {
            auto blocks = std::make_shared<BlockExtremes>(static_cast<int>(m_count));
            blocks->block =
                std::make_unique_for_overwrite<PartExtremes[]>(static_cast<size_t>(blocks->blocks));
            m_blocks = std::move(blocks);
        } catch (const std::bad_alloc&) {
            m_count = 0; // none built here: the first long search builds it
            return;
        }
        m_values = values;
    }
    // A reader that fills faster than one thread indexes leaves a long run to index at once.
    const auto end = static_cast<int>(std::min(filled / kBlock, static_cast<size_t>(m_blocks->blocks)));
    if (m_indexed < end)
        m_blocks->Index(values, m_indexed, end);
    m_indexed = std::max(m_indexed, end);
}

bool Data1DBuffer::FloatsIndex::Whole(const float* values, size_t count) const {
    return m_blocks && values == m_values && count == m_count && m_indexed == m_blocks->blocks;
}

const Data1DBuffer::BlockExtremes& Data1DBuffer::Blocks() const {
    std::call_once(m_blocks->built, [this] {
        Visit([this](const auto* y) {
            const auto* buffer = y - m_first;
            m_blocks->block =
                std::make_unique_for_overwrite<PartExtremes[]>(static_cast<size_t>(m_blocks->blocks));
            m_blocks->Index(buffer, 0, m_blocks->blocks);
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
            parts.Add(blocks.block[b]);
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
