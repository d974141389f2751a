// Derived2DFrom3D: a chromatogram derived from the 3-D data of a photodiode-array or
// mass-spectral run: at each time of the run, the values of a band of the spectral axis
// (wavelengths or masses) reduced by an operator, less the value at a reference when one is
// given. Read (of Chrom2D) gives the derived curve over the run's times.
#pragma once

#include "platform/datamodel/signals/Chrom2D.h"

class Chan2DDerived;
class Chrom3D;

class Derived2DFrom3D : public Chrom2D {
    DECLARE_DYNAMIC(Derived2DFrom3D)
public:
    // How the band is reduced at each time.
    enum Operator {
        OpMean = 1, // the band's mean: an absorbance over a bandwidth
        OpSum = 2,  // the band's sum: an extracted-ion chromatogram over a mass window
        OpMax = 3,  // the band's greatest value
    };
    // What TestForValidRange finds.
    enum RangeTest { RangeValid = 0, RangeNoData = 1, RangeOperator = 2, RangeBand = 3, RangeReference = 4 };

    // The band [start, end] (either order) and `reference` (0: none) in units of the
    // spectral axis. The data should pass TestForValidRange; otherwise the curve is empty.
    Derived2DFrom3D(const Chrom3D& data, const CString& name, int op, double start, double end,
                    double reference);

    // RangeValid when the data has points, the channel's operator is known, its band holds at
    // least one value of the spectral axis and lies within it, and its reference (when not 0)
    // lies within the axis; else what is wrong first.
    static int TestForValidRange(const Chrom3D& data, const Chan2DDerived& channel);
    static int TestForValidRange(const Chrom3D& data, int op, double start, double end, double reference);

    // The operator, band and reference, as a legend names the curve: "Mean 240.0-260.0 nm".
    const CString& LabelText() const { return m_labelText; }

private:
    CString m_labelText;
};
