// Lines and rectangles on a report page: a pen, a background painted behind styled pens and
// hatches unless transparent, and for a rectangle its fill.
#pragma once

#include "report/engine/RptGrp.h"

class GrpLine : public RptGrp {
    DECLARE_SERIAL(GrpLine)
public:
    explicit GrpLine(DrawDef* def = nullptr) : RptGrp(def) {}
    GrpLine(const GrpLine&) = default;
    RptGrp* Clone() const override { return new GrpLine(*this); }
    using RptGrp::operator=;
    void Serialize(CArchive& ar) override;
    int TotalProgressTicks() override { return 1; }
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

protected:
    // The drawing shared with rectangles: `brush` null for a line.
    CDC* DrawShape(CDC* dc, DrawDef* def, const LOGBRUSH* brush);
};

class GrpRect : public GrpLine {
    DECLARE_SERIAL(GrpRect)
public:
    explicit GrpRect(DrawDef* def = nullptr) : GrpLine(def) {}
    GrpRect(const GrpRect&) = default;
    RptGrp* Clone() const override { return new GrpRect(*this); }
    using RptGrp::operator=;
    void Serialize(CArchive& ar) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
};
