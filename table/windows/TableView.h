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
#include "table/windows/TableWindow.h"

class CFile;
class DefTable;
class EnumDefs;
class MObArray;
class MTabWnd;
class TableEntryShow;

extern template class TableWindow<CView>;

class TableView : public TableWindow<CView> {
    DECLARE_DYNCREATE(TableView)
public:
    TableView();
    TableView(const TableView&) = delete;
    TableView& operator=(const TableView&) = delete;

    // The definition is stored and handed to the table, owned by it with bOwn.
    void SetDefTable(DefTable* def, BOOL bOwn);

    // ---- Host hooks (the table's questions and reports), with what a view answers by default
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual void OnColSelectChange(ColDef* column);
    virtual BOOL ColHeadClicked(ColDef* column, int flags);
    virtual BOOL OkToDeleteRow(RowDef* row, int n);
    virtual BOOL OkToDeleteCol(ColDef* column);
    virtual BOOL OkToEditCell(const FieldDef* field, void* data);
    virtual BOOL OkToSelectRow(RowDef* row, int select);
    virtual void RowSelected(RowDef* row);
    virtual void RowDeselected(RowDef* row);
    virtual BOOL IsDataHighlighted(const CellDef& cell);
    virtual BOOL IsDataFaulted(const CellDef& cell);
    virtual BOOL OnAutoRowChanged(const RowDef* row);
    virtual void LoadOwnerCombo(const FieldDef* field, UINT ownerList, void* data, EnumDefs& list);
    virtual void LoadOwnerCombo(const FieldDef* field, UINT ownerList, void* data, CStringArray& list);
    virtual void BeginLeftDrag();
    virtual void BeginRightDrag();
    virtual BOOL CellEdited(const FieldDef* field, void* data, CString& text);
    virtual void CellChangedUpdate(const FieldDef* field, void* data);
    virtual void EditorClosed();
    // Not called by the table.
    virtual BOOL OkToOpenEditor(TableEntryShow& show);
    virtual void OkToAppendRow(RowDef* row);
    virtual void OkToInsertRow(int index, RowDef* row);
    virtual BOOL OkToMoveRow(RowDef* row, int index);
    virtual int ExecutePopupMenu(CPoint point, CMenu& menu);
    virtual void DoubleClick(const FieldDef* field, void* data);
    virtual void OnPropertiesChanged();
    virtual void OnTableSized();
    virtual void OnTableStateChanged(eTableStates state);
    virtual void OnModified();
    virtual void OnColMoved(ColDef* column);
    virtual void OnRowMoved(RowDef* row);
    virtual void RegisterDataFormats(COleDataSource* source);
    virtual DROPEFFECT WillAccept(CWnd* window, COleDataObject* data, CPoint point);
    virtual BOOL RenderData(FORMATETC* format, CFile* file);
    // The row's host object writes itself into the archive.
    virtual BOOL CanCopyRow(RowDef* row, CArchive* ar);
    // A new row is inserted first when none is given; the host object must be of the copied class.
    virtual BOOL CanPasteRow(RowDef* row, CArchive* ar, const char* className, int index);
    virtual CObject* CreateNewRowDataObject();

    // ---- Passed to the interactor
    BOOL SetOwnerCombo(int column);
    BOOL SetOwnerCombo(const FieldDef* field);

    // An open edit must commit, or the exchange fails.
    void DoDataExchange(CDataExchange* pDX) override;
    // Sorts the host's rows by the column's field and hands them back; 0 with Shift, Ctrl or the right
    // button in the flags.
    BOOL SortColumn(ColDef* column, int nFlags, MObArray& rows);
    // The rows and pixels shown, answered only while the view is a tab window's hidden page.
    BOOL GetScrollRanges(Range& rows, Range& cols);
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
