// GrpTable: the report group of a table definition. It fetches one row per database row of
// the reported ids, optionally pivots the peak rows into one row per result and one column
// per component, cuts the rows into groups at each change of the group-by field, appends
// summary rows (minimum, maximum, sum, count, mean, % RSD, standard deviation) to every
// group, marks faulted cells and draws each group through the report table paginator.
//
// The group works on its own copy of the definition while it holds data: the query's row
// layout and the pivot's component columns go there, so the definition stored in the
// report method is never rewritten by a run.
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "report/engine/RptGrpOf.h"
#include "report/engine/RptRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class COleDateTime;

// One component column of the pivot: the component's name, its column in the definition
// (not owned) and the retention time of its first peak.
class CSCol : public CObject {
public:
    CSCol(char const* name = "", const FieldDef* column = nullptr, double key = 0.0)
        : m_name(name), m_column(column), m_key(key) {}
    virtual CSCol* Clone() const { return new CSCol(*this); }
    CString m_name;
    const FieldDef* m_column;
    double m_key;
};

// One output row of the pivot: the result id and its first fetched row (not owned).
class CSRow : public CObject {
public:
    CSRow(unsigned id = 0, void* row = nullptr) : m_id(id), m_row(row) {}
    virtual CSRow* Clone() const { return new CSRow(*this); }
    unsigned m_id;
    void* m_row;
};

// The fault codes of one output row: the result's own and the ids of its faulted
// component columns.
class CSFault : public CObject {
public:
    explicit CSFault(unsigned id = 0) : m_id(id) {}
    CSFault(const CSFault& other) : CObject(), m_id(other.m_id) { m_codes.Copy(other.m_codes); }
    CSFault& operator=(const CSFault&) = delete;
    virtual CSFault* Clone() const { return new CSFault(*this); }
    unsigned m_id;
    CDWordArray m_codes;
};

class CSCols : public RecordArray<CSCol> {
public:
    using RecordArray::RecordArray;
    int Find(char const* name) const;
};

class CSRows : public RecordArray<CSRow> {
public:
    using RecordArray::RecordArray;
    int Find(unsigned id) const;
};

class CSFaults : public RecordArray<CSFault> {
public:
    using RecordArray::RecordArray;
    int Find(unsigned id, int& index) const;
};

// The parts of a table group that its computation steps work on, handed over in one.
class RgTblAssist : public CPtrArray {
public:
    RgTblAssist(RgAssist* assist, SumRows* sums, RowArrays* rows, FaultArrays* faults, CSFaults* csFaults)
        : m_assist(assist), m_sumRows(sums), m_rowArrays(rows), m_faultArrays(faults), m_csFaults(csFaults) {}
    RgAssist* m_assist;
    SumRows* m_sumRows;
    RowArrays* m_rowArrays;
    FaultArrays* m_faultArrays;
    CSFaults* m_csFaults;
};

class GrpTable : public RptGrpOf<GrpTable, RptGrp, true> {
    DECLARE_SERIAL(GrpTable)
public:
    static constexpr int GroupGap = 125; // logical units between two row groups of a table

    explicit GrpTable(DrawDef* def = nullptr);
    GrpTable(const GrpTable& other);
    ~GrpTable() override;
    // The settings only: the data is reset.
    GrpTable& operator=(const GrpTable& other) {
        RptGrp::operator=(other);
        return *this;
    }
    using RptGrpOf::operator=;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    CDC* Print(CDC* dc, DrawDef* def) override;
    void ResetData() override;
    int TotalProgressTicks() override;
    int HasSignOff() override;
    // The classes whose rows reach the tables of the columns.
    bool TakesClass(int dbClass) const override;

    // What was loaded: the row groups (data rows, then one record per summary row), their
    // fault lists, the summary rows, and the definition they are laid out by.
    const RowArrays& GetRowArrays() const { return m_rowArrays; }
    const FaultArrays& GetFaultArrays() const { return m_faultArrays; }
    const SumRows& GetSumRows() const { return m_sumRows; }
    DefTable* GetTable() const { return m_table ? m_table.get() : dynamic_cast<DefTable*>(m_def); }
    int IsPreview() const { return m_preview; }

    static void FindGroupByRows(DefTable* def, RowArray& rows, RgTblAssist* tbl);
    static void ComputeSummaries(DefTable* def, RgTblAssist* tbl);
    static void FindUniqueSums(DefTable* def, RgTblAssist* tbl);
    static void BuildSumFieldDefs(DefTable* def, RgTblAssist* tbl);
    static void BuildSumRows(DefTable* def, RgTblAssist* tbl);
    static int HasColSums(DefTable* def);
    static void RemovePeakFields(DefTable* def, FieldDefPtrs& peakFields);
    static void ComputeFaults(DefTable* def, FieldDefPtrs& columns, RgTblAssist* tbl);
    static void CalcSumNumbers(DefTable* def, RgTblAssist* tbl);

    // What the table groups share: a progress step under the action text `action`, the
    // field of that id in a list (null when it lacks one), and the row groups drawn each as
    // its own table, one under the other, with the faults of its rows (none without
    // `faults`), after `beforeGroup`, when given, has readied the table for group g.
    static void Step(RgAssist* assist, UINT action);
    static FieldDef* FindField(const FieldDefPtrs& list, UINT id);
    static CDC* DrawRowGroups(RgAssist& assist, CDC* dc, const RowArrays& groups, FaultArrays* faults,
                              SumRows& sums, CPoint& topLeft, CPoint& bottomRight, DefTable& table,
                              const std::function<void(int)>& beforeGroup = nullptr);
    // The printing the table groups share: a progress step; without `stored`, the group's
    // definition when it is a table of the group's kind, the base's printing; else the data
    // of an edited definition dropped, the data loaded by `load`, which tells whether they
    // are only the design preview's, and unless they are, the group drawn under its action
    // text, its origin kept.
    static CDC* PrintTable(RptGrp& group, CDC* dc, DrawDef* def, DrawDef* stored,
                           const std::function<bool()>& load);

    static void CalcSumValue(SumFunc f, const FieldDef* col, RowArray* rows, int count, int& result,
                             RgTblAssist*);
    static void CalcSumValue(SumFunc f, const FieldDef* col, RowArray* rows, int count, double& result,
                             RgTblAssist*);
    static void CalcSumValue(SumFunc f, const FieldDef* col, RowArray* rows, int count, CString& result,
                             RgTblAssist*);
    static void CalcSumValue(SumFunc f, const FieldDef* col, RowArray* rows, int count, COleDateTime& result,
                             RgTblAssist*);

    // The first row whose id and name are these; null when none.
    static void* FindRow(FieldDef const* idField, FieldDef const* nameField, unsigned id, char const* name,
                         RowArray& rows);
    static int FindCompSumCol(const DefTable& def, char const* name, int& index);
    // Copies one value between two records laid out differently; a missing side leaves the
    // target null.
    static void CopyValue(const FieldDef* source, const void* from, const FieldDef* target, void* to);
    // The design preview's rows: three equal records of the definition's columns, empty texts
    // and first enumeration values; one progress step.
    static void MakeSampleRows(DefTable* def, RowArray& rows, RgAssist* assist);
    static void SortColumns(DefTable* def, CSCols& cols);

protected:
    void LoadData(DefTable* def);
    void CheckForRequiredCols(DefTable* def, FieldDefPtrs& query, FieldDefPtrs& added);
    void CheckForCompSumCols(DefTable* def, FieldDefPtrs& query, FieldDefPtrs& added);
    void ComputeCompSumaries(DefTable* def, FieldDefPtrs& query, RowArray& rows);
    void RemoveBogusPeaks(FieldDefPtrs& columns, RowArray& rows);
    RgTblAssist Bundle() {
        return RgTblAssist(m_assist, &m_sumRows, &m_rowArrays, &m_faultArrays, &m_csFaults);
    }
    // The query's fields: whether one with the id is there, and a field added both to the query and to
    // the fields the group added itself (and drops again).
    static bool HasField(const FieldDefPtrs& list, UINT id);
    static void AddField(FieldDefPtrs& query, FieldDefPtrs& added, FieldDef* field);

private:
    // A column of a peak's area or height, which each row group shows in its channel's unit: its
    // index, and the unit and decimals it came with.
    struct SignalColumn {
        int column;
        CString unit;
        int decimals;
    };
    // Notes the columns of areas and heights and the channel unit of each row group, read by
    // `units` (the pivot's rows by `pivotUnit`, that of the rows they were made from).
    void FindChannelUnits(DefTable& def, const FieldDef* units, const std::optional<CString>& pivotUnit);
    // Readies the columns of areas and heights and their summaries for row group g: its channel's
    // unit, and the decimals that its largest value needs.
    void ShowChannelUnit(DefTable& def, int g);

    SumRows m_sumRows;
    RowArrays m_rowArrays;
    FaultArrays m_faultArrays;
    CSFaults m_csFaults;
    int m_preview = 0;
    std::unique_ptr<DefTable> m_table; // the working copy of the definition while loaded
    std::vector<SignalColumn> m_signalColumns;
    std::vector<std::optional<CString>> m_channelUnits; // of each row group
};
