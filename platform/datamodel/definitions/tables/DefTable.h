// DefTable: the definition of a table: its columns (ColDefs, in display order), frozen
// leading columns, colours, title, fonts and pens by number, a fixed row height, and what a
// tabular report reads of it (order-by fields, group-by field, peak rejection, component
// summary). It is also the per-user table layout stored in the preferences.
//
// Fonts by number: 0 title, 1 column headings, 2 data and row headings, 3 faulted data,
// 4 highlighted data; each font's colour is the text colour of that part.
// Pens by number: 0 outer frame, 1 heading separators, 2 grid lines; widths are thousandths
// of an inch.
//
// Archive (schema 2), after the DrawDef part: the columns, frozen count, width-from-content
// flag, background flag and colour, heading flag and colour, title and its DrawText format,
// the three pens, the fixed row height, order-by fields, group-by field id, peak
// rejection, component-summary switch and value field, then the extra column's presence
// flag and, when present, the column. Schema 1 ended before the extra column. The schema is
// that of the stored object's own class, so every kind of table reads what it wrote; a
// schema later than the class's is refused. A damaged archive is refused with a
// CArchiveException and leaves the definition as it was.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/datamodel/definitions/tables/ColDef.h"
#include "platform/datamodel/results/PeakReject.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldDefs.h"

class CPen;

// How a table in a window shows its selection, faults, highlights and print title. Held in
// memory with the definition; the stored definition does not carry it.
struct TableWindowLook {
    COLORREF selectionBk = RGB(0, 0, 128);
    COLORREF faultBk = RGB(255, 0, 0);
    COLORREF highlight = RGB(0, 0, 255);
    COLORREF selectedText = RGB(255, 255, 255);
    COLORREF titleText = RGB(0, 0, 0);
    COLORREF titleBk = RGB(255, 255, 255);
    int systemColors = 0;  // selected text in the window colour, no row colours
    int lockColWidths = 0; // column widths cannot be dragged
};

class DefTable : public DrawDef {
    DECLARE_SERIAL(DefTable)
public:
    enum { FontTitle = 0, FontHeadings = 1, FontData = 2, FontFaulted = 3, FontHighlighted = 4 };
    enum { PenFrame = 0, PenSeparator = 1, PenGrid = 2, PenCount = 3 };

    DefTable();
    explicit DefTable(char const* name);
    DefTable(const DefTable& other);
    DefTable& operator=(const DefTable& other);
    ~DefTable() override = default;

    void Serialize(CArchive& ar) override;
    // The user's own look of every table, kept in the preferences: fonts and their colours,
    // background and heading colours, pens and row height (schema 1). A damaged record is
    // refused with a CArchiveException and changes nothing.
    void SerializeUsrPrefs(CArchive& ar);

    ColDefs& GetColDefs() { return m_cols; }
    const ColDefs& GetColDefs() const { return m_cols; }
    int NumCols() const { return m_cols.GetSize(); }
    // Replaces the columns by one per field, in order.
    void SetColumns(FieldDefs const* fields);
    // Whether a column of field `id` is one that a component summary makes: one per
    // component, made anew on every run (ids 0x5000 to 0x6000).
    static bool IsCompSumCol(UINT id) { return id >= 0x5000 && id <= 0x6000; }
    // Removes the component-summary columns.
    void RemoveCompSumCols();

    // Pen `n` (0..2) with its width in the DC's logical units (at least 1).
    BOOL GetPen(CDC* dc, CPen& pen, int n) const;
    int GetPenWidth(CDC* dc, int n) const;
    LOGPEN& PenAt(int n) { return m_pens[ClampPen(n)]; }

    // The fixed row height in the DC's logical units; below 1 means measure it.
    int GetRowHeight(CDC* dc) const;
    void SetRowHeight(CDC* dc, int height);

    // Forgets every column's measured sizes; with `stored` also the stored widths and the
    // fixed row height.
    void ResetSizes(int stored);

    COLORREF BackgroundColor() const; // the window colour when m_sysBkColor
    COLORREF HeadingColor() const;    // the window colour when m_sysHeadColor
    COLORREF TextColor(int font) const { return GetFontColor(font); }

    // Thousandths of an inch to the DC's logical units and back, without sign; without a
    // DC the size is unchanged.
    static CSize ThousandthsToLogical(CDC* dc, CSize size);
    static CSize LogicalToThousandths(CDC* dc, CSize size);

    int m_frozenCols = 0;
    int m_widthFromContent = 0; // all widths measured from the content, stored ones ignored
    int m_sysBkColor = 1;
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_sysHeadColor = 0;
    COLORREF m_headColor = RGB(224, 224, 224);
    CString m_title;
    UINT m_titleFormat = DT_CENTER | DT_WORDBREAK;

    // What a tabular report reads.
    FieldDefPtrs m_orderBy{1}; // FieldOrder keys, owned
    UINT m_groupBy = 0;        // 0: none
    PeakReject m_peakReject;
    int m_compSummary = 0;
    std::unique_ptr<FieldDef> m_compSumField; // the component summary's value field
    // A column held beside the column list, with its summaries; listed only when present.
    FieldCol m_extraCol;
    int m_extraColPresent = 0;
    // Keeps columns that are empty in every row in a report table; not stored, the host
    // sets it for a run.
    int m_keepBlankCols = 0;
    TableWindowLook m_look;

private:
    static int ClampPen(int n) { return n >= 0 && n < PenCount ? n : 0; }
    // The schema of this definition's stored form: its class's when storing, the stored
    // object's when loading.
    UINT StoredSchema(CArchive& ar) const;
    void SerializeOwn(CArchive& ar, UINT schema);

    ColDefs m_cols;
    LOGPEN m_pens[PenCount];
    int m_rowHeight = 0; // thousandths of an inch; below 1: measured
};
