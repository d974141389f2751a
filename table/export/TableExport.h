// TableExport: writes the selection of a table as tab-separated text, a WK1 worksheet or an
// RTF table. The selection is either a list of rows (written with the column and row
// headings) or, when no row is selected, a range of cells (written without headings); as text,
// whole selected columns too (written with their headings) when there is neither.
// Only visible columns are written; cell texts come from the table's current draw info.
//
// The cell range is first column (left), first row (top), last column (right) and last row
// (bottom), inclusive indices; a first column of -1 means there is no range.
#pragma once

#include "platform/mfc/objects/CRect.h"
#include "table/drawing/TableDrawable.h"

#include <vector>

class CFile;
class CRtfFile;
class CWK1File;

class TableExport {
public:
    // Where a row stands among the rows of an RTF table; it decides the outer borders.
    // A table of one row is first and last at once (OnlyRow).
    enum Place { FirstRow = -1, MiddleRow = 0, LastRow = 1, OnlyRow = 2 };

    TableExport(TableDrawable& table, const RowDefs& selectedRows, const CRect& cellRange);

    // The rows when some are selected, else the range, else nothing.
    void CopySelToTextFile(CFile* file);
    void CopySelRowsToTextFile(CFile* file);
    void CopySelCellsToTextFile(CFile* file);
    void CopySelColsToTextFile(CFile* file);

    // The WK1 writers answer how many table rows did not fit in the worksheet's 32,767 rows
    // and were left out (0 when everything was written).
    int CopySelToWk1File(CFile* file);
    int CopySelRowsToWk1File(CFile* file);
    int CopySelCellsToWk1File(CFile* file);
    // One cell: a number for numeric fields, else the cell text as a label; nothing for a
    // missing value.
    void CopyOneCellToWk1File(CWK1File& wk1, RowDef* row, ColDef* column, int wkRow, int wkColumn);

    void CopySelToRtfFile(CFile* file);
    void CopyColHeadsToRtfFile(CRtfFile& rtf, int headingBackground);
    void CopyRowToRtfFile(CRtfFile& rtf, RowDef* row, int withRowHeading, int firstColumn, int lastColumn,
                          int place);

    // The row's heading: its label, else its index + 1.
    static CString RowLabel(const RowDef& row);

private:
    // The range clipped to the table; FALSE when there is none.
    bool ClippedRange(CRect& range) const;
    std::vector<ColDef*> VisibleColumns(int first, int last) const;
    std::vector<ColDef*> SelectedColumns() const;
    CString CellText(const RowDef* row, const ColDef* column) const;
    void WriteText(CFile* file, const CString& text);
    // Widths of the RTF cells, thousandths of an inch.
    int ColumnWidth(ColDef* column);
    // The widths of `columns`, as the table shows them, from worksheet column `first` on.
    void WriteColumnWidths(CWK1File& wk1, const std::vector<ColDef*>& columns, int first);
    int RowHeadingWidth();
    int HeadingBackgroundIndex() const;
    int TableBackgroundIndex() const;
    static int PlaceOf(int i, int count);

    TableDrawable& m_table;
    const RowDefs& m_rows;
    CRect m_range;
    std::vector<int> m_widths; // measured RTF widths by column index, -1 until measured
    int m_rowHeadWidth = -1;
};
