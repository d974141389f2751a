// GrpTriplePlot: for each reported peak of a photodiode-array or mass-spectral result that
// passes the peak filter, three plots of one size: the peak's spectrum, the library spectra
// matched to it, and the peak's spectrum less each of them.
#pragma once

#include "report/plots/spectra/GrpPeakPlot.h"

#include <array>

class GrpTriplePlot : public RptGrpOf<GrpTriplePlot, GrpPeakPlot> {
    DECLARE_SERIAL(GrpTriplePlot)
public:
    explicit GrpTriplePlot(DrawDef* def = nullptr) : RptGrpOf(def) {}
    int TotalProgressTicks() override { return 2 * GetNumObjs() + 1; }
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    // The three plot rectangles of `rect` by arrangement.
    static std::array<CRect, 3> ThirdRects(const CRect& rect, int arrangement);

protected:
    bool TakesResultType(int type) const override;
    bool TakesChrom(const Chrom2D* chrom) const override;
    const PeakFilterDef* Filter() const override;
    const Ids& LegendIds(Ids& own) const override;
};
