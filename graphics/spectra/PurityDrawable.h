// PurityDrawable: the peak purity plot of a photodiode-array peak: the chromatogram zoomed
// onto the peak, the purity and threshold curves of one purity pass on the alternate y axis,
// the peak's apex line and numbered marks at the times of the passes.
#pragma once

#include "graphics/drawing/PlotDrawable2D.h"

class Chrom2D;
class GrChrom;
class GrCurve;
class Result;

class PurityDrawable : public PlotDrawable2D {
public:
    // The pens of the definition's table it draws with: the apex line, the chromatogram, the purity
    // curve, and the threshold curve with the marks of the passes.
    static constexpr int ApexPen = 5, ChromPen = 8, PurityPen = 9, ThresholdPen = 10;

    explicit PurityDrawable(DrawDef2D* def = nullptr);
    ~PurityDrawable() override;

    using PlotDrawable2D::SetDrawDef;
    void SetDrawDef(DrawDef2D* def, int deleteOld) override;
    // Shows peak `peakIndex` of a photodiode-array result with purity pass `pass` (negative:
    // none). The views framing the peak are the drawable's own; the definition is not changed.
    void DisplayPeak(Chrom2D* chrom, Result* result, int peakIndex, int pass);
    void DrawObjects(CDC* dc) override;

    const CString& Title() const { return m_title; }
    const CString& Subtitle() const { return m_subtitle; }
    GrChrom* ChromGrob() const { return m_chromGrob; }
    GrCurve* PurityCurve() const { return m_purity; }
    GrCurve* ThresholdCurve() const { return m_threshold; }

private:
    bool YShown() const;
    void DeleteCurves();
    void DrawPassMarks(CDC* dc, const Itr2D& full);

    CString m_title;
    CString m_subtitle;
    GrChrom* m_chromGrob = nullptr; // owned
    GrCurve* m_purity = nullptr;    // owned, pen 9
    GrCurve* m_threshold = nullptr; // owned, pen 10
    int m_pass = -1;
};
