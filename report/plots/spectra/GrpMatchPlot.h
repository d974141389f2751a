// GrpMatchPlot: for each reported peak of a photodiode-array or mass-spectral result that
// passes the peak filter, the peak's spectrum with its library-match hits, and a legend of the
// peak's field values.
#pragma once

#include "report/plots/spectra/GrpPeakPlot.h"

class GrpMatchPlot : public RptGrpOf<GrpMatchPlot, GrpPeakPlot> {
    DECLARE_SERIAL(GrpMatchPlot)
public:
    explicit GrpMatchPlot(DrawDef* def = nullptr) : RptGrpOf(def) {}
    int TotalProgressTicks() override { return 2 * GetNumObjs() + 1; }
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

protected:
    bool TakesResultType(int type) const override;
    bool TakesChrom(const Chrom2D* chrom) const override;
    const PeakFilterDef* Filter() const override;
    const Ids& LegendIds(Ids& own) const override;
};
