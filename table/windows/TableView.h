// TableView: the table as a document view. It owns the drawable and the interactor, passes its window
// messages to the interactor and is itself the table's host: the table calls the hooks below directly
// (no WM_NOTIFY), and a host application derives its own view to answer them. Without overrides a view
// shows and edits its table, refuses to delete rows or columns and to move rows, and accepts every cell
// change.
//
// On a page of a tab window the view may use the tab window's shared scroll bars, and keeps its scroll
// state while its tab is hidden: stored when the tab goes, put back when it comes.
#pragma once

#include "platform/framework/fields/SortParams.h"
#include "platform/mfc/windows/CView.h"
#include "table/drawing/TableHost.h"
#include "table/windows/TableWindow.h"

class CFile;
class DefTable;
class EnumDefs;
class MObArray;
class MTabWnd;
class TableEntryShow;

extern template class TableWindow<CView>;

class TableView : public TableWindow<CView>, public TableHost {
    DECLARE_DYNCREATE(TableView)
public:
    TableView();
    TableView(const TableView&) = delete;
    TableView& operator=(const TableView&) = delete;

    // The definition is stored and handed to the table, owned by it with bOwn.
    void SetDefTable(DefTable* def, BOOL bOwn);

    // ---- Host hooks (the table's questions and reports), with what a view answers by default
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    void OnColSelectChange(ColDef* column) override;
    BOOL ColHeadClicked(ColDef* column, int flags) override;
    BOOL OkToDeleteRow(RowDef* row, int n) override;
    BOOL OkToDeleteCol(ColDef* column) override;
    BOOL OkToEditCell(const FieldDef* field, void* data) override;
    BOOL OkToSelectRow(RowDef* row, int select) override;
    void RowSelected(RowDef* row) override;
    void RowDeselected(RowDef* row) override;
    BOOL IsDataHighlighted(const CellDef& cell) override;
    BOOL IsDataFaulted(const CellDef& cell) override;
    BOOL OnAutoRowChanged(const RowDef* row) override;
    void LoadOwnerCombo(const FieldDef* field, UINT ownerList, void* data, EnumDefs& list) override;
    void LoadOwnerCombo(const FieldDef* field, UINT ownerList, void* data, CStringArray& list) override;
    void BeginLeftDrag() override;
    void BeginRightDrag() override;
    BOOL CellEdited(const FieldDef* field, void* data, CString& text) override;
    void CellChangedUpdate(const FieldDef* field, void* data) override;
    void EditorClosed() override;
    // Not called by the table.
    virtual BOOL OkToOpenEditor(TableEntryShow& show);
    void OkToAppendRow(RowDef* row) override;
    void OkToInsertRow(int index, RowDef* row) override;
    BOOL OkToMoveRow(RowDef* row, int index) override;
    int ExecutePopupMenu(CPoint point, CMenu& menu) override;
    void DoubleClick(const FieldDef* field, void* data) override;
    void OnPropertiesChanged() override;
    void OnTableSized() override;
    void OnTableStateChanged(eTableStates state) override;
    void OnModified() override;
    void OnColMoved(ColDef* column) override;
    void OnRowMoved(RowDef* row) override;
    void RegisterDataFormats(COleDataSource* source) override;
    DROPEFFECT WillAccept(CWnd* window, COleDataObject* data, CPoint point) override;
    BOOL RenderData(FORMATETC* format, CFile* file) override;
    // The row's host object writes itself into the archive.
    BOOL CanCopyRow(RowDef* row, CArchive* ar) override;
    // A new row is inserted first when none is given; the host object must be of the copied class.
    BOOL CanPasteRow(RowDef* row, CArchive* ar, const char* className, int index) override;
    CObject* CreateNewRowDataObject() override;

    // ---- Passed to the interactor
    BOOL SetOwnerCombo(int column);
    BOOL SetOwnerCombo(const FieldDef* field);

    // An open edit must commit, or the exchange fails.
    void DoDataExchange(CDataExchange* pDX) override;
    // Sorts the host's rows by the column's field and hands them back; 0 with Shift, Ctrl or the right
    // button in the flags.
    BOOL SortColumn(ColDef* column, int nFlags, MObArray& rows);
    // The rows and pixels shown, answered only while the view is a tab window's hidden page.
    BOOL GetScrollRanges(Range& rows, Range& cols) override;
    // The tab window's shared bar where the view has none of its own.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    // Both scroll states as they are now, kept while the tab is hidden.
    void StoreScrollValues();

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // Hint 28: the table follows the window's enabled state.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // The tab strip shows (0x721) or hides (0x722) this view's tab.
    void OnTabSwitch(NMHDR* record, LRESULT* result);
    void OnTabAway(NMHDR* record, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // A stored scroll state counts only while its size field is set.
    static BOOL IsStored(const SCROLLINFO& si) { return si.cbSize == sizeof(SCROLLINFO); }
    // The tab window the view is a page of; null when it is none.
    MTabWnd* TabWindow() const;

    DefTable* m_pDefTable = nullptr;
    SortParams m_sortParams{0, 1};
    SCROLLINFO m_vScroll{};
    SCROLLINFO m_hScroll{};
};
