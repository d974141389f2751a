// TableControl: the table as a child window of a dialog, property page or form view. It owns the
// drawable and the interactor and passes its window messages to the interactor; its parent is the
// host and receives the table's WM_NOTIFY records. Dialog templates may name the window class
// "MTableControl", registered at load; such a control deletes itself when its window is gone, and a
// page usually takes it over with ReclassTable. DDX_Table joins a control to dialog data exchange.
//
// Size to content: the control shrinks to the table when the table is smaller than the window, and
// grows back, never past the rectangle it had when it was made (the creation rectangle).
#pragma once

#include "platform/framework/fields/SortParams.h"
#include "platform/mfc/windows/CWnd.h"
#include "table/windows/TableWindow.h"

class DefTable;
class MObArray;

extern template class TableWindow<CWnd>;

class TableControl : public TableWindow<CWnd> {
    DECLARE_DYNCREATE(TableControl)
public:
    // With bAutoDelete the object deletes itself once its window is destroyed.
    explicit TableControl(int bAutoDelete = 1);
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

    void SetSizeToContent(BOOL on) { m_bSizeToContent = on; }
    void SetBufferedPaint(BOOL on) { m_bBufferedPaint = on; }
    const CRect& CreationRect() const { return m_rectCreate; }

    // ---- Passed to the interactor
    using TableWindow::SetRows;
    // The table size is recomputed at once, so that a control that sizes to content follows.
    void SetRows(CPtrArray* rows);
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
    void OnSize(UINT nType, int cx, int cy);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    UINT OnGetDlgCode();
    BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // Reflected code 20; TRUE (the parent does not hear of it) when the control resized itself.
    BOOL OnTableSized(NMHDR* record, LRESULT* result);
    LRESULT OnCutMessage(WPARAM, LPARAM);
    LRESULT OnCopyMessage(WPARAM, LPARAM);
    LRESULT OnPasteMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    static LRESULT ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The table's size after the window's size changed; 1 when the window was resized.
    BOOL OnSizeChanged();
    BOOL ResizeClient(int width, int height);
    void SizeToContent(int cx, int cy);
    void CalcTblSize();

    BOOL m_bSizeToContent = FALSE;
    BOOL m_bBufferedPaint = FALSE;
    SortParams m_sortParams{0, 1};
    int m_bAutoDelete;
    CRect m_rectCreate;  // screen coordinates; the largest size the control grows back to
    int m_nResizing = 0; // nonzero while the control resizes itself
};

// Joins the dialog item nIDC, a TableControl, to the exchange: an open edit is committed and, with
// bCheckAll and bFailOnError, every cell checked.
void DDX_Table(CDataExchange* pDX, int nIDC, int bCheckAll, int bFailOnError);
