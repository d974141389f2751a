// A grid of intensities over two axes: x (time) and z (wavelength or mass), stored x by x
// (each x holds its z values in a row). Copies and sub-grids share the stored values.
#pragma once

#include "platform/framework/curves/Data1D.h"
#include "platform/framework/curves/Itr2D.h"

#include <memory>
#include <vector>

class Itr3D {
public:
    // The 2-D record (indexes and positions along x) followed by the z of the least and of
    // the greatest value. Seeded and improved on like the 2-D record.
    struct MinMaxInfo : Itr2D::MinMaxInfo {
        double minZ;
        double maxZ;
    };
    static MinMaxInfo SeededInfo();

    Itr3D(); // empty
    // Takes over both axes; `values` holds xAxis->Count() rows of zAxis->Count() values.
    // A grid whose sizes disagree is empty.
    Itr3D(Data1D* xAxis, Data1D* zAxis, std::vector<double> values);
    // As above, over a buffer of values (as a stored grid's floats).
    Itr3D(Data1D* xAxis, Data1D* zAxis, Data1DBuffer values);
    Itr3D(const Itr3D& other);
    // The part of `source` whose x lies in [xFrom, xTo] and z in [zFrom, zTo].
    Itr3D(const Itr3D* source, double xFrom, double xTo, double zFrom, double zTo);
    Itr3D& operator=(const Itr3D& other);
    virtual ~Itr3D();

    int XCount() const { return m_nx; }
    int ZCount() const { return m_nz; }
    bool IsEmpty() const { return m_nx == 0 || m_nz == 0; }
    const Data1D* XAxis() const { return m_x.get(); }
    const Data1D* ZAxis() const { return m_z.get(); }
    double XAt(int xIndex) const { return AxisRange::Read(m_x.get(), xIndex); }
    double ZAt(int zIndex) const { return AxisRange::Read(m_z.get(), zIndex); }

    // The value at (xIndex, zIndex); 0.0 outside the grid.
    double Y(int xIndex, int zIndex) const;
    // Copies `count` values of row xIndex from firstZ on; the part outside the grid is 0.0.
    void ReadChunkOfZ(double* buffer, int xIndex, int firstZ, int count) const;
    // Copies `count` values of row xIndex as floats: those at firstZ, firstZ + step, and on; a
    // value outside the grid is 0.
    void ReadSpacedZ(float* buffer, int xIndex, int firstZ, int step, int count) const;
    // Improves `info` with the least and greatest values and their first places, passing over
    // NaN and, with `finiteOnly` (a scale's range), the infinities.
    void GetMinMaxInfo(MinMaxInfo* info, bool finiteOnly = false) const;

protected:
    void Assign(Data1D* xAxis, Data1D* zAxis, Data1DBuffer values, int stride, size_t offset);

private:
    // Takes over both axes when `values` holds exactly their rows.
    void AssignWhole(Data1D* xAxis, Data1D* zAxis, Data1DBuffer values);
    size_t At(int xIndex, int zIndex) const {
        return m_offset + static_cast<size_t>(xIndex) * m_stride + static_cast<size_t>(zIndex);
    }

    std::unique_ptr<Data1D> m_x;
    std::unique_ptr<Data1D> m_z;
    Data1DBuffer m_values; // all stored rows, shared by copies and parts
    int m_nx = 0;
    int m_nz = 0;
    int m_stride = 0; // values per stored row
    size_t m_offset = 0;
};

// A grid reduced to at most xBins by zBins cells over the given ranges. Each cell holds the
// greatest value of its block when `maxima` is set (so no peak vanishes), else the mean;
// a cell's coordinates are the middle of its block. A null source gives an empty grid.
class Itr3DBunching : public Itr3D {
public:
    Itr3DBunching(const Itr3D* source, double xFrom, double xTo, int xBins, double zFrom, double zTo,
                  int zBins, bool maxima);
};
