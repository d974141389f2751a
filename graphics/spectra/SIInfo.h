// The spectrum index of a 3-D result: for every integrated peak a row of spectra taken at
// characteristic times (apex, half-height points of both edges, start and end, two offsets
// between retention time and the ends, the stored photodiode-array times) and the spectrum
// of its first library hit. SIPeak is one row, SIInfo the index with the ranges of the data.
#pragma once

#include "platform/framework/types/MObArray.h"

class Chrom2D;
class Chrom3D;
class DefSpecIndex;
class Peak;
class Result;
class Spectrum;

class SIPeak : public CObject {
public:
    // The slots of a peak's spectra: the apex, the two inflections, the two ends, the two offsets, the four
    // photodiode-array times and the library hit.
    enum {
        ApexSlot = 0,
        InflectionSlot = 1,
        EndSlot = 3,
        OffsetSlot = 5,
        PdaTimeSlot = 7,
        LibraryHitSlot = 11
    };
    enum { SlotCount = 13 };
    // The kind of the spectrum of each slot, which chooses its pen.
    static constexpr int SlotKind[SlotCount] = {4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11, 3, 0};

    SIPeak(Peak* peak, int index) : m_peak(peak), m_peakIndex(index) {}
    // Copies hold their own spectra, as plain Spectrum objects.
    SIPeak(const SIPeak& other);
    SIPeak& operator=(const SIPeak& other);
    ~SIPeak() override;
    virtual SIPeak* Clone() const { return new SIPeak(*this); }

    void DeleteSpectra();

    Peak* m_peak;                        // not owned
    Spectrum* m_spectra[SlotCount] = {}; // owned, null when not made
    int m_peakIndex;                     // position in the result's whole peak list

private:
    void CopyCommon(const SIPeak& other);
};

class SIPeaks : public MObArray {
public:
    SIPeaks() : MObArray(1) {}
    SIPeaks(const SIPeaks& other);
    SIPeaks& operator=(const SIPeaks& other);
    SIPeak* GetAt(int i) const { return static_cast<SIPeak*>(MObArray::GetAt(i)); }
};

class SIInfo {
public:
    explicit SIInfo(DefSpecIndex* def) : m_def(def) {}
    SIInfo(const SIInfo& other) = default;
    SIInfo& operator=(const SIInfo& other) = default;
    ~SIInfo() = default;

    void SetDrawDef(DefSpecIndex* def) { m_def = def; }
    // Takes the data's ranges and lists the result's integrated peaks; unusable data (fewer
    // than two times or wavelengths) empties the list. Without a result the list stays.
    void SetData(Chrom3D* data, Chrom2D* chrom, Result* result);
    // Makes every spectrum of every peak anew, as the definition asks.
    void UpdateSpectra();

    SIPeaks m_peaks;
    double m_firstTime = 0.0, m_lastTime = 0.0;
    double m_firstWavelength = 0.0, m_lastWavelength = 0.0;
    Result* m_result = nullptr;
    Chrom2D* m_chrom = nullptr;
    Chrom3D* m_data = nullptr;
    DefSpecIndex* m_def = nullptr;

    // The time of the last point above half height on each edge, next to the crossing; the
    // apex time when the edge has fewer than two points.
    double CalcInflection1(Peak* peak, Chrom2D* chrom) const;
    double CalcInflection2(Peak* peak, Chrom2D* chrom) const;
    // `percent` of the way from the retention time to the start or to the end, within the
    // data's time range.
    double CalcOffset1(Peak* peak, double percent) const;
    double CalcOffset2(Peak* peak, double percent) const;

protected:
    Spectrum* CreateSpectrum(double time, int peakIndex, int kind);

private:
    double ClampTime(double t) const;
    Spectrum* LibraryHitSpectrum(Peak* peak) const;
};
