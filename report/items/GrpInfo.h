// GrpInfo: one item of run information on a report page: date, time, user, project, report
// method, software version, the extra text, the project's fields and options, its custom
// fields, or the page number, which a printed page holds as a page-number comment resolved
// when it is played.
#pragma once

#include "report/engine/RptGrp.h"

class DefInfo;

class GrpInfo : public RptGrp {
    DECLARE_SERIAL(GrpInfo)
public:
    explicit GrpInfo(DrawDef* def = nullptr) : RptGrp(def) {}
    GrpInfo(const GrpInfo&) = default;
    RptGrp* Clone() const override { return new GrpInfo(*this); }
    using RptGrp::operator=;
    void Serialize(CArchive& ar) override;
    int TotalProgressTicks() override { return 1; }
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    // The value text of the item.
    void LoadData(CString& text, DefInfo* def);

private:
    int DrawProjectInfo(CDC*& dc, DefInfo* def, const CRect& rect);
    // The project's custom fields as a table; nothing when it defines none.
    int DrawCustomFields(CDC*& dc, DefInfo* def, const CRect& rect);
};
