// GrpSampleSet: lists the sample sets the objects of a run come from, each with its fields.
#pragma once

#include "report/listings/GrpObjList.h"

// Supplies GrpObjList with what is particular to sample sets: which objects qualify, how other ids
// lead to one, and how one is loaded and drawn. It adds no data members, so the defaulted copy
// constructor has nothing extra to copy.
class GrpSampleSet : public GrpObjList {
    DECLARE_SERIAL(GrpSampleSet)
public:
    explicit GrpSampleSet(DrawDef* def = nullptr) : GrpObjList(def) {}
    GrpSampleSet(const GrpSampleSet&) = default;
    // Returns a new heap object, which the caller has to delete.
    RptGrp* Clone() const override { return new GrpSampleSet(*this); }
    using RptGrp::operator=;
    void Serialize(CArchive& ar) override;

protected:
    bool IsListed(const CObject* object) const override;
    IdWay WayFrom(int dbClass) const override;
    CObject* NewDefault() const override;
    CObject* Fetch(UINT id) const override;
    UINT FetchFailure() const override { return 16703; }
    CString LoadAction(int i, int n) const override { return Position(16700, i, n); }
    CString DrawAction(int i, int n) const override { return Position(16702, i, n); }
    CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) override;
};
