// GrSpectrumIndex: the marks of a spectrum index on its chromatogram: a dotted line at the
// time of each spectrum of every indexed peak, in the pen of the spectrum's kind, and the
// number in the index of every peak that the chromatogram leaves unnamed.
#pragma once

#include "graphics/drawing/Grob.h"

class Peak;
class SIInfo;

class GrSpectrumIndex : public Grob {
    DECLARE_DYNAMIC(GrSpectrumIndex)
public:
    GrSpectrumIndex() = default;
    GrSpectrumIndex(const GrSpectrumIndex& other) = default;
    GrSpectrumIndex& operator=(const GrSpectrumIndex& other) = default;

    // The index is borrowed and must outlive every drawing.
    void SetSIInfo(SIInfo* info) { m_info = info; }

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    int Picked(MDC*, DrawDef2D*, PickRegion) override { return 0; }

private:
    void DrawMark(MDC* dc, DrawDef2D* def, const Itr2D& chrom, int kind, double t);
    // The chromatogram is drawn before the marks by a plot of its own: the room of the marks' labels
    // learns it here.
    void MarkCurve(MDC* dc, const Itr2D& chrom);
    void DrawPeakNumber(MDC* dc, DrawDef2D* chromDef, const Itr2D& chrom, Peak* peak, int number);

    SIInfo* m_info = nullptr;
};
