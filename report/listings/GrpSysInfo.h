// GrpSysInfo: lists the chromatographic system configurations the objects of a run were
// acquired on: for each its heading, its fields and a block of fields per instrument.
#pragma once

#include "report/listings/GrpObjList.h"

class GrpSysInfo : public GrpObjList {
    DECLARE_SERIAL(GrpSysInfo)
public:
    explicit GrpSysInfo(DrawDef* def = nullptr) : GrpObjList(def) {}
    GrpSysInfo(const GrpSysInfo&) = default;
    RptGrp* Clone() const override { return new GrpSysInfo(*this); }
    using RptGrp::operator=;
    void Serialize(CArchive& ar) override;

protected:
    bool IsListed(const CObject* object) const override;
    IdWay WayFrom(int dbClass) const override;
    CObject* NewDefault() const override;
    CObject* Fetch(UINT id) const override;
    UINT FetchFailure() const override { return 16707; }
    CString LoadAction(int i, int n) const override { return Position(16706, i, n); }
    CString DrawAction(int i, int n) const override;
    CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) override;
};
