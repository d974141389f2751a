// GrpSSOverallRSD: the system-suitability overall RSD plot. The rows are grouped and every
// group's %RSD computed as for the per-group plots; then the groups fold into one series: per
// field the mean of the groups' %RSD with the highest and lowest as its range.
#pragma once

#include "report/plots/suitability/GrpSSRSDPlot.h"

class GrpSSOverallRSD : public RptGrpOf<GrpSSOverallRSD, GrpSSRSDPlot> {
    DECLARE_SERIAL(GrpSSOverallRSD)
public:
    explicit GrpSSOverallRSD(DrawDef* def = nullptr) : RptGrpOf(def) {}

    void LoadData(DefSSRSDPlot* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
};
