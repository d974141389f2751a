// GrpErrorLog: lists the error logs of the injections a run reaches (chromatograms and
// results are mapped to their injections): for each its heading, its fields and the lines
// of its log.
#pragma once

#include "report/listings/GrpObjList.h"

class GrpErrorLog : public GrpObjList {
    DECLARE_SERIAL(GrpErrorLog)
public:
    explicit GrpErrorLog(DrawDef* def = nullptr) : GrpObjList(def) {}
    GrpErrorLog(const GrpErrorLog&) = default;
    RptGrp* Clone() const override { return new GrpErrorLog(*this); }
    using RptGrp::operator=;
    void Serialize(CArchive& ar) override;

protected:
    bool IsListed(const CObject* object) const override;
    IdWay WayFrom(int dbClass) const override;
    CObject* NewDefault() const override;
    CObject* Fetch(UINT id) const override;
    UINT FetchFailure() const override { return 16643; }
    CString LoadAction(int i, int n) const override { return Position(16646, i, n); }
    CString DrawAction(int i, int n) const override;
    bool AsksBeforeEachObject() const override { return true; }
    CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) override;
};
