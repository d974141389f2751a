// GrpPurity: the spectral purity of the peaks of photodiode-array results. Each reported peak
// that passes the peak filter gets a group rectangle with a legend of its field values and up
// to four purity plots, one per purity pass, laid out by the definition's placement side.
#pragma once

#include "report/plots/spectra/GrpPeakPlot.h"

#include <vector>

class DefPurity;
class PeakPDA;

class GrpPurity : public RptGrpOf<GrpPurity, GrpPeakPlot> {
    DECLARE_SERIAL(GrpPurity)
public:
    explicit GrpPurity(DrawDef* def = nullptr) : RptGrpOf(def) {}
    int TotalProgressTicks() override { return 2 * GetNumObjs(); }
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    CDC* DrawLegend(CDC* dc, DefPurity* def, CRect& rect, Peak* peak);
    CDC* DrawPass(CDC* dc, DefPurity* def, int pass, CRect& rect, PeakPDA* peak);

    // The rectangles of `n` plots in `rect` by placement side; none for more than four.
    static std::vector<CRect> PassRects(const CRect& rect, int n, int side);

protected:
    bool TakesResultType(int type) const override;
    bool TakesChrom(const Chrom2D*) const override { return true; }
    const PeakFilterDef* Filter() const override;
    const Ids& LegendIds(Ids& own) const override;
};
