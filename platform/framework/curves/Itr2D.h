// A curve: n points (x(i), y(i)) over an x axis. Copies and sub-ranges share the stored
// values, so they are cheap whatever the size of the curve.
#pragma once

#include "platform/framework/curves/Data1D.h"

#include <memory>
#include <vector>

class Itr2D {
public:
    // The least and greatest y found, with where they lie. Callers seed it with minY at the
    // largest double, maxY at its negative and the rest 0; a search only improves on it.
    struct MinMaxInfo {
        double minY;
        double maxY;
        int maxIndex;
        double maxX;
        int minIndex;
        double minX;
    };
    static MinMaxInfo SeededInfo();

    Itr2D(); // empty
    Itr2D(std::vector<double> x, std::vector<double> y);
    // Takes over the axis; the point count is the smaller of the two counts.
    Itr2D(Data1D* xAxis, std::vector<double> y);
    // As above, over a buffer of y values (as a stored channel's floats).
    Itr2D(Data1D* xAxis, Data1DBuffer y);
    Itr2D(const Itr2D& other);
    // The points of `source` whose x lies in [from, to]; empty for a null source.
    Itr2D(const Itr2D* source, double from, double to);
    Itr2D& operator=(const Itr2D& other);
    virtual ~Itr2D();

    // An empty curve whose failure flag is set: reading the data failed.
    static Itr2D* MakeFailed();

    int Count() const { return m_y.Count(); }
    int Failed() const { return m_failed; }
    void SetFailed(int failed) { m_failed = failed; }
    const Data1D* XAxis() const { return m_x.get(); }
    const Data1DBuffer& YData() const { return m_y; }
    double XAt(int i) const { return AxisRange::Read(m_x.get(), i); }
    double YAt(int i) const { return i >= 0 && i < Count() ? m_y.Value(i) : 0.0; }

    // y at any x: linear between the neighbouring points, the end value beyond the ends,
    // 0.0 for an empty curve.
    double Y(double x) const;

    void GetMinMaxInfo(MinMaxInfo* info) const;
    // Over the points whose x lies in [from, to].
    void GetMinMaxInfo(MinMaxInfo* info, double from, double to) const;

protected:
    void Assign(Data1D* xAxis, Data1DBuffer y);
    // Shares points first .. first + count - 1 of `source`.
    void AssignSlice(const Itr2D& source, int first, int count);
    void ScanMinMax(MinMaxInfo* info, int first, int last) const;

private:
    std::unique_ptr<Data1D> m_x;
    Data1DBuffer m_y;
    int m_failed = 0;
};
