// GrpExportMth: lists export methods: heading, the method's settings with its delimiters
// written out by name, the names of the fields it exports and its text lines. A run lists
// the export methods among its method ids, each once; in the page designer a default export
// method.
#pragma once

#include "report/listings/GrpObjList.h"

class GrpExportMth : public GrpObjList {
    DECLARE_SERIAL(GrpExportMth)
public:
    explicit GrpExportMth(DrawDef* def = nullptr) : GrpObjList(def) {}
    GrpExportMth(const GrpExportMth& other) : GrpObjList(other) {}
    RptGrp* Clone() const override { return new GrpExportMth(*this); }
    void Serialize(CArchive& ar) override;

    // A delimiter as its printable name ("[tab]", "[cr]", "[lf]", "[cr][lf]", "[space]");
    // any other text stays as it is.
    static void TranslateDelim(CString& text);

protected:
    bool IsListed(const CObject* object) const override;
    IdWay WayFrom(int dbClass) const override;
    CObject* Fetch(UINT id) const override;
    CString LoadAction(int i, int n) const override { return Position(16697, i, n); }
    CString DrawAction(int i, int n) const override;
    UINT FetchFailure() const override { return 16816; }
    CObject* NewDefault() const override;
    CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) override;
};
