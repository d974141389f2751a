/*
 * Keeps a grid in one buffer and finds each value by row, stride and offset, so a part of a grid
 * is just new axes and a new offset over the same buffer. Building from axes, cutting a part and
 * binning all end in Assign, which sets the counts that the readers check indexes against. The row
 * readers and the search for extremes go through Visit to work on the stored element type
 * directly. Itr3DBunching reads its source through Y and fills a buffer of its own.
 */
#include "platform/framework/curves/Itr3D.h"

#include "platform/win32/kernel/SplitRange.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

Itr3D::MinMaxInfo Itr3D::SeededInfo() {
    // The braces zero the indexes and positions, which stay 0 when no value improves on the seeds.
    MinMaxInfo info{};
    info.minY = DBL_MAX;
    info.maxY = -DBL_MAX;
    return info;
}

// Even an empty grid owns two axis objects, so copying and cutting can call them without a null
// check.
Itr3D::Itr3D() : m_x(new Data1DBuffer()), m_z(new Data1DBuffer()) {}

Itr3D::Itr3D(Data1D* xAxis, Data1D* zAxis, std::vector<double> values) : Itr3D() {
    AssignWhole(xAxis, zAxis, Data1DBuffer(std::move(values)));
}

Itr3D::Itr3D(Data1D* xAxis, Data1D* zAxis, Data1DBuffer values) : Itr3D() {
    AssignWhole(xAxis, zAxis, std::move(values));
}

void Itr3D::AssignWhole(Data1D* xAxis, Data1D* zAxis, Data1DBuffer values) {
    // Ownership is taken before the check, so a mismatch frees both axes and leaves the grid
    // empty. The product is taken in 64 bits: 3 rows of 4 need exactly 12 values.
    std::unique_ptr<Data1D> x(xAxis);
    std::unique_ptr<Data1D> z(zAxis);
    if (!x || !z || static_cast<int64_t>(x->Count()) * z->Count() != values.Count())
        return;
    // Read before the call to Assign, because arguments are evaluated in no fixed order and
    // z.release() could leave z null first.
    const int stride = z->Count();
    Assign(x.release(), z.release(), std::move(values), stride, 0);
}

// Each grid owns its axes alone, so they are cloned, while stride and offset are copied to suit
// the shared values.
Itr3D::Itr3D(const Itr3D& other)
    : m_x(other.m_x->Clone()), m_z(other.m_z->Clone()), m_values(other.m_values), m_nx(other.m_nx),
      m_nz(other.m_nz), m_stride(other.m_stride), m_offset(other.m_offset) {}

Itr3D::Itr3D(const Itr3D* source, double xFrom, double xTo, double zFrom, double zTo) : Itr3D() {
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    if (!source || !source->m_x->InsideRange(xFrom, xTo, x0, x1) ||
        !source->m_z->InsideRange(zFrom, zTo, z0, z1))
        return;
    // The stride stays that of the stored rows; only the offset moves. With stride 100 and offset
    // 0, a part from x0 = 2 and z0 = 5 starts at 205, and its next row at 305.
    Assign(source->m_x->Slice(x0, x1 - x0 + 1), source->m_z->Slice(z0, z1 - z0 + 1), source->m_values,
           source->m_stride, source->m_offset + static_cast<size_t>(x0) * source->m_stride + z0);
}

Itr3D& Itr3D::operator=(const Itr3D& other) {
    if (this != &other) {
        m_x.reset(other.m_x->Clone());
        m_z.reset(other.m_z->Clone());
        m_values = other.m_values;
        m_nx = other.m_nx;
        m_nz = other.m_nz;
        m_stride = other.m_stride;
        m_offset = other.m_offset;
    }
    return *this;
}

Itr3D::~Itr3D() = default;

// Takes over both axes, which must not be null as their counts are read here. The stride may
// exceed m_nz when the grid is a part of wider rows.
void Itr3D::Assign(Data1D* xAxis, Data1D* zAxis, Data1DBuffer values, int stride, size_t offset) {
    m_x.reset(xAxis);
    m_z.reset(zAxis);
    m_values = std::move(values);
    m_nx = m_x->Count();
    m_nz = m_z->Count();
    m_stride = stride;
    m_offset = offset;
}

double Itr3D::Y(int xIndex, int zIndex) const {
    // The check uses this grid's own counts: in a part, an index past the edge could otherwise
    // reach the source's neighbouring values.
    if (xIndex < 0 || xIndex >= m_nx || zIndex < 0 || zIndex >= m_nz)
        return 0.0;
    return m_values.Value(static_cast<int>(At(xIndex, zIndex)));
}

void Itr3D::ReadChunkOfZ(double* buffer, int xIndex, int firstZ, int count) const {
    if (!buffer || count <= 0)
        return;
    // The part inside the row straight from the stored values, the rest 0.0.
    const bool row = xIndex >= 0 && xIndex < m_nx;
    // With m_nz = 10, firstZ = -2 and count = 5, from is 0 and to is 3, so three values land at
    // buffer + 2. The sum is taken in 64 bits so that a large firstZ cannot overflow.
    const int from = row ? std::clamp(firstZ, 0, m_nz) : 0;
    const int to =
        row ? static_cast<int>(std::clamp(static_cast<int64_t>(firstZ) + count, int64_t{from}, int64_t{m_nz}))
            : 0;
    std::fill(buffer, buffer + count, 0.0);
    if (from < to)
        m_values.Visit([&](const auto* values) {
            std::copy(values + At(xIndex, from), values + At(xIndex, to), buffer + (from - firstZ));
        });
}

void Itr3D::ReadSpacedZ(float* buffer, int xIndex, int firstZ, int step, int count) const {
    if (!buffer || count <= 0)
        return;
    if (xIndex < 0 || xIndex >= m_nx) {
        std::fill(buffer, buffer + count, 0.0f);
        return;
    }
    m_values.Visit([&](const auto* values) {
        const auto* row = values + At(xIndex, 0);
        // A step of 0 repeats one value and a negative one walks backwards, so each index is
        // checked; the divisions below need a positive step.
        if (step <= 0) {
            for (int k = 0; k < count; ++k) {
                const int64_t z = firstZ + static_cast<int64_t>(k) * step;
                buffer[k] = z >= 0 && z < m_nz ? static_cast<float>(row[z]) : 0.0f;
            }
            return;
        }
        // Values k in [begin, end) lie within the row; those before and beyond read as 0.
        const int64_t before = firstZ >= 0 ? 0 : (-static_cast<int64_t>(firstZ) + step - 1) / step;
        const int64_t begin = std::min<int64_t>(before, count);
        const int64_t last = static_cast<int64_t>(m_nz) - 1 - firstZ; // the last row's offset from the first
        // With m_nz = 10, firstZ = -5, step = 3 and count = 8, begin is 2 and end is 14 / 3 + 1 =
        // 5: values 2 to 4 come from z = 1, 4 and 7, and the rest are 0. Clamping to begin keeps
        // the fills from overlapping when nothing lies inside.
        const int64_t end = std::clamp<int64_t>(last >= 0 ? last / step + 1 : 0, begin, count);
        std::fill(buffer, buffer + begin, 0.0f);
        if (step == 1) {
            for (int64_t k = begin; k < end; ++k)
                buffer[k] = static_cast<float>(row[firstZ + k]);
        } else {
            for (int64_t k = begin; k < end; ++k)
                buffer[k] = static_cast<float>(row[firstZ + k * step]);
        }
        std::fill(buffer + end, buffer + count, 0.0f);
    });
}

namespace {
// Values the extremes pass compares side by side.
constexpr int kExtremesLanes = 8;

// Values a thread takes at least when a grid's extremes are looked for: fewer are compared sooner
// than handed to a thread.
constexpr int kValuesPerThread = 1 << 18;

// The least and greatest of `count` values, passing over NaN (and, when `finite`, the
// infinities); +inf and -inf when there are none.
template <bool finite, typename T> void RowExtremes(const T* v, int count, T& least, T& greatest) {
    constexpr T inf = std::numeric_limits<T>::infinity();
    // Each lane keeps its own running extremes, so no comparison depends on the lane beside it.
    T low[kExtremesLanes], high[kExtremesLanes];
    std::fill(low, low + kExtremesLanes, inf);
    std::fill(high, high + kExtremesLanes, -inf);
    int j = 0;
    for (; j + kExtremesLanes <= count; j += kExtremesLanes)
        for (int k = 0; k < kExtremesLanes; ++k) {
            // A comparison with NaN is false, so the lane keeps what it had.
            low[k] = v[j + k] < low[k] && (!finite || v[j + k] > -inf) ? v[j + k] : low[k];
            high[k] = v[j + k] > high[k] && (!finite || v[j + k] < inf) ? v[j + k] : high[k];
        }
    // Values left over after the full blocks go to lane 0: of 19 values, the last three.
    for (; j < count; ++j) {
        low[0] = v[j] < low[0] && (!finite || v[j] > -inf) ? v[j] : low[0];
        high[0] = v[j] > high[0] && (!finite || v[j] < inf) ? v[j] : high[0];
    }
    least = low[0];
    greatest = high[0];
    for (int k = 1; k < kExtremesLanes; ++k) {
        least = low[k] < least ? low[k] : least;
        greatest = high[k] > greatest ? high[k] : greatest;
    }
}
} // namespace

void Itr3D::GetMinMaxInfo(MinMaxInfo* info, bool finiteOnly) const {
    if (!info)
        return;
    // Each row's extremes first, rows shared out between threads; then, in row order, a row that
    // improves on the record gives the first place of its extreme, as a walk through the values
    // in order would.
    m_values.Visit([&](const auto* values) {
        using Value = std::remove_cvref_t<decltype(*values)>;
        // One slot per row: each thread writes only the slots of its own rows, so no lock is
        // needed.
        std::vector<std::pair<Value, Value>> extremes(static_cast<size_t>(std::max(m_nx, 0)));
        // Rows of 1000 values give 262 rows per thread. The inner max avoids dividing by zero, the
        // outer one keeps at least one row when rows are very long.
        const int rowsPerThread = std::max(kValuesPerThread / std::max(m_nz, 1), 1);
        zvr::win32::SplitRange(m_nx, rowsPerThread, [&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                auto& [least, greatest] = extremes[static_cast<size_t>(i)];
                if (finiteOnly)
                    RowExtremes<true>(values + At(i, 0), m_nz, least, greatest);
                else
                    RowExtremes<false>(values + At(i, 0), m_nz, least, greatest);
            }
        });
        // Reads the slots the threads filled, so SplitRange must have finished every range before
        // it returns.
        for (int i = 0; i < m_nx; ++i) {
            const auto* row = values + At(i, 0);
            const auto [least, greatest] = extremes[static_cast<size_t>(i)];
            // The strict comparison keeps the earliest row among equals. A row without usable
            // values holds +inf here and -inf as its greatest, which never improve on the record.
            if (least < info->minY) {
                // The search cannot fail, as least came from this row. Since 0.0 and -0.0 compare
                // equal, row[j] gives the value really stored at the place found.
                const int j = static_cast<int>(std::find(row, row + m_nz, least) - row);
                info->minY = row[j];
                info->minIndex = i;
                info->minX = XAt(i);
                info->minZ = ZAt(j);
            }
            if (greatest > info->maxY) {
                const int j = static_cast<int>(std::find(row, row + m_nz, greatest) - row);
                info->maxY = row[j];
                info->maxIndex = i;
                info->maxX = XAt(i);
                info->maxZ = ZAt(j);
            }
        }
    });
}

namespace {
// Bin b of `bins` over the indexes first..first + count - 1: [begin, end).
void BinBounds(int first, int count, int bins, int b, int& begin, int& end) {
    // Widened before multiplying so the product does not overflow. Ten indexes in 4 bins split at
    // 0, 2, 5, 7 and 10; no bin is empty while bins is at most count.
    begin = first + static_cast<int>(static_cast<long long>(b) * count / bins);
    end = first + static_cast<int>(static_cast<long long>(b + 1) * count / bins);
}

Data1D* BinAxis(const Data1D& axis, int first, int count, int bins) {
    std::vector<double> centres(static_cast<size_t>(bins));
    for (int b = 0; b < bins; ++b) {
        int begin = 0, end = 0;
        BinBounds(first, count, bins, b, begin, end);
        // The midpoint of the block's first and last coordinates, not the mean of them all: 1, 2
        // and 6 give 3.5. Reading end - 1 needs a bin that is not empty.
        centres[static_cast<size_t>(b)] = (axis.Value(begin) + axis.Value(end - 1)) / 2.0;
    }
    return new Data1DBuffer(std::move(centres));
}
} // namespace

Itr3DBunching::Itr3DBunching(const Itr3D* source, double xFrom, double xTo, int xBins, double zFrom,
                             double zTo, int zBins, bool maxima) {
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    if (!source || xBins < 1 || zBins < 1 || !source->XAxis()->InsideRange(xFrom, xTo, x0, x1) ||
        !source->ZAxis()->InsideRange(zFrom, zTo, z0, z1))
        return;
    const int nx = x1 - x0 + 1;
    const int nz = z1 - z0 + 1;
    // Never more bins than points, so each block holds at least one value and the mean below never
    // divides by zero.
    const int bx = std::min(xBins, nx);
    const int bz = std::min(zBins, nz);
    std::vector<double> cells(static_cast<size_t>(bx) * static_cast<size_t>(bz));
    for (int i = 0; i < bx; ++i) {
        int xb = 0, xe = 0;
        BinBounds(x0, nx, bx, i, xb, xe);
        for (int j = 0; j < bz; ++j) {
            int zb = 0, ze = 0;
            BinBounds(z0, nz, bz, j, zb, ze);
            double best = -DBL_MAX;
            double sum = 0.0;
            for (int x = xb; x < xe; ++x)
                for (int z = zb; z < ze; ++z) {
                    const double v = source->Y(x, z);
                    // std::max keeps best when v is NaN, so maxima pass over NaN, whereas one NaN
                    // makes the mean of its block NaN.
                    best = std::max(best, v);
                    sum += v;
                }
            const double size = static_cast<double>(xe - xb) * (ze - zb);
            cells[static_cast<size_t>(i) * bz + j] = maxima ? best : sum / size;
        }
    }
    // The new buffer holds only the reduced rows, so its stride is bz and its offset 0.
    Assign(BinAxis(*source->XAxis(), x0, nx, bx), BinAxis(*source->ZAxis(), z0, nz, bz),
           Data1DBuffer(std::move(cells)), bz, 0);
}
