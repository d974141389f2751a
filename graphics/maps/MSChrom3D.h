// MSChrom3D and MSStick3D: mass-spectrometer data in a 3-D plot. MSChrom3D paints each z slice
// of the binned data as a filled silhouette closed by the baseline at intensity 0, one pen per
// slice, back to front; MSStick3D draws each binned point as a stick from its intensity down
// to the baseline in the colours of the level bands it crosses.
#pragma once

#include "graphics/drawing/Grob3D.h"

class Chrom3DMS;

class MSChrom3D : public Grob3D {
public:
    MSChrom3D() = default;
    MSChrom3D(const MSChrom3D& other) = default;
    MSChrom3D& operator=(const MSChrom3D& other) = default;

    Grob3D* Clone() const override { return new MSChrom3D(*this); }
    // Keeps the data and makes the definition's level limits its intensity range.
    void SetChrom(Chrom3DMS* chrom, DefContour* def);
    void Draw(MDC3D* dc, DrawDef2D* def) override;

private:
    Chrom3DMS* chrom = nullptr; // not owned
};

class MSStick3D : public Grob3D {
public:
    // A binned point holding this value has no stick.
    static constexpr double NoValue = -3.4028234663852886e38;

    MSStick3D() = default;
    MSStick3D(const MSStick3D& other) = default;
    MSStick3D& operator=(const MSStick3D& other) = default;

    Grob3D* Clone() const override { return new MSStick3D(*this); }
    // Keeps the data, drops the binned data at once and makes the definition's level limits
    // its intensity range.
    void SetChrom(Chrom3DMS* chrom, DefContour* def);
    void Draw(MDC3D* dc, DrawDef2D* def) override;

private:
    Chrom3DMS* chrom = nullptr; // not owned
};
