// TableControl: the table as a child window of a dialog, property page or form view. It owns the
// drawable and the interactor and passes its window messages to the interactor; its parent is the
// host and receives the table's WM_NOTIFY records. Dialog templates may name the window class
// "MTableControl", registered at load; such a control deletes itself when its window is gone, and a
// page usually takes it over with ReclassTable. DDX_Table joins a control to dialog data exchange.
//
// Size to content: the control shrinks to the table when the table is smaller than the window, and
// grows back, never past the rectangle it had when it was made (the creation rectangle).
#pragma once

#include "platform/framework/SortParams.h"
#include "platform/mfc/CWnd.h"
#include "table/TableInteractor.h"

class CObArray;
class CPtrArray;
class DefTable;
class FieldDefs;
class MObArray;
class TableDrawable;

class TableControl : public CWnd {
    DECLARE_DYNCREATE(TableControl)
public:
    // With bAutoDelete the object deletes itself once its window is destroyed.
    explicit TableControl(int bAutoDelete = 1);
    ~TableControl() override;
    TableControl(const TableControl&) = delete;
    TableControl& operator=(const TableControl&) = delete;

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle, CCreateContext* pContext = nullptr);
    // The window class "MTableControl"; called once at load.
    static BOOL Register();
    // Takes over the window of a control the registered class made, with its interactor's styles and
    // allowed states; 0 for a null control.
    BOOL ReclassTable(TableControl* pOld, BOOL bDeleteOld);
    // The drawable is replaced and, with a window, the interactor rebuilt on it.
    BOOL ReplaceDrawable(TableDrawable* drawable);
    // A control keeps the definition of its drawable: always 0.
    BOOL SetDrawDef(const DefTable&) { return 0; }

    TableInteractor* GetInteractor() const { return m_pInteractor; }
    TableDrawable* GetDrawable() const { return m_pDrawable; }
    void SetSizeToContent(BOOL on) { m_bSizeToContent = on; }
    void SetBufferedPaint(BOOL on) { m_bBufferedPaint = on; }
    const CRect& CreationRect() const { return m_rectCreate; }

    // ---- Passed to the interactor
    void InvalidateRow(void* data, int erase);
    BOOL InvalidateCell(const FieldDef* field, const void* data, int erase);
    // Selected at the host window's request.
    BOOL SelectRow(CDC* dc, RowDef* row, int exclusive, int makeVisible);
    void GetSelectedRows(CTypedPtrArray<CPtrArray, void*>* rows);
    void SetCols(const FieldDefs* fields);
    BOOL SetStyles(UINT styles);
    UINT GetStyles() const;
    void SetAllowedStates(UINT states);
    UINT GetAllowedStates() const;
    void SetRows(CObArray* rows);
    // The table size is recomputed at once, so that a control that sizes to content follows.
    void SetRows(CPtrArray* rows);
    RowDef* InsertRow(int index, void* data, int flags, int extra);
    RowDef* AppendRow(void* data, int flags, int extra);
    BOOL RemoveRow(void* data, int count);
    BOOL RemoveAllRows();
    void Exchange(CDataExchange* pDX, int bCheckAll, int bFailOnError);
    BOOL PointToCell(const CPoint& point, CellDef& cell);
    void VerifyColSizes(void* unused = nullptr);
    // A choice-only list from the host for the column; 0 without a window.
    BOOL SetOwnerCombo(int column);
    BOOL SetOwnerCombo(const FieldDef* field);

    // Sorts the host's rows by the clicked column's field (heading click record, code 27) and hands
    // them back; 1 when sorted. Clicks with Shift, Ctrl or the right button do not sort.
    BOOL SortColumn(NMHDR* record, MObArray& rows);
    // The print title, formatted whatever its length.
    void SetPrintTitle(const char* format, ...);
    // Draws into a bitmap of the clip box first, so that the window never shows a half-drawn table.
    void BufferedPaint(CDC& dc);

    static const char m_szClassName[];
    static BOOL _registered;

protected:
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSize(UINT nType, int cx, int cy);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    UINT OnGetDlgCode();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnEnable(BOOL bEnable);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnInitMenuPopup(CMenu*, UINT, BOOL) {} // the table prepares its own popup
    LRESULT OnListViewGetColumn(WPARAM wParam, LPARAM lParam);
    LRESULT OnListViewGetItemText(WPARAM wParam, LPARAM lParam);
    LRESULT OnListViewSetItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTableInfo(WPARAM wParam, LPARAM lParam);
    // Reflected code 20; TRUE (the parent does not hear of it) when the control resized itself.
    BOOL OnTableSized(NMHDR* record, LRESULT* result);
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    LRESULT OnCutMessage(WPARAM, LPARAM);
    LRESULT OnCopyMessage(WPARAM, LPARAM);
    LRESULT OnPasteMessage(WPARAM, LPARAM);
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    static LRESULT ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The table's size after the window's size changed; 1 when the window was resized.
    BOOL OnSizeChanged();
    BOOL ResizeClient(int width, int height);
    void SizeToContent(int cx, int cy);
    void CalcTblSize();

    TableInteractor* m_pInteractor = nullptr; // made with the window
    TableDrawable* m_pDrawable = nullptr;     // owns the definition and the rows
    BOOL m_bSizeToContent = FALSE;
    BOOL m_bBufferedPaint = FALSE;
    SortParams m_sortParams{0, 1};
    int m_bAutoDelete;
    CRect m_rectCreate; // screen coordinates; the largest size the control grows back to
    int m_nResizing = 0; // nonzero while the control resizes itself
};

// Joins the dialog item nIDC, a TableControl, to the exchange: an open edit is committed and, with
// bCheckAll and bFailOnError, every cell checked.
void DDX_Table(CDataExchange* pDX, int nIDC, int bCheckAll, int bFailOnError);
