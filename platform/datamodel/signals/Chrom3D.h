// Chrom3D: the 3-D data of a chromatogram, a grid of times (x) by wavelengths or masses
// (z), beside the chromatogram's own channel. Chrom3DPDA holds photodiode-array UV data
// (type 3), Chrom3DMS mass spectra (type 4).
#pragma once

#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/framework/curves/Itr3D.h"

class Chrom3D : public Chrom2D {
    DECLARE_DYNAMIC(Chrom3D)
public:
    // Reads chromatogram `id` with its grid; false when there is none. A damaged or missing
    // grid reads as an empty one.
    bool Fetch(UINT id);
    // The same for a chromatogram whose row was read as `row`, without reading it again.
    void FetchGrid(const Chrom2D& row);

    int Type() const { return m_type; }
    // A new grid of all data, or of the part within [xFrom, xTo] by [zFrom, zTo]; the
    // caller deletes it. (Chrom2D::Read gives the channel.)
    Itr3D* Read() const;
    Itr3D* Read(double xFrom, double xTo, double zFrom, double zTo) const;
    // The spectrum (z against intensity) at the x nearest to `time`; empty without data.
    Itr2D SpectrumAt(double time) const;
    // The times (x) and the spectral axis (z: wavelengths or masses); null without data.
    const Data1D* TimeAxis() const { return m_grid.XAxis(); }
    const Data1D* SpectralAxis() const { return m_grid.ZAxis(); }
    // Lets the grid go, for a holder of the run's channel alone (an overlay).
    void FreeGrid() { m_grid = Itr3D(); }

protected:
    Chrom3D() = default;
    // Reads the grid of the chromatogram read; a damaged or missing one reads as an empty one.
    void ReadGrid();

    Itr3D m_grid;
};

class Chrom3DPDA : public Chrom3D {
    DECLARE_DYNCREATE(Chrom3DPDA)
public:
    Chrom3DPDA() { m_type = TypePDA; }

    // A new curve of the run's dark spectrum (wavelength against the diodes' reading with the
    // lamp shut), or null when none is stored or it is damaged. The caller deletes it.
    Itr2D* ReadDarkSpectrum() const;
};

class Chrom3DMS : public Chrom3D {
    DECLARE_DYNCREATE(Chrom3DMS)
public:
    Chrom3DMS() { m_type = TypeMS; }
};
