// Tables of calibration points, one table per curve: every point becomes a row that joins
// the point's own values with the fields of the result (and, for LC curves, the peak of
// the curve's component) from which the point was taken. Rows are ordered by the
// definition's order-by fields, cut into groups at its group-by field and given summary
// rows. GrpCalPtTable holds what LC and GPC curves share; GrpLCCalPtTable and
// GrpGPCCalTable say what differs.
//
// The group works on its own copy of the definition while it holds data: the row layout
// goes there, so the definition stored in the report method is never rewritten by a run.
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/storage/RowArray.h"
#include "report/engine/RptGrp.h"
#include "report/engine/RptRecords.h"

#include <memory>
#include <vector>

class CalCurveDb;
class CalPoint;

class GrpCalPtTable : public RptGrp {
public:
    explicit GrpCalPtTable(DrawDef* def = nullptr);
    GrpCalPtTable(const GrpCalPtTable& other);
    ~GrpCalPtTable() override;
    GrpCalPtTable& operator=(const GrpCalPtTable& other);

    CDC* Draw(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc) override { return dc; }
    CDC* Print(CDC* dc, DrawDef* def) override;
    void ResetData() override;

    // The number of curves to report, cached until the data is reset.
    int GetNumObjs();
    // Loads curve `index` of the reported curves.
    void LoadData(int index);

    // What was loaded: the row groups (point rows, then one record per summary row), the
    // summary rows, the definition they are laid out by and the curve's name.
    const RowArrays& GetRowArrays() const { return m_rowArrays; }
    const SumRows& GetSumRows() const { return m_sumRows; }
    DefTable* GetTable() const { return m_table.get(); }
    const CString& GetName() const { return m_name; }
    const Ids& GetIds() const { return m_ids; }

    // A table title for the curve named `name`: under the definition's own title, when it
    // has one.
    static void AppendCurveTitle(CString& title, const CString& name);
    // Heads the amount and response columns (and the levels' deviation of the response) of an
    // LC curve's point or level table with the curve's units.
    static void AddCurveUnits(DefTable& table, const CalCurveDb* curve);

protected:
    // The curve class of the table.
    virtual bool IsOwnCurve(const CObject* curve) const = 0;
    // GPC curves come from results of the GPC types, LC curves from the others.
    virtual bool ForGPC() const = 0;
    virtual UINT FetchFailedString() const = 0;
    virtual const FieldDefs& PointFields() const = 0;
    // Whether a point's result row must also be the peak of the curve's component.
    virtual bool MatchesPeakName() const = 0;
    virtual UINT LoadAction() const = 0;
    virtual UINT DrawAction() const = 0;
    // Whether a loaded curve is drawn when printing.
    virtual bool IsDrawable() const { return true; }
    // Extends the working definition's title for the loaded curve.
    virtual void BuildTitle(DefTable*) {}
    // The option-failure output when the project lacks the table's option; null to draw.
    virtual CDC* GateOption(CDC*, DrawDef*) { return nullptr; }

    void FindResIds(CalCurveDb* curve, Ids& ids);
    void CheckForRequiredCols(FieldDefPtrs& query, FieldDefPtrs& added);
    void MakeNewRows(FieldDefPtrs& query, CalCurveDb* curve, RowArray& queryRows);
    // The first query row of result `resultId` (and of the peak named `name` when the
    // table matches peak names); null when there is none.
    void* FindRow(RowArray& queryRows, FieldDefPtrs& query, unsigned resultId, const CString& name);
    // Orders the point rows on all the definition's order-by keys at once.
    void CalOrderBy(DefTable* def, FieldDefPtrs& query);
    int IsPeakOk(const CString& name);
    void FindFirstPeak();
    void Failed(UINT id, UINT object);
    // Whether the loaded curve gave any point row.
    bool HasPointRows() const;

    Ids m_ids;
    Ids m_resultsWithCurves; // the reported results that gave m_ids
    int m_count = -1;
    FieldDefPtrs m_columns{0}; // the working definition's column fields
    RowArray m_rows{1};        // one row per point
    CString m_name;
    RowArray m_matches{0};                 // the query row of each point row while loading
    std::vector<const CalPoint*> m_points; // the point of each point row while loading
    SumRows m_sumRows;
    RowArrays m_rowArrays;
    FaultArrays m_faultArrays;
    std::unique_ptr<DefTable> m_table; // the working copy of the definition while loaded
};

class GrpLCCalPtTable : public GrpCalPtTable {
    DECLARE_SERIAL(GrpLCCalPtTable)
public:
    explicit GrpLCCalPtTable(DrawDef* def = nullptr) : GrpCalPtTable(def) {}
    RptGrp& operator=(const RptGrp& other) override;
    RptGrp* Clone() const override { return new GrpLCCalPtTable(*this); }
    void Serialize(CArchive& ar) override;
    int TotalProgressTicks() override { return 3 * GetNumObjs() + 1; }

protected:
    bool IsOwnCurve(const CObject* curve) const override;
    bool ForGPC() const override { return false; }
    UINT FetchFailedString() const override { return 16861; }
    const FieldDefs& PointFields() const override;
    bool MatchesPeakName() const override { return true; }
    UINT LoadAction() const override { return 16858; }
    UINT DrawAction() const override { return 16859; }
    void BuildTitle(DefTable* def) override;
};

class GrpGPCCalTable : public GrpCalPtTable {
    DECLARE_SERIAL(GrpGPCCalTable)
public:
    explicit GrpGPCCalTable(DrawDef* def = nullptr) : GrpCalPtTable(def) {}
    RptGrp& operator=(const RptGrp& other) override;
    RptGrp* Clone() const override { return new GrpGPCCalTable(*this); }
    void Serialize(CArchive& ar) override;
    int TotalProgressTicks() override { return 2 * GetNumObjs() + 2; }

protected:
    bool IsOwnCurve(const CObject* curve) const override;
    bool ForGPC() const override { return true; }
    UINT FetchFailedString() const override { return 16865; }
    const FieldDefs& PointFields() const override;
    bool MatchesPeakName() const override { return false; }
    UINT LoadAction() const override { return 16860; }
    UINT DrawAction() const override { return 16864; }
    bool IsDrawable() const override { return HasPointRows(); }
    CDC* GateOption(CDC* dc, DrawDef* def) override;
};
