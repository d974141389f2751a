// MatchDrawable: the library match plot: the spectrum of one peak of a photodiode-array or
// mass result with the library spectra of up to three of its hits, one object and one
// caption each. The captions are shown on screen and left out of reports.
#pragma once

#include "graphics/drawing/PlotDrawable2D.h"

class Chrom3D;
class GrCurve;
class Result;
class Spectrum;

class MatchDrawable : public PlotDrawable2D {
public:
    enum { HitCount = 3 };
    // The peak's spectrum's pen, and the first hit's: each further hit takes the next.
    static constexpr int PeakPen = 3, FirstHitPen = 4;

    explicit MatchDrawable(DrawDef2D* def = nullptr);
    ~MatchDrawable() override;

    // Shows peak `peak` (from 0) of the result with its hits; an invalid peak or a result
    // that is neither UV nor mass leaves the plot empty.
    void DisplayPeak(Chrom3D* data, Result* result, int peak);
    void DrawObjects(CDC* dc) override;

    const CString& PeakCaption() const { return m_peakCaption; }
    const CString& HitCaption(int k) const { return m_hitCaptions[k]; }
    GrCurve* PeakGrob() const { return m_peakGrob; }
    GrCurve* HitGrob(int k) const { return m_hitGrobs[k]; }

private:
    void ClearGrobs();
    // The hit's library spectrum and its object; false when the spectrum cannot be fetched.
    bool LoadHit(int k, CObject* hit, int resultType);
    // Scales a library spectrum to the peak's spectrum.
    void ScaleToPeak(Spectrum& hit) const;

    CString m_peakCaption;
    CString m_hitCaptions[HitCount];
    GrCurve* m_peakGrob = nullptr; // owned by the object list
    GrCurve* m_hitGrobs[HitCount] = {};
    Spectrum* m_peakSpectrum = nullptr; // owned
    Spectrum* m_hitSpectra[HitCount] = {};
};
