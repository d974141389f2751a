/*
 * Carries a host's calls and a window's messages to the table's interactor, once for both window
 * classes. Host calls pass straight through and need the interactor, which is made with the
 * window; the erase and command-update handlers test for it and can run without one. The message
 * handlers differ in what the base class still sees: keys and cursor requests reach it only when
 * the interactor declines them, focus, size and frame painting go to it first, enabling,
 * left-button, mouse-move and capture messages afterwards, and double clicks, right clicks and
 * scrolling not at all.
 */
#include "table/windows/TableWindow.h"

#include "platform/mfc/windows/CView.h"
#include "table/drawing/TableDrawable.h"

// The interactor goes first because it is built on the drawable. Its pointer is cleared before the
// drawable is deleted, so handlers that test it see no table from then on. Either pointer may
// still be null when no window was ever made.
template <class Base> TableWindow<Base>::~TableWindow() {
    delete m_pInteractor;
    m_pInteractor = nullptr;
    delete m_pDrawable;
}

// ---- Passed to the interactor

template <class Base> void TableWindow<Base>::InvalidateRow(void* data, int erase) {
    m_pInteractor->InvalidateRow(data, erase);
}

template <class Base>
BOOL TableWindow<Base>::InvalidateCell(const FieldDef* field, const void* data, int erase) {
    return m_pInteractor->InvalidateCell(field, data, erase);
}

template <class Base>
BOOL TableWindow<Base>::SelectRow(CDC* dc, RowDef* row, int exclusive, int makeVisible) {
    return m_pInteractor->SelectRow(dc, row, exclusive, makeVisible, RowSelStateCols);
}

template <class Base> void TableWindow<Base>::GetSelectedRows(CTypedPtrArray<CPtrArray, void*>* rows) {
    m_pInteractor->GetSelectedRows(rows);
}

template <class Base> void TableWindow<Base>::SetCols(const FieldDefs* fields) {
    m_pInteractor->SetCols(fields);
}

template <class Base> BOOL TableWindow<Base>::SetStyles(UINT styles) {
    return m_pInteractor->SetStyles(styles);
}

template <class Base> UINT TableWindow<Base>::GetStyles() const {
    return m_pInteractor->GetStyles();
}

template <class Base> void TableWindow<Base>::SetAllowedStates(UINT states) {
    m_pInteractor->SetAllowedStates(states);
}

template <class Base> UINT TableWindow<Base>::GetAllowedStates() const {
    return m_pInteractor->GetAllowedStates();
}

template <class Base> void TableWindow<Base>::SetRows(CObArray* rows) {
    m_pInteractor->SetRows(rows);
}

template <class Base> void TableWindow<Base>::SetRows(CPtrArray* rows) {
    m_pInteractor->SetRows(rows);
}

template <class Base> RowDef* TableWindow<Base>::InsertRow(int index, void* data, int flags, int extra) {
    return m_pInteractor->InsertRow(index, data, flags, extra);
}

// Appending is inserting at the row count: with three rows, 0 to 2, the new one gets index 3.
template <class Base> RowDef* TableWindow<Base>::AppendRow(void* data, int flags, int extra) {
    return m_pInteractor->InsertRow(m_pInteractor->NumRows(), data, flags, extra);
}

template <class Base> BOOL TableWindow<Base>::RemoveRow(void* data, int count) {
    return m_pInteractor->RemoveRow(data, count);
}

template <class Base> BOOL TableWindow<Base>::RemoveAllRows() {
    return m_pInteractor->RemoveAllRows();
}

template <class Base> void TableWindow<Base>::Exchange(CDataExchange* pDX, int bCheckAll, int bFailOnError) {
    m_pInteractor->Exchange(pDX, bCheckAll, bFailOnError);
}

template <class Base> BOOL TableWindow<Base>::PointToCell(const CPoint& point, CellDef& cell) {
    return m_pInteractor->PointToCell(point, cell);
}

template <class Base> void TableWindow<Base>::VerifyColSizes(void* unused) {
    m_pInteractor->VerifyColSizes(unused);
}

// ---- Messages

template <class Base> void TableWindow<Base>::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Nonzero means the table has used the key, and the base class must not act on it a second
    // time. Keys the table declines go on to default handling.
    if (!m_pInteractor->KeyDown(nChar, nRepCnt, nFlags)) {
        Base::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

template <class Base> void TableWindow<Base>::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!m_pInteractor->KeyUp(nChar, nRepCnt, nFlags)) {
        Base::OnKeyUp(nChar, nRepCnt, nFlags);
    }
}

template <class Base> void TableWindow<Base>::OnSetFocus(CWnd* pOldWnd) {
    Base::OnSetFocus(pOldWnd);
    m_pInteractor->SetFocus(pOldWnd);
}

template <class Base> void TableWindow<Base>::OnKillFocus(CWnd* pNewWnd) {
    Base::OnKillFocus(pNewWnd);
    // pNewWnd may be null, as Windows allows for WM_KILLFOCUS, and is passed on as it is.
    m_pInteractor->KillFocus(pNewWnd);
}

template <class Base> void TableWindow<Base>::OnEnable(BOOL bEnable) {
    m_pInteractor->OnEnable(bEnable);
    Base::OnEnable(bEnable);
}

template <class Base> void TableWindow<Base>::OnLButtonDown(UINT nFlags, CPoint point) {
    m_pInteractor->LButtonDown(nFlags, point);
    Base::OnLButtonDown(nFlags, point);
}

template <class Base> void TableWindow<Base>::OnLButtonUp(UINT nFlags, CPoint point) {
    m_pInteractor->LButtonUp(nFlags, point);
    Base::OnLButtonUp(nFlags, point);
}

template <class Base> void TableWindow<Base>::OnMouseMove(UINT nFlags, CPoint point) {
    m_pInteractor->MouseMove(nFlags, point);
    Base::OnMouseMove(nFlags, point);
}

template <class Base> void TableWindow<Base>::OnCaptureChanged(CWnd* pWnd) {
    // Windows sends this message also when the window itself releases the capture, so the
    // interactor hears of its own releases as well as of a capture taken by another window.
    m_pInteractor->CaptureChanged(pWnd);
    Base::OnCaptureChanged(pWnd);
}

template <class Base> void TableWindow<Base>::OnLButtonDblClk(UINT nFlags, CPoint point) {
    m_pInteractor->LButtonDblClk(nFlags, point);
}

template <class Base> void TableWindow<Base>::OnRButtonDown(UINT nFlags, CPoint point) {
    m_pInteractor->RButtonDown(nFlags, point);
}

template <class Base> void TableWindow<Base>::OnRButtonUp(UINT nFlags, CPoint point) {
    // The base class is not called, so default processing never turns this button release into
    // WM_CONTEXTMENU. A popup for a right click has to come from the interactor.
    m_pInteractor->RButtonUp(nFlags, point);
}

template <class Base> BOOL TableWindow<Base>::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // The order of the two operands matters: the base class would set the class cursor over the
    // one the table has just chosen, so it runs only when the interactor returns 0.
    return m_pInteractor->SetCursor(pWnd, nHitTest, message) || Base::OnSetCursor(pWnd, nHitTest, message);
}

template <class Base> void TableWindow<Base>::OnSize(UINT nType, int cx, int cy) {
    Base::OnSize(nType, cx, cy);
    // No null test is needed in the view, since Windows sends WM_SIZE after WM_CREATE, and
    // OnCreate makes the interactor there.
    m_pInteractor->Size(nType, cx, cy);
}

template <class Base> void TableWindow<Base>::OnNcPaint() {
    Base::OnNcPaint();
    // The base class draws the standard frame and bars first; in the other order it would paint
    // over what the table adds to the non-client area.
    m_pInteractor->NcPaint();
}

template <class Base> void TableWindow<Base>::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // pScrollBar is null when the message comes from the window's own bar or from
    // TableView::OnMouseWheel, and points to the control when a scroll bar control sent it.
    m_pInteractor->VScroll(nSBCode, nPos, pScrollBar);
}

template <class Base> void TableWindow<Base>::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    m_pInteractor->HScroll(nSBCode, nPos, pScrollBar);
}

template <class Base> BOOL TableWindow<Base>::OnEraseBkgnd(CDC* pDC) {
    // Before the interactor exists, and after the destructor has cleared it, the background is
    // left to the base class.
    return m_pInteractor ? m_pInteractor->OnEraseBkgnd(pDC) : Base::OnEraseBkgnd(pDC);
}

template <class Base> LRESULT TableWindow<Base>::OnListViewGetColumn(WPARAM wParam, LPARAM lParam) {
    // This and the next two let code written for a list view control talk to the table. lParam
    // points to the sender's LVCOLUMN or LVITEM, which Windows does not copy between processes, so
    // the sender must run in this one.
    return m_pInteractor->ListView(LVM_GETCOLUMN, wParam, lParam);
}

template <class Base> LRESULT TableWindow<Base>::OnListViewGetItemText(WPARAM wParam, LPARAM lParam) {
    return m_pInteractor->ListView(LVM_GETITEMTEXT, wParam, lParam);
}

template <class Base> LRESULT TableWindow<Base>::OnListViewSetItem(WPARAM wParam, LPARAM lParam) {
    return m_pInteractor->ListView(LVM_SETITEM, wParam, lParam);
}

template <class Base> LRESULT TableWindow<Base>::OnGetTableInfo(WPARAM wParam, LPARAM lParam) {
    return m_pInteractor->OnGetTableInfo(wParam, lParam);
}

template <class Base> void TableWindow<Base>::OnEditCut() {
    m_pInteractor->CutToClipboard();
}

template <class Base> void TableWindow<Base>::OnEditCopy() {
    m_pInteractor->CopyToClipboard(0);
}

template <class Base> void TableWindow<Base>::OnEditPaste() {
    m_pInteractor->PasteFromClipboard();
}

template <class Base> void TableWindow<Base>::OnUpdateEditCut(CCmdUI* pCmdUI) {
    // The pointer is tested first, so a window without an interactor shows the command disabled.
    // The same holds for copy and paste below.
    pCmdUI->Enable(m_pInteractor && m_pInteractor->CanCutToClipboard());
}

template <class Base> void TableWindow<Base>::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pInteractor && m_pInteractor->CanCopyToClipboard());
}

template <class Base> void TableWindow<Base>::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pInteractor && m_pInteractor->CanPasteFromClipboard());
}

// The member bodies are visible in this file alone, so both instances are emitted here;
// TableView.h declares the CView one extern and relies on it. Another base class would compile but
// fail to link without a line of its own.
template class TableWindow<CWnd>;
template class TableWindow<CView>;
