// One-dimensional data: an axis of a curve or grid, or a buffer of values. Look-ups
// assume the values are monotonic (ascending or descending) and search in O(log n).
#pragma once

#include "platform/win32/kernel/LargePages.h"

#include <memory>
#include <vector>

class Data1D {
public:
    virtual ~Data1D() = default;

    virtual int Count() const = 0;
    // Value i; i must lie in [0, Count()).
    virtual double Value(int i) const = 0;
    virtual Data1D* Clone() const = 0;
    // A new axis of the values first .. first + count - 1 (clipped to this axis).
    virtual Data1D* Slice(int first, int count) const = 0;

    // Index of the last value not beyond v (the first when v lies before the axis).
    int LowIndexOfValue(double v) const;
    // Index of the first value not before v (the last when v lies beyond the axis).
    int HighIndexOfValue(double v) const;
    // Index of the value nearest to v.
    int ClosestIndexOfValue(double v) const;
    // v moved outwards onto the axis value at LowIndexOfValue / HighIndexOfValue.
    double LowClipValue(double v) const;
    double HighClipValue(double v) const;
    // Whether v lies within the axis (bounds included).
    bool ValidValue(double v) const;

    double First() const { return Value(0); }
    double Last() const { return Value(Count() - 1); }
    bool IsAscending() const { return Count() < 2 || First() <= Last(); }
    // The indexes of the values inside [min(a, b), max(a, b)]; false when there are none.
    bool InsideRange(double a, double b, int& first, int& last) const;
    // The inside indexes widened by the neighbouring value on either side.
    bool CoveringRange(double a, double b, int& first, int& last) const;

private:
    // Number of values that lie before v in the axis direction (and at v with `orAt`).
    int CountBefore(double v, bool orAt) const;
};

// An evenly spaced axis: start + i * step.
class Data1DLinear : public Data1D {
public:
    Data1DLinear(double start, double step, int count) : m_start(start), m_step(step), m_count(count) {}
    int Count() const override { return m_count; }
    double Value(int i) const override { return m_start + m_step * i; }
    Data1D* Clone() const override { return new Data1DLinear(*this); }
    Data1D* Slice(int first, int count) const override;
    double Start() const { return m_start; }
    double Step() const { return m_step; }

private:
    double m_start;
    double m_step;
    int m_count;
};

// Values held in a buffer shared between copies; a copy may view a part of it. The buffer
// holds doubles, or floats as a stored channel has them (read as the doubles they widen to
// exactly), so that a long channel is not widened whole.
class Data1DBuffer : public Data1D {
public:
    Data1DBuffer() : Data1DBuffer(std::vector<double>()) {}
    explicit Data1DBuffer(std::vector<double> values);
    class FloatsIndex;
    // Keeps the values as floats, with the extremes index `index` built over them while they were
    // filled, when it is whole; otherwise the index is built when first needed.
    static Data1DBuffer OfFloats(zvr::win32::LargeVector<float> values, FloatsIndex index);
    static Data1DBuffer OfFloats(zvr::win32::LargeVector<float> values);

    int Count() const override { return m_count; }
    double Value(int i) const override { return m_floats ? m_floats[i] : m_doubles[i]; }
    Data1D* Clone() const override { return new Data1DBuffer(*this); }
    Data1D* Slice(int first, int count) const override;
    // Values first .. first + count - 1 (clipped to this view), sharing the buffer.
    Data1DBuffer View(int first, int count) const;
    // Value 0 of a buffer of doubles; null for one that holds floats.
    const double* Data() const { return m_doubles; }
    // f(values) with `values` pointing at value 0 as stored: a const double* or a const
    // float*, so that long scans run on the stored type.
    template <typename F> decltype(auto) Visit(F&& f) const { return m_floats ? f(m_floats) : f(m_doubles); }
    // The first indexes of the least and the greatest of values begin .. end - 1 (NaN taking
    // no part; begin for nothing but NaN). A long range takes the extremes of the buffer's
    // whole blocks from an index that the first long search builds and every copy and view
    // shares, so repeated searches over a long channel scan only the ends of their range.
    void Extremes(int begin, int end, int& minAt, int& maxAt) const;

private:
    struct BlockExtremes;
    const BlockExtremes& Blocks() const;

    std::shared_ptr<const void> m_owner; // keeps the buffer alive
    const double* m_doubles = nullptr;   // value 0 of this view; null when floats are held
    const float* m_floats = nullptr;
    int m_count = 0;
    int m_first = 0;                         // index in the buffer of value 0 of this view
    std::shared_ptr<BlockExtremes> m_blocks; // null for a buffer too short to index
};

// The extremes index of a buffer of floats built while the buffer is filled from its start, for
// OfFloats to take over with the buffer: a long channel read from storage is then indexed by the
// time its last value arrives, exactly as a first long search would index it.
class Data1DBuffer::FloatsIndex {
public:
    FloatsIndex() = default; // none
    // For a buffer of `count` floats about to be filled.
    explicit FloatsIndex(size_t count) : m_count(count) {}
    // Indexes what values [0, filled) of the buffer `values` add: called with `filled` growing,
    // over the same buffer, from one thread at a time.
    void Filled(const float* values, size_t filled);

private:
    friend class Data1DBuffer;
    // Whether it indexes all of `count` floats at `values`.
    bool Whole(const float* values, size_t count) const;

    size_t m_count = 0;
    const float* m_values = nullptr;
    std::shared_ptr<BlockExtremes> m_blocks; // made at the first piece of a buffer long enough to index
    int m_indexed = 0;                       // blocks indexed
};

// Reads value i of an axis; 0.0 for a missing axis or an index outside it.
class AxisRange {
public:
    static double Read(const Data1D* axis, int i);
};
