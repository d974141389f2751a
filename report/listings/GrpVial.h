// GrpVial: lists the vials the objects of a run come from: each with its fields, amounts,
// texts and, in projects with molecular-weight distribution options, its molecular weights,
// constants, moments and cumulative percentages, as its definition's section switches ask.
#pragma once

#include "report/listings/GrpObjList.h"

class DefTable;
class VialDB;

class GrpVial : public GrpObjList {
    DECLARE_SERIAL(GrpVial)
public:
    explicit GrpVial(DrawDef* def = nullptr) : GrpObjList(def) {}
    GrpVial(const GrpVial&) = default;
    RptGrp* Clone() const override { return new GrpVial(*this); }
    using RptGrp::operator=;
    void Serialize(CArchive& ar) override;

protected:
    bool IsListed(const CObject* object) const override;
    IdWay WayFrom(int dbClass) const override;
    bool KeepsDuplicates(int dbClass) const override;
    CObject* NewDefault() const override;
    CObject* Fetch(UINT id) const override;
    UINT FetchFailure() const override { return 16717; }
    CString LoadAction(int i, int n) const override { return Position(16716, i, n); }
    CString DrawAction(int i, int n) const override { return Position(16533, i, n); }
    CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) override;

private:
    // One table of a vial's list under the title `title`, drawn with a copy of the listing's
    // definition so that the host's definition keeps its own title.
    CDC* DrawList(CDC* dc, UINT title, const FieldDefs& fields, CObArray& rows, CPoint& pen, CPoint& far,
                  DefTable& table);
};
