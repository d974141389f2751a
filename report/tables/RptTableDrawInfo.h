// RptTableDrawInfo: the cell decisions of a report table. The drawable's rows are the data
// rows followed by one row per summary row; a summary row's cells read the summary row's own
// fields, a cell is faulted when its row's fault list holds the cell's field id, and while
// exporting an empty cell prints as one blank (and the corner shows "#").
#pragma once

#include "table/drawing/TableDrawInfo.h"

class FaultArray;
class FieldDef;
class SumRow;
class SumRows;

class RptTableDrawInfo : public TableDrawInfo {
    DECLARE_DYNAMIC(RptTableDrawInfo)
public:
    RptTableDrawInfo(TableDrawable* td, SumRows* sums, FaultArray* faults, int blankAsSpace);

    BOOL GetCellText(const RowDef* row, const ColDef* column, CString& text) override;
    BOOL IsDataFaulted(RowDef* row, ColDef* column) override;
    void DrawCorner(CDC* dc, const CRect& rect) const override;

    // The summary row that table row `index` shows; null for a data row.
    const SumRow* SumRowAt(int index) const;

    SumRows* m_sums;
    FaultArray* m_faults;
    int m_blankAsSpace;

private:
    bool CellQueriesOnThreads() const override { return true; }
};
