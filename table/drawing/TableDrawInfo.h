// TableDrawInfo: the table drawable's strategy for everything that depends on what the rows
// mean: a cell's text, a column's widest text, how a data cell is drawn, whether a cell is
// faulted or highlighted, the top-left corner, and how a printed table is cut into pages.
// The answers here are neutral; report tables and the interactive table derive their own.
#pragma once

#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CRect.h"
#include "platform/mfc/objects/CString.h"

#include <functional>
#include <vector>

class CDC;
class CFontPenInfo;
class CellDef;
class ColDef;
class RowDef;
class TableDrawable;
struct CPrintInfo;

class TableDrawInfo : public CObject {
    DECLARE_DYNAMIC(TableDrawInfo)
public:
    explicit TableDrawInfo(TableDrawable* drawable);
    TableDrawInfo(const TableDrawInfo&) = delete;
    TableDrawInfo& operator=(const TableDrawInfo&) = delete;
    ~TableDrawInfo() override = default;

    // Width of the widest cell text of the column, each text in the font its cell uses.
    virtual int GetMaxColumnDataWidth(CDC* dc, const ColDef* column, CFontPenInfo& info);
    // Runs work(begin, end) over consecutive parts that together cover the rows [0, count): on threads
    // where the column is long and the cells may be read there (see CellQueriesOnThreads), else in one
    // pass on the calling thread. `work` reads cells only and joins what it finds under a lock of its own.
    void OverRows(int count, const std::function<void(int begin, int end)>& work) const;
    // The column's formatting of the row's host object; FALSE: the cell has no text.
    virtual BOOL GetCellText(const RowDef* row, const ColDef* column, CString& text);
    virtual void DrawCell(CDC* dc, RowDef* row, ColDef* column, const CRect& cell, CRect& content);
    virtual BOOL IsDataFaulted(RowDef* row, ColDef* column);
    virtual BOOL IsDataHighlighted(const CellDef& cell);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    // Lays out the pages up to the one asked for and draws that one.
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    virtual void DrawCorner(CDC* dc, const CRect& rect) const;

    // The icon resource `id` found through the resource chain; null when there is none.
    static HICON LoadIcon(int id);

    TableDrawable* m_drawable;
    int m_nextCol = 0;
    int m_nextRow = 0;
    CRect m_printRange; // first column (left), first row (top), last column, last row
    UINT m_pagesDone = 0;

protected:
    void ResetPrinting();
    // Whether GetCellText, IsDataFaulted and IsDataHighlighted only read the rows and columns, so
    // that they may be asked from several threads at once.
    virtual bool CellQueriesOnThreads() const { return false; }

private:
    // The cells with text of rows [begin, end) of a column: the widest in the data font, which is
    // selected, and the fonts of all in row order, a run of cells in one font as one entry that
    // lists the rows of those not in the data font.
    struct FontRun {
        int font;
        std::vector<int> rows;
    };
    struct FontRuns {
        int widest = 0;
        std::vector<FontRun> runs;
    };
    FontRuns MeasureDataFont(CDC* dc, const ColDef* column, int begin, int end);

    // Lays out (and, when `draw`, draws) one page of the print range; FALSE once the last
    // block of the range has been placed.
    BOOL PrintPage(CDC* dc, const CRect& page, bool draw);
    int PrintTitle(CDC* dc, const CRect& page, int y, bool draw);
};
