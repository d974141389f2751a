// The simple page groups: a block of text, a picture and a page break, each on one
// definition and loading no data. Lines and rectangles are in GrpLine.h.
#pragma once

#include "report/engine/RptGrp.h"

class GrpText : public RptGrp {
    DECLARE_SERIAL(GrpText)
public:
    explicit GrpText(DrawDef* def = nullptr) : RptGrp(def) {}
    GrpText(const GrpText&) = default;
    RptGrp* Clone() const override { return new GrpText(*this); }
    using RptGrp::operator=;
    void Serialize(CArchive& ar) override;
    int TotalProgressTicks() override { return 1; }
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    // The standard print of a group: action 16619, one tick, then fitted and drawn.
    static CDC* StandardPrint(RptGrp& group, CDC* dc, DrawDef* def);
};

class GrpBitmap : public RptGrp {
    DECLARE_SERIAL(GrpBitmap)
public:
    explicit GrpBitmap(DrawDef* def = nullptr) : RptGrp(def) {}
    GrpBitmap(const GrpBitmap&) = default;
    RptGrp* Clone() const override { return new GrpBitmap(*this); }
    using RptGrp::operator=;
    void Serialize(CArchive& ar) override;
    int TotalProgressTicks() override { return 1; }
    CDC* Print(CDC* dc, DrawDef* def) override { return GrpText::StandardPrint(*this, dc, def); }
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
};

class GrpPage : public RptGrp {
    DECLARE_SERIAL(GrpPage)
public:
    explicit GrpPage(DrawDef* def = nullptr) : RptGrp(def) {}
    GrpPage(const GrpPage&) = default;
    RptGrp* Clone() const override { return new GrpPage(*this); }
    using RptGrp::operator=;
    void Serialize(CArchive& ar) override;
    int TotalProgressTicks() override { return 1; }
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
};
