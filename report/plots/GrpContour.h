// GrpContour: the contour map of one 3-D chromatogram per plot, with the level legend on the
// side the definition chooses. Loading and printing are those of the 3-D plot group.
#pragma once

#include "report/plots/Grp3D.h"

class GrpContour : public Grp3DBase {
    DECLARE_SERIAL(GrpContour)
public:
    explicit GrpContour(DrawDef* def = nullptr) : Grp3DBase(def) {}
    GrpContour(const GrpContour& other) : Grp3DBase(other) { ResetData(); }
    virtual GrpContour& operator=(const GrpContour& other);
    RptGrp& operator=(const RptGrp& other) override;
    RptGrp* Clone() const override { return new GrpContour(*this); }
    void Serialize(CArchive& ar) override;

protected:
    UINT LoadingString() const override { return 16686; }
    UINT DrawingString() const override { return 16688; }
    CDC* DrawPlot(CDC* dc, DefContour* def, CRect& whole) override;
};
