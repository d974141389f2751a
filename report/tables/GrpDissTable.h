// GrpDissTable: the report group of a dissolution table. It fetches one row per peak of the
// reported results and pivots them: one column per sampling time, one row per vessel and
// sample within each run of peak and channel, each cell holding the peak's dissolution value
// at that time. The rows are grouped by peak, summarised like any table and drawn one titled
// table per group.
//
// The group works on its own copy of the definition while it holds data: the vessel columns
// of a definition without columns and the time columns go there, so the definition stored in
// the report method is never rewritten by a run.
#pragma once

#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/types/Missing.h"
#include "report/engine/RptGrpOf.h"
#include "report/engine/RptRecords.h"

#include <memory>
#include <vector>

class RgTblAssist;

// One time column: its sampling time, heading and the definition column showing it (not owned).
class DissCol : public CObject {
public:
    DissCol(double time = kMissing, char const* name = "", const FieldDef* column = nullptr)
        : m_time(time), m_name(name), m_column(column) {}
    virtual DissCol* Clone() const { return new DissCol(*this); }
    double m_time;
    CString m_name;
    const FieldDef* m_column;
};

// One pivoted row: the result id, its fetched row (not owned) and the peak name.
class DissRow : public CObject {
public:
    DissRow(unsigned id = 0, void* row = nullptr, char const* name = "")
        : m_id(id), m_row(row), m_name(name) {}
    virtual DissRow* Clone() const { return new DissRow(*this); }
    unsigned m_id;
    void* m_row;
    CString m_name;
};

class DissCols : public RecordArray<DissCol> {
public:
    using RecordArray::RecordArray;
    // 1 when a column has exactly this time, or exactly this name (byte-wise).
    int Find(double time) const;
    int Find(char const* name) const;
    // Ascending time: 1 when a is later, 0 when equal, -1 when earlier.
    static int Compare(const DissCol* a, const DissCol* b);
};

class DissRows : public RecordArray<DissRow> {
public:
    using RecordArray::RecordArray;
    int Find(unsigned id) const;
};

class GrpDissTable : public RptGrpOf<GrpDissTable, RptGrp, true> {
    DECLARE_SERIAL(GrpDissTable)
public:
    // Field ids of the rows the pivot reads.
    enum : UINT {
        VesselField = FieldIds::DissBath,
        VesselNoField = FieldIds::DissVessel,
        TimeField = FieldIds::DissTime,
        AmountField = FieldIds::PeakAmount,
        PctAmountField = FieldIds::PeakPctAmount,
        RetTimeField = FieldIds::PeakRetTime,
        PeakNameField = FieldIds::PeakName,
        ChannelField = FieldIds::Channel,
        ResultIdField = FieldIds::ResultId
    };

    explicit GrpDissTable(DrawDef* def = nullptr);
    GrpDissTable(const GrpDissTable& other);
    ~GrpDissTable() override;
    // The settings only: the data is reset.
    GrpDissTable& operator=(const GrpDissTable& other) {
        RptGrp::operator=(other);
        return *this;
    }
    using RptGrpOf::operator=;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    CDC* Print(CDC* dc, DrawDef* def) override;
    void ResetData() override;
    int TotalProgressTicks() override;
    bool TakesClass(int dbClass) const override { return IsRunClass(dbClass); }

    // What was loaded: the row groups (data rows, then the summary records), the summary rows,
    // the runs of (peak name, channel) and the definition the rows are laid out by.
    const RowArrays& GetRowArrays() const { return m_rowArrays; }
    const SumRows& GetSumRows() const { return m_sumRows; }
    const CStringArray& RunNames() const { return m_runNames; }
    const CStringArray& RunChroms() const { return m_runChroms; }
    DefDissTable* GetTable() const { return m_table ? m_table.get() : dynamic_cast<DefDissTable*>(m_def); }
    int IsPreview() const { return m_preview; }

    // Replaces the bundle's row groups: one per run of equal neighbouring keys; a row
    // without a key counts as an empty key.
    static void GroupRows(CStringArray& keys, RowArray& rows, RgTblAssist* tbl);
    static int FindDissCol(const DefTable& def, char const* name, int& index);
    static void SortColumns(DefDissTable* def, DissCols& cols);

protected:
    void LoadData(DefDissTable* def);
    void CheckForRequiredCols(DefDissTable* def, FieldDefPtrs& query, FieldDefPtrs& added,
                              FieldDefPtrs& sortBy);
    void RemoveBogusDissRows(FieldDefPtrs& query, RowArray& rows);
    void ComputeDissSummaries(DefDissTable* def, FieldDefPtrs& query, RowArray& rows);

private:
    void MatchColumns(DefDissTable* def, DissCols& cols);
    void MergeVessels(const DissCols& cols, const DissRows& pivot, const FieldDefs& source, RowArray& rows);
    CString GroupTitle(const DefDissTable& def, int group) const;

    SumRows m_sumRows;
    RowArrays m_rowArrays;
    FaultArrays m_faultArrays; // kept empty: a dissolution table has no fault marks
    int m_preview = 0;
    Ids m_sampled; // the reported runs with samplings among the rows
    CStringArray m_runNames;
    CStringArray m_runChroms;
    CStringArray m_rowNames;
    CStringArray m_rowChroms;
    std::vector<int> m_groupStarts;        // the first pivoted row of each group
    std::unique_ptr<DefDissTable> m_table; // the working copy of the definition while loaded
};
