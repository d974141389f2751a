// Spectrum: a UV or mass spectrum, taken from 3-D data at a time or read from the
// database (extracted spectra and library spectra, identified by id and date).
// UVSpectrum and MSSpectrum are the two kinds; MSSpectrumWiley is a library mass
// spectrum with a stored chemical structure.
#pragma once

#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/types/IdentDates.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

#include <vector>

class Chrom3D;
class Result;

class Spectrum : public CObject {
    DECLARE_DYNCREATE(Spectrum)
public:
    enum { TypeUV = 3, TypeMS = 4 };

    Spectrum() = default;
    Spectrum(const Spectrum&) = default;
    Spectrum& operator=(const Spectrum&) = default;

    // A new spectrum of the 3-D data at `time` (a UVSpectrum for photodiode-array data, an
    // MSSpectrum for mass spectra), smoothed over `smoothing` points and differentiated
    // `derivative` times (0 to 2); `param`, a, b and c are kept with it. Null without data.
    static Spectrum* Make(Chrom3D* data, Result* result, double time, int peakIndex, double param,
                          int smoothing, int derivative, int a, int b, int c);
    // A new spectrum of the stored spectrum or library spectrum with that identity, of its
    // own class; null when there is none.
    static Spectrum* MakeFetchPoly(IdentDate& ident);

    // Works the stored curve over by the processing settings the spectrum has taken (see
    // UVSpectrum::SetProcessing and MSSpectrum::SetThreshold); the base keeps it as it is.
    virtual void Recompute() {}

    // The spectrum's curve, owned by the spectrum.
    Itr2D* Data() { return &m_data; }
    const Itr2D* Data() const { return &m_data; }
    // The curve's largest y; 0 for an empty curve.
    double LargestY() const;
    // Scales the curve so that its largest y is that of `reference`, so that a library
    // spectrum compares with a measured one point by point; a curve whose largest y is 0
    // stays as it is.
    void ScaleTo(const Spectrum& reference);

    UINT m_id = 0; // 0 for a spectrum made from data
    OraDate m_dated;
    int m_type = 0;
    double m_time = kMissing;
    int m_kind = 0; // the role of the spectrum in a plot, chosen by the caller
    int m_peakIndex = -1;
    UINT m_chromId = 0, m_resultId = 0, m_peakId = 0;
    UINT m_library = 0; // the library of a library spectrum, else 0
    CString m_name;
    double m_param = kMissing;
    int m_smoothing = 0, m_derivative = 0, m_a = 0, m_b = 0, m_c = 0;
    Itr2D m_data;
    // A value per point beside the curve (a mass spectrum's accurate masses); empty when none.
    Data1DBuffer m_values;

protected:
    // Takes the spectrum at `time` from the data, smoothed and differentiated by the settings.
    void Extract(const Chrom3D* data, const Result* result, double time);
    // Reads the extracted spectrum (table spectrum) of that identity; false when none.
    bool FetchExtracted(const IdentDate& ident);
};

class UVSpectrum : public Spectrum {
    DECLARE_DYNCREATE(UVSpectrum)
public:
    UVSpectrum() { m_type = TypeUV; }
    UVSpectrum(Chrom3D* data, Result* result, double time);
    UVSpectrum(Chrom3D* data, Result* result, int peakIndex, double time);

    // Reads the extracted or library UV spectrum of that identity: 0 on success, nonzero
    // (the spectrum left empty) when there is none.
    int Fetch(const IdentDate& ident);

    // The processing a table asks for: a moving average `smoothing` wide (in the curve's x
    // units, nm; 0 or less: none), then `derivative` differentiations (0 to 2).
    void SetProcessing(double smoothing, int derivative);
    // The processing a plot asks for: a moving average over `points` points (0: none), then
    // `derivative` differentiations (0 to 2).
    void SetProcessingPoints(int points, int derivative);
    void Recompute() override;

    double m_smoothingWidth = 0.0;
    int m_smoothingPoints = 0; // used while no width is set
};

class MSSpectrum : public Spectrum {
    DECLARE_DYNCREATE(MSSpectrum)
public:
    MSSpectrum() { m_type = TypeMS; }
    MSSpectrum(Chrom3D* data, Result* result, double time);
    MSSpectrum(Chrom3D* data, Result* result, int peakIndex, double time);

    // A new mass spectrum of that identity (an MSSpectrumWiley when the library holds its
    // structure); `number` receives its library. Null when there is none.
    static MSSpectrum* MakeAndFetch(IdentDate& ident, unsigned& number);

    // Lines below `percent` of the base peak are left out when recomputing (0 or less: none).
    void SetThreshold(double percent) { m_threshold = percent; }
    void Recompute() override;

    double m_threshold = 0.0;
};

class MSSpectrumWiley : public MSSpectrum {
    DECLARE_DYNCREATE(MSSpectrumWiley)
public:
    CString m_formula;
    double m_molWeight = kMissing;
    std::vector<BYTE> m_structure; // the stored structure, as the library keeps it
};
