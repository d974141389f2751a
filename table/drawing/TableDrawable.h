// TableDrawable: a table without a window. It owns the table definition and the rows,
// measures row headings, column headings and columns for a device context, and draws the
// whole table or any rectangle of it, on screen, on paper or into a report page. Anything
// that depends on what the rows mean is asked of the current draw info.
//
// Sizes are in the logical units of the DC they were measured for and hold -1 while not
// measured; every change of rows, columns, fonts or definition forgets the sizes that
// depend on it.
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "table/drawing/CellDef.h"
#include "table/drawing/RowDef.h"
#include "table/drawing/TableDrawInfo.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

class CImageList;
class CPtrArray;

// One drawing pass: what to paint and the sizes to paint it with.
class CTableRedraw {
public:
    CTableRedraw() = default;
    CTableRedraw(const CTableRedraw&) = delete;
    CTableRedraw& operator=(const CTableRedraw&) = delete;

    CRect m_clip;       // what must be painted
    int m_flags = 0;    // 0 on screen; nonzero: no clip keeping scrolled columns off frozen ones
    int m_firstRow = 0; // rows to draw, inclusive
    int m_lastRow = -1;
    int m_scrollX = 0; // width of the non-frozen columns scrolled out to the left
    int m_topRow = 0;  // the row drawn first under the headings
    CRect m_corner;
    CRect m_table; // left and top: the table's origin
    int m_totalColWidth = -1;
    int m_headHeight = -1;
    int m_rowHeadWidth = -1;
    int m_rowHeight = -1;
    int m_frozenX = -1;
    std::unique_ptr<CSize[]> m_colSizes; // one per column
    int m_fullWidth = -1, m_fullHeight = -1;
    int m_drawnWidth = -1, m_drawnHeight = -1;
};

// Paddings, pen widths and fonts of one device context; fonts are made on first use.
class CFontPenInfo {
public:
    CFontPenInfo(CDC* dc, const DefTable* def, CSize enumPadding, CSize colPadding, CSize rowPadding);
    CFontPenInfo(const CFontPenInfo&) = delete;
    CFontPenInfo& operator=(const CFontPenInfo&) = delete;

    // Font `n` (0..4) of the definition, made for the device context on first use.
    CFont* Font(CDC* dc, int n);
    int LargerGridPen() const { return m_penWidths[1] > m_penWidths[2] ? m_penWidths[1] : m_penWidths[2]; }

    const DefTable* m_def;
    CSize m_enumPadding, m_colPadding, m_rowPadding;
    int m_penWidths[DefTable::PenCount];

private:
    CFont m_fonts[5];
    bool m_made[5] = {false, false, false, false, false};
};

class TableDrawable : public MDrawable {
public:
    // Grid lines: which lines DrawGrid draws.
    enum GridFlags : unsigned {
        GridFrame = 0x01,        // outer frame, pen 0
        GridColsFromTop = 0x02,  // column lines start at the top of the heading band
        GridRowsFromLeft = 0x04, // row lines run through the row headings
        GridRowsToRight = 0x08,  // row lines run to the right end of the drawn table
        GridColsToBottom = 0x10, // column lines run to the bottom of the drawn table
        GridRowHeadSep = 0x20,   // separator right of the row headings, pen 1
        GridColHeadSep = 0x40,   // separator under the column headings, pen 1
        GridAll = 0xFFFF
    };

    TableDrawable();
    TableDrawable(const TableDrawable&) = delete;
    TableDrawable& operator=(const TableDrawable&) = delete;
    ~TableDrawable() override;

    // Definition.
    BOOL SetDefTable(DefTable* def, int owns);
    DefTable* GetDefTable() const { return m_def; }
    void SerializePrefs(CArchive& ar);

    // MDrawable.
    CDC* Draw(CDC* dc) override;
    int SetBoundingRect(const CRect& rect, CDC* dc) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    using MDrawable::Draw;

    // The table's own drawing steps. A cell is drawn within the state that DrawRows saved, and may
    // leave its text alignment changed.
    virtual void DrawCell(CDC* dc, RowDef* row, ColDef* column, const CRect& cell, CRect& content);
    virtual void DrawColHeadings(CDC* dc, const CTableRedraw& record);
    virtual void DrawColHeading(CDC* dc, const CRect& rect, ColDef* column, CSize size);

    // Draw strategy: an owner installs its own (not owned); null goes back to the neutral one.
    void SetDrawInfo(TableDrawInfo* info);
    TableDrawInfo* GetDrawInfo() const { return m_drawInfo; }

    // Rows.
    int NumRows() const { return m_rows.GetSize(); }
    RowDefs& GetRows() { return m_rows; }
    const RowDefs& GetRows() const { return m_rows; }
    void SetRows(CObArray* objects);
    void SetRows(CPtrArray* objects);
    void InsertRow(int at, void* data, int flags, int image, int verify);
    void InsertRow(int at, RowDef* row, int verify);
    void AppendRow(RowDef* row, int verify);
    BOOL RemoveRow(void* data, int count);

    // Columns.
    int NumCols() const { return m_def->NumCols(); }
    ColDef* GetCol(int i) const { return m_def->GetColDefs().GetAt(i); }
    void SetCols(FieldDefs const* fields);
    // A new column at `at` with a stored width in thousandths of an inch; 0 or less: none, so that the
    // column is as wide as its heading and values need.
    void InsertCol(int at, FieldDef const* field, long width);
    void DeleteCol(unsigned fieldId);
    BOOL RemoveAllCols();
    BOOL HideCol(ColDef* column);
    BOOL HideCol(unsigned fieldId);
    BOOL ShowAllCols();
    ColDef* FindColDefFromFieldId(unsigned fieldId) const;

    // Sizes.
    void ColHeadSizeChanged(int alsoFrozen);
    void RowHeadSizeChanged();
    void InitSizes();
    void ResetSizes(int stored);
    void VerifyColSizes(void* = nullptr) { ResetSizes(0); }
    void SetRowHeight(CDC* dc, int height);
    CSize CalcRowSize(CDC* dc);
    void CalcColSize(CDC* dc);
    void CalcColSize(CDC* dc, CTableRedraw& record);
    CSize SizeNeededForCol(CDC* dc, ColDef* column, int force, int store);
    int MinTableHeight(CDC* dc);
    CSize GetRowPadding(CDC* dc) const;
    CSize GetColPadding(CDC* dc) const;
    CSize GetEnumPadding(CDC* dc) const;
    static CSize ThousandToPixel(CDC* dc, CSize size);

    int TotalColWidth() const { return m_totalColWidth; }
    int HeadHeight() const { return m_headHeight; }
    int RowHeadWidth() const { return m_rowHeadWidth; }
    int RowHeight() const { return m_rowHeight; }
    int FrozenX() const { return m_frozenX; }
    // Columns widened by a window that fills its width with them.
    void SetMeasuredColumns(int totalColWidth, int frozenX) {
        m_totalColWidth = totalColWidth;
        m_frozenX = frozenX;
    }

    // Drawing.
    void Draw(CDC* dc, CTableRedraw& record);
    // The paged draw: `cells` gives the first column (left), first row (top) and last row
    // wanted (bottom); on return `rect` is the area used and `cells` holds the last column
    // (right) and last row (bottom) drawn.
    void Draw(CDC* dc, CRect& rect, CRect& cells, int measureOnly, int gap, int flags);
    // Row by row: each row's heading (with `heads`), then its cells from the left (with `data`),
    // so that a page's text reads in rows. The scrolled columns of a row come after the rest,
    // under the clip that keeps them off the frozen ones.
    void DrawRows(CDC* dc, const CTableRedraw& record, bool heads, bool data);
    // The heading of row `r` in its band, in the DC's font and colour, inside a frame `frame` wide.
    void DrawRowHeading(CDC* dc, const CTableRedraw& record, int r, int frame);
    void DrawGrid(CDC* dc, const CTableRedraw& record);
    void Draw3DFrame(CDC* dc, const CRect& rect, int pressed);
    static void DrawVertLine(CDC& dc, int x, int y1, int y2, int width, unsigned align);
    static void DrawHorzLine(CDC& dc, int y, int x1, int x2, int width, unsigned align);
    static void FrameRect(CDC& dc, CRect rect, int width);
    bool OnEraseBkgnd(CDC* dc);

    // Other.
    BOOL SetImageList(CImageList* list, int resize);
    CImageList* GetImageList() const { return m_imageList; }
    BOOL FindNextCell(UINT key, CellDef& cell);
    BOOL SetPrintTitle(char const* format, ...);
    BOOL SetPrintTitle(UINT formatStringId, ...);
    BOOL _SetPrintTitle(char const* format, va_list args);
    const CString& GetPrintTitle() const { return m_printTitle; }
    void SetPrintTitleText(const CString& title) { m_printTitle = title; }

    BOOL m_hideRowHeadings = FALSE;
    unsigned m_gridFlags = GridAll;
    int m_layout[4] = {-1, -1, -1, -1}; // kept for the interactive layout
    // Paddings in thousandths of an inch, each with a minimum in device units.
    CSize m_rowPadding{100, 75}, m_rowPaddingMin{0, 0};
    CSize m_colPadding{100, 75}, m_colPaddingMin{0, 0};

private:
    // A paged draw measured for one kind of device; kept until a size is forgotten, so that
    // printing page after page measures the rows once.
    struct PagedSizes {
        bool valid = false;
        int unitsX = 0, unitsY = 0; // logical units per inch of the DC measured for
        BOOL printing = FALSE;
        CSize rowSize;
        int totalColWidth = -1, headHeight = -1, frozenX = -1;
        std::vector<CSize> colSizes;
    };

    // The longest and shortest tails (a number's decimal point and the digits after it, in
    // characters) among the cells of a right-aligned column of floating-point numbers; the
    // points of a column whose tails differ line up. Read once until a size is forgotten.
    struct DecimalTails {
        int longest = 0, shortest = 0;
    };
    DecimalTails TailsOf(ColDef* column);
    // How far left of the content's right edge a cell's text ends, so that its point lies
    // where the column's longest tail puts the points.
    int TailShift(CDC* dc, ColDef* column, const CString& text);
    // The width that lining up the points adds to the column's widest text, in the data font.
    int TailRoom(CDC* dc, ColDef* column, CFontPenInfo& info);

    // A column of a drawing pass where it stands, and whether it scrolls.
    struct PlacedColumn {
        ColDef* column;
        int left;
        CSize size;
        bool scrolled;
    };
    // The cells of row `r` in `columns`, from the left, in the data font and colour.
    void DrawRowCells(CDC* dc, const CTableRedraw& record, CFontPenInfo& info, int r,
                      std::span<const PlacedColumn> columns);

    // Replaces the rows by one row per host object of the array.
    template <class Array> void WrapRows(Array* objects);
    CSize SizeNeededForCol(CDC* dc, ColDef* column, CFontPenInfo& info, int force, int store);
    void MeasureColumns(CDC* dc, CFontPenInfo& info, int force, int store, CSize* sizes, int& total,
                        int& height, int& frozenX);
    std::unique_ptr<CFontPenInfo> MakeFontPenInfo(CDC* dc) const;
    void FillPagedSizes(CDC* dc, CTableRedraw& record);
    void ForgetLayout();

    DefTable* m_def;
    RowDefs m_rows{1};
    TableDrawInfo m_embeddedInfo;
    TableDrawInfo* m_drawInfo;
    int m_totalColWidth = -1;
    int m_headHeight = -1;
    int m_rowHeadWidth = -1;
    int m_rowHeight = -1;
    int m_frozenX = -1;
    CString m_printTitle;
    BOOL m_ownsDef = TRUE;
    CImageList* m_imageList = nullptr;
    PagedSizes m_paged;
    std::map<const ColDef*, DecimalTails> m_decimalTails;
};
