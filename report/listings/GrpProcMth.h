// GrpProcMth: lists processing methods: heading, fields and suitability parameters, then the
// sections of the method's kind of data (LC integration, events, components with their
// limits and defaults, peak groups; diode-array and mass names; the GPC parameter sets,
// events and broad components), the text lines, and the pattern-match and noise-and-drift
// parameters. The project's data options decide which of them apply. A run lists the
// processing methods behind its results, each once, or those among its method ids.
#pragma once

#include "report/listings/GrpObjList.h"

class BaseComponents;
class DefProcMth;
class MethodRecord;
class ProcMethGPC;
class ProcMethLC;

class GrpProcMth : public GrpObjList {
    DECLARE_SERIAL(GrpProcMth)
public:
    explicit GrpProcMth(DrawDef* def = nullptr) : GrpObjList(def) {}
    GrpProcMth(const GrpProcMth& other) : GrpObjList(other) {}
    RptGrp* Clone() const override { return new GrpProcMth(*this); }
    void Serialize(CArchive& ar) override;

protected:
    bool IsListed(const CObject* object) const override;
    IdWay WayFrom(int dbClass) const override;
    bool KeepsDuplicates(int dbClass) const override;
    CObject* NewDefault() const override;
    CObject* Fetch(UINT id) const override;
    UINT FetchFailure() const override { return 16695; }
    CString LoadAction(int i, int n) const override { return Position(16693, i, n); }
    CString DrawAction(int i, int n) const override;
    CDC* DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) override;

private:
    struct Place {
        CPoint& pen;
        const CRect& rect;
    };
    bool HasOption(int option) const;
    // Each section moves the pen down 100 first and is left out once the pen is outside.
    CDC* Fields(CDC* dc, Place& at, const CString& title, const MethodRecord& record);
    CDC* Table(CDC* dc, Place& at, const CString& title, CObArray& rows, LPCTSTR recordClass);
    CDC* Strings(CDC* dc, Place& at, const CString& title, CStringArray& lines);
    CDC* DrawLC(CDC* dc, Place& at, const DefProcMth& def, ProcMethLC& method);
    CDC* DrawGPC(CDC* dc, Place& at, const DefProcMth& def, ProcMethGPC& method);
    // The components' table, then per component its limits and default values as asked.
    CDC* DrawComponents(CDC* dc, Place& at, UINT title, LPCTSTR recordClass, BaseComponents& components,
                        int table, int limits, int defaults);
};
