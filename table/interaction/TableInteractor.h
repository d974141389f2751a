// TableInteractor: the controller behind every table window. The window forwards its
// messages (paint, size, scroll, mouse, keys, enable) here; the interactor keeps the
// interaction state, the style word, the selection, the focus cell, the mouse capture, the
// scroll recalculation marks and the in-place editor, and tells the host of every step
// through its TableNotifiable.
//
// States (one at a time): none; columns, rows or a cell range selected; editing the focus
// cell; sizing a row or a column; moving a column; dragging rows. SetState is the only way
// between them: leaving a selection state clears that selection, leaving the editing state
// commits the edit.
//
// Layout: the drawable keeps the measures (-1: stale); the first visible row is the
// vertical scroll position, the horizontal one counts pixels of the scrolling columns.
#pragma once

#include "platform/framework/types/MStringArray.h"
#include "platform/mfc/transfer/AfxOle.h"
#include "table/drawing/CellDef.h"
#include "table/drawing/RowDef.h"
#include "table/drawing/TableHost.h"
#include "table/drawing/TableNotifiable.h"
#include "table/interaction/TableActorDrawInfo.h"
#include "table/interaction/TableEntry.h"
#include "table/windows/TableDataSource.h"

#include <memory>
#include <unordered_set>

class CDC;
class CDataExchange;
class CFile;
class CMapWordToPtr;
class COleDataObject;
class COleDataSource;
class CImageList;
class DefTable;
class FieldDefs;
class TableDrawable;
class CTableRedraw;

// The style word: which features a table offers.
enum TableStyles : unsigned {
    TS_MULTIROWS = 0x8,            // several rows may be selected at once
    TS_COPYRIGHT = 0x10,           // Ctrl+R fills to the right
    TS_COPYDOWN = 0x20,            // Ctrl+D fills downwards
    TS_EXPANDCOLS = 0x40,          // visible columns widened to the window width
    TS_ERRORMSGBAR = 0x80,         // a refused edit's message goes to the frame's message bar
    TS_ERRORTIP = 0x100,           // ... or to a tip beside the cell
    TS_APPENDROWS = 0x200,         // an empty row below the last is reachable; popup offers append
    TS_INSERTROWS = 0x400,         // rows may be inserted
    TS_DELETEROWS = 0x800,         // rows may be deleted and cut
    TS_FULLHEIGHT = 0x1000,        // the table area reaches the bottom of the window
    TS_COMMITUNCHANGED = 0x2000,   // an edit is committed even when its text did not change
    TS_NOLOCKOUT = 0x4000,         // the cell-change notice passes a dialog's notification lock-out
    TS_DROPTARGET = 0x8000,        // rows and columns can be dragged in
    TS_IMMEDIATE = 0x10000,        // list, check-box and button changes are stored at once
    TS_NOPASTE = 0x20000,          // nothing may be pasted
    TS_HIGHLIGHTAUTO = 0x40000,    // the auto row's cells are drawn highlighted
    TS_DELETECOLS = 0x80000,       // the Delete key deletes the selected columns
    TS_ROWCONTENTS = 0x100000,     // rows travel as "Row Contents" records
    TS_FOREIGNROWS = 0x200000,     // ... also from another table, process or computer
    TS_REFUSEIMMEDIATE = 0x400000, // a failed immediate store refuses the editor's change
    TS_COLPROPS = 0x800000,        // the popup offers column properties
    TS_DEFAULT = 0x801138,
};

constexpr unsigned TableAllowedStatesDefault =
    StateColSelect | StateRowSelect | StateRowSizing | StateColSizing | StateColMove;

// A cell's look: 0 normal, 1 faulted, 2 highlighted, 3 no data.
enum eTableTextStyles : int { TextNormal = 0, TextFaulted = 1, TextHighlighted = 2, TextNoData = 3 };

class TableInteractor {
public:
    TableInteractor(CWnd& window, TableDrawable& drawable, TableInteractor* model);
    virtual ~TableInteractor();

    CWnd& Window() { return m_window; }
    TableDrawable& Drawable() { return m_drawable; }
    TableEntry& Editor() { return m_editor; }
    TableNotifiable& Notify() { return *m_notify; }

    // ---- States and styles
    eTableStates GetState() const { return m_state; }
    unsigned GetStyles() const { return m_styles; }
    unsigned GetAllowedStates() const { return m_allowedStates; }
    void SetAllowedStates(unsigned mask) { m_allowedStates = mask; }
    BOOL InRowMode() const { return m_state == StateRowSelect; }
    BOOL CanSelMultiRows() const { return (m_styles & TS_MULTIROWS) != 0; }
    BOOL IsAllowed(eTableStates state) const { return (m_allowedStates & state) != 0; }
    BOOL SetState(eTableStates state, BOOL force);
    BOOL SetStyles(unsigned styles);

    // ---- Definition, notifier, layout store
    BOOL SetDefTable(DefTable* def, BOOL owned);
    BOOL RefreshDefTable();
    void ReplaceNotify(TableNotifiable* notify);
    void SerializePrefs(CArchive* ar);
    // The definition's properties changed: sizes, focus and anchor forgotten, editors and host told,
    // the window redrawn with its frame. Also a message handler; 0.
    LRESULT OnChangeTblProps(WPARAM, LPARAM);
    // The table's properties sheet on a copy of the definition, modal; its result (IDOK, IDCANCEL). A table
    // that cannot leave its state (an edit that cannot be committed) beeps and opens none.
    int ShowProperties();
    // The live definition takes `def`'s settings, and the table is laid out again.
    void UpdateProperties(DefTable* def);
    BOOL SetImageList(CImageList* list, BOOL redraw);
    void ResetSizes(BOOL stored);
    void ForceScrollRecalc();
    void OnEnable(BOOL enable);
    void OnInitialUpdate();
    int NumCols() const;
    int NumRows() const;
    void AppendRow(RowDef* row);
    RowDef* AppendRow(void* data, int flags, int extra);

    // ---- Layout and scrolling
    BOOL CalcTblSize(CDC* dc);
    BOOL CalcHScroll(CDC* dc);
    BOOL CalcHScroll(CDC* dc, SCROLLINFO& si);
    BOOL CalcVScroll(CDC* dc);
    BOOL CalcVScroll(CDC* dc, SCROLLINFO& si);
    BOOL ExpandColSizes(CDC* dc);
    void VerifyColSizes(void* = nullptr);
    void ColHeadSizeChanged(BOOL columnsToo);
    void RowHeadSizeChanged();
    void Size(UINT type, int cx, int cy);
    void GetScrollRanges(Range& rows, Range& pixels) const;
    BOOL IsRowVisible(int row) const;
    BOOL MakeRowVisible(CDC* dc, RowDef* row);
    BOOL MakeColVisible(CDC* dc, ColDef* column);
    void VScroll(UINT code, UINT pos, CScrollBar* bar);
    void HScroll(UINT code, UINT pos, CScrollBar* bar);
    void DoVScroll(int rows);
    void DoHScroll(int pixels);
    void GetTabStops(CDWordArray& stops) const;
    const ColDef* FindCol(int x) const;
    int AlignCol(int x) const;
    BOOL CalcCellRect(CDC* dc, const CellDef& cell, CRect& rect, CRect* full, BOOL outer) const;
    BOOL GetRowHeadRect(CDC* dc, int row, CRect& rect);
    // The print title in a band above the client area.
    void NcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void NcPaint();
    void SetPrintTitle(const char* format, ...);
    void SetPrintTitle(UINT formatId, ...);
    const CRect& TitleArea() const { return m_titleArea; }
    int FirstVisibleRow() const;
    // The whole table's measured width and height (-1 while stale).
    int MeasuredWidth() const;
    int MeasuredHeight() const;
    // Nonzero while a scroll bar is being recalculated.
    int ScrollNesting() const { return m_scrollNesting; }
    int HScrollPos() const;

    // ---- Invalidation
    BOOL InvalidateCell(const CellDef& cell, BOOL erase);
    BOOL InvalidateCell(const ColDef* column, const RowDef* row, BOOL erase);
    BOOL InvalidateCell(const FieldDef* field, const void* data, BOOL erase);
    void InvalidateRows(CDC* dc, int first, int last, BOOL erase);
    void InvalidateRow(CDC* dc, void* data, BOOL erase);
    void InvalidateRow(void* data, int erase);
    void InvalidateColumn(CDC* dc, const ColDef* column, BOOL erase);

    // ---- Painting
    BOOL OnEraseBkgnd(CDC* dc);
    void Draw(CDC* dc);
    void CalcDrawing(CDC* dc, CTableRedraw& redraw);
    void DrawCell(CDC* dc, RowDef* row, ColDef* column, const CRect& cell, CRect& text);
    eTableTextStyles GetCellTextStyle(const CellDef& cell, int* selected);
    void DrawCellFocus(CDC* dc, const CellDef& cell) const;
    void DrawInvertCell(CDC* dc, const CellDef& cell);
    void DrawInvertRow(CDC* dc, RowDef* row, BOOL on);
    void DrawSelectedCells(CDC* dc, const CTableRedraw& redraw);
    BOOL DrawColHeadFrame(CDC* dc, ColDef* column, BOOL pressed);
    BOOL IsDataHighlighted(const CellDef& cell);
    BOOL IsDataFaulted(RowDef* row, ColDef* column);

    // ---- Selection
    BOOL SelectRow(CDC* dc, RowDef* row, BOOL exclusive, BOOL makeVisible, eRowSelectReasons reason);
    BOOL DeselectRow(CDC* dc, RowDef* row, BOOL leaveStateWhenEmpty, eRowSelectReasons reason);
    BOOL SelectRowRange(CDC* dc, RowDef* from, RowDef* to, BOOL makeVisible, eRowSelectReasons reason);
    BOOL SelectAllRows(CDC* dc);
    void SelectColumn(CDC* dc, ColDef* column, BOOL select);
    BOOL SelectColRange(CDC* dc, ColDef* a, ColDef* b, BOOL deselectOthers);
    BOOL SelectCellRange(CDC* dc, CellDef* a, CellDef* b);
    BOOL SelectAllCells(CDC* dc);
    BOOL SetToCellRangeSelectState(UINT flags, CPoint point);
    void SelectCell(CDC* dc, const CellDef& cell);
    BOOL ClearSelected(BOOL resetAnchor, eRowSelectReasons reason);
    BOOL IsRowSelected(RowDef* row, int* position) const;
    BOOL IsCellInSelection(const CellDef& cell) const;
    void GetFocusRow(void** data, int* index);
    void GetSelectedRows(CTypedPtrArray<CPtrArray, void*>* rows);
    const RowDefs& SelectedRows() const { return m_selRows; }
    const CRect& CellRange() const { return m_cellRange; }
    RowDef* GetAutoRow() const { return m_autoRow; }
    const CellDef& GetFocusCell() const { return m_focus; }
    const CellDef& GetAnchorCell() const { return m_anchor; }

    // ---- Mouse
    BOOL PointToCell(const CPoint& point, CellDef& cell);
    int YToRow(int y, int& bottom);
    int XToCol(int x, int& right);
    void LButtonDown(UINT flags, CPoint point);
    void LButtonUp(UINT flags, CPoint point);
    void LButtonDblClk(UINT flags, CPoint point);
    void RButtonDown(UINT flags, CPoint point);
    void RButtonUp(UINT flags, CPoint point);
    void MouseMove(UINT flags, CPoint point);
    void CaptureChanged(CWnd* window);
    void ButtonDown_RowHeadClick(CDC* dc, UINT flags, CPoint point);
    void ButtonDown_ColHeadClick(CDC* dc, UINT flags, CPoint point);
    void ButtonDown_CornerClick(CDC* dc, UINT flags, CPoint point);
    void ButtonDown_Outside(CDC* dc, UINT flags, CPoint point);
    void ButtonDown_CellClick(CDC* dc, UINT flags, CPoint point);
    void ButtonUp_RowHeadClick(CDC* dc, UINT flags, CPoint point);
    void ButtonUp_ColHeadClick(CDC* dc, UINT flags, CPoint point);
    void ButtonUp_CornerClick(CDC* dc, UINT flags, CPoint point);
    void LButtonUp_Outside(CDC* dc, UINT flags, CPoint point);
    void LButtonUp_CellClick(CDC* dc, UINT flags, CPoint point);
    void StartDrag(UINT flags);
    void ReleaseCapture();
    BOOL SetCursor(CWnd* window, UINT hitTest, UINT message);
    void DrawCursor(CDC* dc, const CellDef& cell);
    void DrawResizeLine(CDC* dc, CPoint& last, const CPoint& now);

    // ---- Rows and columns
    void SetRows(CObArray* objects);
    void SetRows(CPtrArray* objects);
    void InsertRow(int index, RowDef* row);
    RowDef* InsertRow(int index, void* data, int flags, int extra);
    void FastAppendRow(void* data);
    BOOL RemoveRow(void* data, int count);
    BOOL RemoveAllRows();
    BOOL MoveRow(RowDef* row, RowDef* after);
    BOOL CanInsertRow() const;
    RowDef* DoInsertRow(int index, BOOL select);
    RowDef* DoAppendRow(BOOL select);
    BOOL CanDeleteRow() const;
    BOOL DoDeleteRow();
    BOOL DeleteSelRows(BOOL ask);
    BOOL DeleteOneUnselectedRow(RowDef* row, BOOL ask);
    void SetCols(const FieldDefs* fields);
    void InsertCol(int index, const FieldDef* field, long value);
    void DeleteCol(UINT index);
    BOOL RemoveAllCols();
    BOOL HideCol(UINT index);
    BOOL HideCol(ColDef* column);
    BOOL ShowAllCols();
    BOOL HideSelectedCols();
    BOOL DeleteSelectedCols();
    // The popup menu: its command chosen, which ExecutePopupMenu carries out. Its Print is PrintCommand.
    static constexpr UINT PrintCommand = 4804;
    int ShowMenu(CPoint& point);
    void ExecutePopupMenu(CPoint& point);
    // The properties dialog of the first selected column, shown modally.
    void ShowColumnProperties();

    // ---- Focus cell and automatic row
    void SetPosFocus(const CellDef& cell);
    void SetPosFocus(RowDef* row);
    void SetPosFocus(ColDef* column);
    void ResetPosFocus();
    void SetAutoRow(RowDef* row);

    // ---- In-place editing (the editor manager does the windows)
    int EditorMode() const { return m_editorMode; }
    BOOL StartCellEdit(const CellDef& cell);
    BOOL ShowEditor(UINT key, UINT flags);
    BOOL PrepareShow(TableEntryShow& show, CDC& dc, MStringArray& list, const CellDef& cell);
    BOOL IsEditable(const CellDef& cell) const;
    BOOL IsValidKey(UINT) const { return TRUE; }
    void MoveEditor();
    BOOL CloseEditor(BOOL discard);
    void HideEditor();
    BOOL BeepAndShow(CDC* dc);
    BOOL CommitEdit(CString* error, BOOL force);
    BOOL SetValue(const CellDef& cell, const char* text, CString* error, BOOL force, BOOL resize);
    BOOL OnEditChange(const char* text);
    // Stores what is being typed into a cell and closes its editor: every way out of the cell (the keys
    // leaving the table, its page going, a host's command) goes through it. FALSE, with the host's reason
    // in `error` (when given; empty when the host gave none), when the host refuses it: the
    // editor then stays open on it.
    BOOL StoreEdit(CString* error);
    void KillFocus(CWnd* newFocus);
    void SetFocus(CWnd* oldFocus);
    void GetEnumList(const ColDef* column, const RowDef* row, CStringArray& list);
    // Dialog data exchange: commits an open edit and, when asked, checks every cell; a
    // failure leaves the editor open on the cell at fault and fails the exchange.
    void Exchange(CDataExchange* dx, BOOL checkAll, BOOL failOnError);
    void PrepareFail(CDataExchange* dx, const ColDef* column, const RowDef* row);
    BOOL PrepareFail(CDataExchange* dx, UINT fieldId, const void* data);
    BOOL SetOwnerCombo(int column, int kind);
    BOOL SetOwnerCombo(const FieldDef* field, int kind);
    BOOL SetOwnerCombo(int column, CDC* dc, int kind);
    void GetFont(CDC* dc, CFont& font, int index);
    // The refused edit's message beside the cell; null when none is shown.
    EditFailTip* FailureTip() const { return m_failTip.get(); }

    // ---- Keyboard, navigation and fill
    int KeyDown(UINT key, UINT repeat, UINT flags);
    int KeyUp(UINT key, UINT repeat, UINT flags);
    // One press of a key, after an open edit has been committed or dropped; each key has its handler.
    void OneKeyDown(CDC& dc, UINT key, UINT flags, BOOL shift, BOOL ctrl, int& handled);
    void OnReturnKey(CDC* dc, BOOL shift);
    void OnSpaceKey(CDC* dc, BOOL shift, BOOL ctrl);
    void OnSideArrow(CDC* dc, UINT key);
    void OnUpArrow(CDC* dc, BOOL shift, BOOL ctrl);
    void OnInsertKey(CDC* dc, UINT key, UINT flags, BOOL shift, BOOL ctrl, int& handled);
    void OnDeleteKey(BOOL shift);
    void ProcessTabKey(CDC& dc, BOOL shift, BOOL ctrl);
    void OnDownArrow(CDC* dc, BOOL shift, BOOL ctrl);
    void DefaultKey(UINT key, UINT flags, int& handled);
    BOOL FindNextCell(UINT key, CellDef& cell);
    void CopyDown(CDC* dc);
    void CopyRight(CDC* dc);
    BOOL CopyCompatible(const CellDef& source, const CellDef& target) const;

    // ---- Clipboard and drag data
    // Offers the formats of the selection; with a file, the selection as text in "Table.txt" too.
    void RegisterDataFormats(COleDataSource* source, int withFile);
    BOOL RenderData(FORMATETC* format, CFile* file);
    // The "Row Contents" record of the rows; a row the host refuses raises an archive exception.
    BOOL CopyRowDefsTocfRowContentsFile(RowDefs& rows, CFile* file);
    // Inserts or overwrites the record's rows; rows from elsewhere without the style that accepts
    // them, or of another class, raise an archive exception.
    void PastecfRowContentsFile(CFile* file);
    BOOL CanCopyToClipboard() const;
    // The cells a copy takes when no row is selected: the range, else the focus cell alone while it is a
    // data cell; a left of -1 when neither.
    CRect CopiedCells() const;
    BOOL CanCutToClipboard();
    BOOL CanPasteFromClipboard();
    void CopyToClipboard(int cut);
    void CutToClipboard() { CopyToClipboard(1); }
    void PasteFromClipboard();
    BOOL HasContiguousRowSelection(Range& range) const;
    BOOL PasteTabDelimitedFile(CFile* file);
    BOOL GetTabDelimitedStringFromFile(CFile* file, CString& text);
    void PasteTabDelimitedString(const CString& text);
    void ExtractFieldDefsFromRowString(CMapWordToPtr& map, const CString& line);
    RowDef* CreateRowDefFromRowString(const CMapWordToPtr& map, const CString& line);
    // 1 left, 2 up, 4 right, 8 down: where a drag near the edge would scroll; 0 none.
    int IsInScrollingArea(CPoint point);
    DROPEFFECT AcceptDrop(CWnd* window, COleDataObject* data, CPoint point);
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);

    // ---- Other programs: the "TableInfo" message and list-view messages
    LRESULT OnGetTableInfo(WPARAM request, LPARAM argument);
    LRESULT ListView(int message, WPARAM wParam, LPARAM lParam);

    // The registered "TableInfo" message.
    static UINT m_uInfoMessage;

private:
    // The scrolling column under x, counted in pixels from the first scrolling column, with its left edge;
    // null beyond the last, whose right edge `left` then holds.
    const ColDef* ScrollingColAt(int x, int& left) const;
    TableInteractor& operator=(const TableInteractor&) { return *this; }

    // The cached measures of the window layout kept in the drawable.
    int& FullWidth();
    int& FullHeight();
    int& VisibleRight();
    int& VisibleBottom();
    int GridPen(CDC* dc) const;
    BOOL HasTableRect() const;
    int ScrollMax(int bar, int* page) const;
    void SetScrollPosition(int bar, int pos);
    // The selected rows: the array keeps their order, the set answers membership at once.
    void AddSelected(RowDef* row);
    void RemoveSelected(int position);
    // Rows the host keeps selected when a state change must end the selection anyway.
    void DropSelectedRows(eRowSelectReasons reason);
    BOOL LeaveRowSelection(BOOL force);
    CRect DataArea(CDC* dc);
    int RowIndex(const RowDef* row) const;
    BOOL RowInTable(const RowDef* row) const;
    void RedrawRow(CDC* dc, RowDef* row);
    void RedrawRange(const CRect& range);
    // Where a range of cells stands in the window, from its first to its last shown column; FALSE when it
    // shows no column.
    BOOL CalcRangeRect(CDC* dc, const CRect& range, CRect& area) const;
    CellDef DataCell(int column, int row) const;
    // Drops the selection without asking the host, for rows replaced or removed wholesale.
    void DropSelectionQuietly();
    void Capture();
    // Leaves the focus cell for the range of cells from `from` to `to`, anchored at `from`; FALSE when the
    // table takes no range.
    BOOL SweepCells(CDC* dc, CellDef from, CellDef to);
    // Runs the press handler of the place pressed.
    void PressAt(UINT flags, CPoint point);
    // Runs the release handler of the heading or corner pressed; FALSE when the press was elsewhere.
    BOOL ReleaseOnHeading(CDC* dc, UINT flags, CPoint point);
    // Shows the pressed heading pressed or raised.
    void DrawPressedHeading(CDC* dc, BOOL pressed);
    void PopupAt(CPoint client);
    // The first cell of the table (first row, first visible column).
    CellDef FirstCell() const;
    BOOL BeyondDragBox(CPoint point) const;
    // Runs an OLE drag of what the current drag state holds, then enters `after`.
    void RunOleDrag(eTableStates after);
    // Drops of this table's own rows and column.
    BOOL DropRows(CPoint point);
    void DropColumn(CPoint point);
    void PrintTitleChanged(BOOL changed);
    // "TableInfo" requests that change the table.
    LRESULT SetCellFromAtom(ATOM atom);
    LRESULT MoveColumnTo(int from, int to);
    // Commits an open edit for a command; a refusal beeps and shows the editor again.
    BOOL CommitForCommand();
    void ShowFailure(const CString& error);
    // Moves the focus cell with its editor: selects the cell, opens and focuses the editor.
    void MoveTo(CDC* dc, const CellDef& cell);
    // Ctrl with a letter: select all, the clipboard and the two fill commands.
    void ControlKey(CDC* dc, UINT key);
    // The row next to the focus row in row mode, or null at the end.
    RowDef* NeighbourRow(int step) const;

    CPoint m_buttonDown{-1, -1};
    CPoint m_resizeLine{-1, -1};
    int m_rowsBottom = -1;
    RowDefs m_selRows{0};
    std::unordered_set<const RowDef*> m_selSet;
    RowDef* m_autoRow = nullptr;
    RowDef* m_deletingRow = nullptr;
    CRect m_cellRange{-1, -1, -1, -1};
    CellDef m_focus;
    CellDef m_anchor;
    int m_propertiesCaption = 4128;
    int m_scrollNesting = 0;
    TableDrawable& m_drawable;
    CWnd& m_window;
    TableEntry m_editor;
    std::unique_ptr<TableNotifiable> m_notify;
    TableActorDrawInfo m_drawInfo;
    unsigned m_styles = 0;
    eTableStates m_state = StateNone;
    unsigned m_allowedStates = 0;
    int m_editorMode = 0;
    BOOL m_vRecalc = TRUE;
    BOOL m_hRecalc = TRUE;
    int m_captured = 0;
    CRect m_pressedHeading;
    CellDef m_pressedCell;
    CRect m_titleArea;
    std::unique_ptr<EditFailTip> m_failTip;
    TableDropTarget m_dropTarget{*this}; // registered on the window while style 0x8000 is set
};
