// CSplitterWnd: a static splitter. Its panes form a grid of rows and columns with a bar between
// neighbours; each pane is the child with id IdFromRowCol(row, column). Every row and column has a
// minimum, an ideal and a current size. A layout gives every row but the last its ideal size (as far as
// there is room) and the last the rest; dragging a bar sets the ideal size of the row or column before it.
#pragma once

#include "platform/mfc/windows/CView.h"

struct CRowColInfo {
    int nMinSize = 0;
    int nIdealSize = 0;
    int nCurSize = -1; // -1 until laid out
};

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    // Hit codes of the bars: the bar below row i is vSplitterBar1 + i, the bar right of column i
    // hSplitterBar1 + i.
    enum { noHit = 0, vSplitterBar1 = 101, hSplitterBar1 = 201 };

    CSplitterWnd() = default;
    ~CSplitterWnd() override;
    CSplitterWnd(const CSplitterWnd&) = delete;
    CSplitterWnd& operator=(const CSplitterWnd&) = delete;

    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // A pane of the class at (row, col); FALSE when the place is taken or the pane cannot be made. The
    // pane's size becomes the ideal size of its row and column.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                            CCreateContext* pContext);
    virtual void DeleteView(int row, int col);

    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);

    virtual void RecalcLayout();
    // The pane (or pWnd) becomes the frame's active view, or gets the focus when it is no view.
    virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
    virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);

    int HitTest(CPoint pt) const;
    BOOL IsTracking() const { return m_bTracking; }

protected:
    virtual void StartTracking(int ht);
    virtual void StopTracking(BOOL bAccept);

    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCancelMode();
    DECLARE_MESSAGE_MAP()

    int m_nMaxRows = 0, m_nMaxCols = 0;
    int m_nRows = 0, m_nCols = 0;
    CRowColInfo* m_pRowInfo = nullptr; // m_nMaxRows entries, owned
    CRowColInfo* m_pColInfo = nullptr; // m_nMaxCols entries, owned
    int m_cxSplitterGap = 7, m_cySplitterGap = 7;
    BOOL m_bTracking = FALSE;
    int m_htTrack = noHit;
    CPoint m_ptTrack;

private:
    // The offset of row (or column) i from the top (left) with the current sizes.
    int RowTop(int row) const;
    int ColLeft(int col) const;
    CRect BarRect(int ht) const;
};
