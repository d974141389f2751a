// GrpRptMth: lists report methods: each method's heading and fields, then list by list the
// groups it holds, each with its kind of definition, the definition's settings and the
// tables of its columns, their summaries or its plot's legend fields. A run on report
// method ids lists those; any other run lists the method being generated.
#pragma once

#include "report/listings/GrpObjList.h"

class DefTable;
class FieldCol;

class GrpRptMth : public GrpObjList {
    DECLARE_SERIAL(GrpRptMth)
public:
    explicit GrpRptMth(DrawDef* def = nullptr) : GrpObjList(def) {}
    GrpRptMth(const GrpRptMth& other) : GrpObjList(other) {}
    RptGrp* Clone() const override { return new GrpRptMth(*this); }
    void Serialize(CArchive& ar) override;

protected:
    bool IsListed(const CObject* object) const override;
    IdWay WayFrom(int dbClass) const override;
    bool KeepsDuplicates(int dbClass) const override;
    CObject* Fetch(UINT id) const override;
    CString LoadAction(int i, int n) const override { return Position(16697, i, n); }
    CString DrawAction(int i, int n) const override;
    UINT FetchFailure() const override { return 16699; }
    bool ListsGeneratedMethod(int dbClass) const override;
    CObject* NewDefault() const override;
    CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) override;

    // One group of the method: its kind and settings, then what its kind adds.
    CDC* DrawGrp(CDC* dc, CPoint& pen, const CRect& rect, RptGrp* grp);
    CDC* DrawType(CDC* dc, CPoint& pen, const CRect& rect, RptGrp* grp);

private:
    // A table's columns, their summaries and its extra column with its summaries.
    CDC* DrawColumns(CDC* dc, CPoint& pen, const CRect& rect, const DefTable& listed);
    // The summaries of a column, titled by `titleId` formatted with its name; none when it
    // has none.
    CDC* DrawSums(CDC* dc, CPoint& pen, const CRect& rect, UINT titleId, FieldCol& col);
};
