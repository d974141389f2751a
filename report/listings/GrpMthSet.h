// GrpMthSet: lists method sets: heading and fields, the method set's lines, the channels it
// derives (plain, diode-array and mass channels in tables of their own, with the columns the
// project's data options call for), its GPC channel sets and its text lines. A run lists the
// method sets among its method ids.
#pragma once

#include "report/listings/GrpObjList.h"

class GrpMthSet : public GrpObjList {
    DECLARE_SERIAL(GrpMthSet)
public:
    explicit GrpMthSet(DrawDef* def = nullptr) : GrpObjList(def) {}
    GrpMthSet(const GrpMthSet& other) : GrpObjList(other) {}
    RptGrp* Clone() const override { return new GrpMthSet(*this); }
    void Serialize(CArchive& ar) override;

protected:
    bool IsListed(const CObject* object) const override;
    IdWay WayFrom(int dbClass) const override;
    bool KeepsDuplicates(int dbClass) const override;
    CObject* Fetch(UINT id) const override;
    CString LoadAction(int i, int n) const override { return Position(16673, i, n); }
    CString DrawAction(int i, int n) const override;
    UINT FetchFailure() const override { return 16677; }
    CObject* NewDefault() const override;
    CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) override;

private:
    CDC* DrawDerivedChannels(CDC* dc, CPoint& pen, const CRect& rect);
    bool HasOption(int option) const;
};
