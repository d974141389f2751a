// GrChrom: the curve object of one chromatogram with its integrated peaks. Every drawing
// reduces the visible part of the chromatogram to 2000 points; extents and peak framing use
// the full data. The peaks are annotated with baselines, drop lines, markers, labels, the
// highlighted peak and the numbered fraction marks.
#pragma once

#include "graphics/chromatograms/GrCurve.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"

#include <vector>

class Chrom2D;
class Peak;
class Peaks;

class GrChrom : public GrCurve {
    DECLARE_DYNAMIC(GrChrom)
public:
    // Points of the curve drawn for the visible x range.
    static constexpr int DrawnPoints = 2000;
    // The definition's pens of the baselines, drop lines and peak marks, and of the fraction marks.
    static constexpr int PeakPen = 5;
    static constexpr int FractionPen = 4;

    GrChrom();
    GrChrom(const GrChrom& other);
    GrChrom& operator=(const GrChrom& other);
    ~GrChrom() override;

    // Reads the chromatogram's data (null detaches it); the chromatogram must outlive the
    // object or be detached.
    void SetChrom(Chrom2D* chrom);
    // The peaks drawn on the chromatogram, owned elsewhere; null removes them.
    void SetPeaks(Peaks* peaks) { m_peaks = peaks; }
    Chrom2D* GetChrom() const { return m_chrom; }
    Peaks* GetPeaks() const { return m_peaks; }
    const Itr2D* GetFullCurve() const { return m_fullCurve; }

    void Draw(MDC* dc, DrawDef2D* def, int select) override;
    // The curve's extent, or the y range of the definition's peak scaling mode.
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;
    // The world rectangle that frames the highlighted peak; left 0 and right -1 when there is
    // nothing to frame.
    FRect ScaleToPeak(int wholeRun);

    int Picked(MDC* dc, DrawDef2D* def, PickRegion region) override;
    int PickedPeak(Peak* peak, PickRegion region);
    int PickedPeakMarker(MDC* dc, Peak* peak, PickRegion region);

    // Peak annotation.
    void DrawPeaks(MDC* dc, DrawDef2D* def);
    void DrawPeak(MDC* dc, Peak* peak);
    void DrawPeakName(MDC* dc, DrawDef2D* def, Peak* peak);
    // The labels of `peaks` placed together, upright each in a column of its own, clear of the curve,
    // of one another and of the plot's frame: how labels stand whose side is left to the plot.
    void DrawUprightPeakNames(MDC* dc, DrawDef2D* def, const DefChrom& settings,
                              const std::vector<Peak*>& peaks);
    static void MakePeakName(CString& out, DrawDef2D* def, Peak* peak);
    static void DrawPeakMarker(MDC* dc, CPoint at, DefChrom::MarkerType type, int size);
    // The numbered fraction-collection marks.
    void DrawTickMarks(MDC* dc, DrawDef2D* def);

    // Pick results of the last Picked.
    int m_curveHit = 0;
    int m_peakHit = 0;
    int m_startMarkerHit = 0;
    int m_endMarkerHit = 0;
    int m_valleyStartMarkerHit = 0;
    int m_valleyEndMarkerHit = 0;
    int m_curveHitCtrl = 0;
    int m_ctrlNoted = 0;
    int m_highlightedPeak = -1; // the peak highlighted and framed; -1 none
    int m_pickedMarkerPeak = -1;
    // Tick marks are drawn even when the definition keeps them to the first chromatogram.
    int m_forceTickMarks = 0;

    // How the y range follows the peaks (the definition's m_yScaling; its archive keeps the int).
    enum PeakScale {
        WholeCurve = 0,       // the curve's own y range
        TallestApex = 1,      // up to the tallest apex in the x range
        SecondApex = 2,       // up to the second tallest apex, so one large peak may go off scale
        PeakEnds = 3,         // around the curve at the peaks' starts and ends
        PercentOfTallest = 4, // up to a percentage of the tallest apex
    };

private:
    void CopyCommon(const GrChrom& other);
    void DeleteCurves();
    bool FullCurveUsable() const;
    // Draws the full curve reduced over [from, to], keeping the reduction drawn already where it
    // covers the same points, as a page's plot of a whole run does.
    void ReduceOver(double from, double to);
    // The index of `peak` in the peak list, or -1.
    int PeakIndex(const Peak* peak) const;
    FRect PeakScaling(DrawDef2D* def, const FRect& limits, FRect r);
    void DrawFractionMark(MDC* dc, double x);

    Chrom2D* m_chrom = nullptr;
    Peaks* m_peaks = nullptr;
    Itr2D* m_fullCurve = nullptr; // owned; the drawn curve (m_curve) is owned too
    // The full curve's points the drawn curve reduces; none when it is no reduction of them.
    int m_reducedFirst = 0;
    int m_reducedLast = -1;
};
