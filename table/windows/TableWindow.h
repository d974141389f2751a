// TableWindow: what the table control and the table view share, over the window class each lives in
// (CWnd for the control, CView for the view). It owns the drawable and the interactor, passes the
// host's table calls on to the interactor and answers the window messages both pass on alike; each
// derived class keeps its message map and the messages it answers its own way.
//
// Made for CWnd and CView only (instantiated in TableWindow.cpp).
#pragma once

#include "platform/mfc/windows/CWnd.h"
#include "table/interaction/TableInteractor.h"

class CObArray;
class CPtrArray;
class FieldDefs;
class TableDrawable;

template <class Base> class TableWindow : public Base {
public:
    ~TableWindow() override;
    TableWindow(const TableWindow&) = delete;
    TableWindow& operator=(const TableWindow&) = delete;

    TableInteractor* GetInteractor() const { return m_pInteractor; }
    TableDrawable* GetDrawable() const { return m_pDrawable; }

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
    void SetRows(CPtrArray* rows);
    RowDef* InsertRow(int index, void* data, int flags, int extra);
    RowDef* AppendRow(void* data, int flags, int extra);
    BOOL RemoveRow(void* data, int count);
    BOOL RemoveAllRows();
    void Exchange(CDataExchange* pDX, int bCheckAll, int bFailOnError);
    BOOL PointToCell(const CPoint& point, CellDef& cell);
    void VerifyColSizes(void* unused = nullptr);

protected:
    // Takes the drawable, if any; the interactor is made with the window.
    explicit TableWindow(TableDrawable* drawable = nullptr) : m_pDrawable(drawable) {}

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnEnable(BOOL bEnable);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSize(UINT nType, int cx, int cy);
    void OnNcPaint();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnInitMenuPopup(CMenu*, UINT, BOOL) {} // the table prepares its own popup
    LRESULT OnListViewGetColumn(WPARAM wParam, LPARAM lParam);
    LRESULT OnListViewGetItemText(WPARAM wParam, LPARAM lParam);
    LRESULT OnListViewSetItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTableInfo(WPARAM wParam, LPARAM lParam);
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);

    TableInteractor* m_pInteractor = nullptr; // made with the window
    TableDrawable* m_pDrawable = nullptr;     // owns the definition and the rows
};
