// GrpContour: the contour map of one 3-D chromatogram per plot, with the level legend on the
// side the definition chooses. Loading and printing are those of the 3-D plot group.
#pragma once

#include "report/plots/spectra/Grp3D.h"

class GrpContour : public RptGrpOf<GrpContour, Grp3DBase> {
    DECLARE_SERIAL(GrpContour)
public:
    explicit GrpContour(DrawDef* def = nullptr) : RptGrpOf(def) {}

protected:
    UINT LoadingString() const override { return 16686; }
    UINT DrawingString() const override { return 16688; }
    CDC* DrawPlot(CDC* dc, DefContour* def, CRect& whole) override;
};
