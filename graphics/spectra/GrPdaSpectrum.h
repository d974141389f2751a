// GrPdaSpectrum: a photodiode-array (UV) spectrum drawn as a continuous curve, labelled as
// the spectra plots' definitions say.
#pragma once

#include "graphics/chromatograms/GrCurve.h"
#include "platform/framework/types/Missing.h"

class Spectrum;

class GrPdaSpectrum : public GrCurve {
    DECLARE_DYNAMIC(GrPdaSpectrum)
public:
    GrPdaSpectrum() = default;
    GrPdaSpectrum(const GrPdaSpectrum& other) = default;
    GrPdaSpectrum& operator=(const GrPdaSpectrum& other) = default;

    // The spectrum is borrowed and must outlive the object; `n` and `v` are the integer and
    // number label values (unset: -2147483648 and -50000.0).
    void SetSpectrum(Spectrum* s, int n, double v);
    Spectrum* GetSpectrum() const { return m_spectrum; }
    void SetSpectrumLabel(DrawDef2D* def);

private:
    Spectrum* m_spectrum = nullptr;
    int m_intLabel = -2147483648;
    double m_numberLabel = kMissing;
};
