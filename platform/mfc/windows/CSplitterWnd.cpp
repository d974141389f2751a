/*
 * Divides a window into a grid of panes and lets the user drag the bars between them. Panes are
 * found by child id, not stored, while two arrays hold the sizes of rows and columns. CreateStatic
 * must come first, as it allocates those arrays; CreateView then fills places and records ideal
 * sizes, and RecalcLayout turns these into current sizes and moves the panes. A drag runs from
 * StartTracking to StopTracking, which changes one ideal size and lays out again.
 */
#include "platform/mfc/windows/CSplitterWnd.h"

#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_CANCELMODE()
END_MESSAGE_MAP()

namespace {

// Every entry but the last gets its ideal size as far as there is room; the last gets the rest.
void LayoutRowCol(CRowColInfo* info, int count, int size, int gap) {
    for (int i = 0; i < count; ++i) {
        // The room can fall below zero once the gaps are taken off, and std::clamp needs an upper
        // bound no lower than 0. With size 300, gap 7 and ideals 100 and 100, three entries get
        // 100, 100 and 86.
        const int room = std::max(size, 0);
        info[i].nCurSize = i == count - 1 ? room : std::clamp(info[i].nIdealSize, 0, room);
        size -= info[i].nCurSize + gap;
    }
}

} // namespace

CSplitterWnd::~CSplitterWnd() {
    delete[] m_pRowInfo;
    delete[] m_pColInfo;
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    // The limit of 16 comes from the ids: IdFromRowCol gives each row 16 numbers, so a further
    // column would run into the next row.
    if (!pParentWnd || nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16) {
        return FALSE;
    }
    m_nMaxRows = m_nRows = nRows;
    m_nMaxCols = m_nCols = nCols;
    delete[] m_pRowInfo;
    delete[] m_pColInfo;
    // The arrays are made before the window, so that a size message arriving during creation finds
    // them.
    m_pRowInfo = new CRowColInfo[nRows];
    m_pColInfo = new CRowColInfo[nCols];
    return Create(nullptr, "", dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext) {
    if (!pViewClass || row < 0 || col < 0 || row >= m_nMaxRows || col >= m_nMaxCols || GetPane(row, col)) {
        return FALSE;
    }
    CObject* object = pViewClass->CreateObject();
    // A class that cannot be created, or whose object is no window, ends in the same failure path;
    // deleting a null pointer does nothing.
    auto* pane = dynamic_cast<CWnd*>(object);
    if (!pane) {
        delete object;
        return FALSE;
    }
    const CRect rect(0, 0, sizeInit.cx, sizeInit.cy);
    if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, IdFromRowCol(row, col),
                      pContext)) {
        if (!pane->IsKindOf(RUNTIME_CLASS(CView))) {
            delete pane; // a view that got a window has deleted itself with it
        }
        return FALSE;
    }
    // Recorded only after success. Panes of one row or column share an entry, so the pane created
    // last decides, and the sizes take effect at the next layout.
    m_pColInfo[col].nIdealSize = sizeInit.cx;
    m_pRowInfo[row].nIdealSize = sizeInit.cy;
    return TRUE;
}

void CSplitterWnd::DeleteView(int row, int col) {
    CWnd* pane = GetPane(row, col);
    if (!pane) {
        return;
    }
    // The frame must let go of the view before its window is destroyed, or it would go on naming a
    // destroyed view as active.
    if (GetActivePane() == pane) {
        if (CFrameWnd* frame = GetParentFrame()) {
            frame->SetActiveView(nullptr, FALSE);
        }
    }
    pane->DestroyWindow();
    RecalcLayout();
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    return m_hWnd ? GetDlgItem(IdFromRowCol(row, col)) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) {
    // Only direct children count; a window deeper inside a pane is not a pane itself.
    if (!pWnd || !m_hWnd || !::IsWindow(pWnd->m_hWnd) || ::GetParent(pWnd->m_hWnd) != m_hWnd) {
        return FALSE;
    }
    // Reverses IdFromRowCol: offset 35 is row 2, column 3. Negative offsets need their own test,
    // since -1 gives row 0 and column -1, which would pass the upper limits.
    const int offset = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    const int row = offset / 16, col = offset % 16;
    if (offset < 0 || row >= m_nMaxRows || col >= m_nMaxCols) {
        return FALSE;
    }
    if (pRow) {
        *pRow = row;
    }
    if (pCol) {
        *pCol = col;
    }
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
    // The index is not checked: it must lie below the maximum row count, after CreateStatic.
    cyCur = m_pRowInfo[row].nCurSize;
    cyMin = m_pRowInfo[row].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
    // Only stores the sizes; call RecalcLayout to make them visible.
    m_pRowInfo[row].nIdealSize = cyIdeal;
    m_pRowInfo[row].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
    cxCur = m_pColInfo[col].nCurSize;
    cxMin = m_pColInfo[col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    m_pColInfo[col].nIdealSize = cxIdeal;
    m_pColInfo[col].nMinSize = cxMin;
}

int CSplitterWnd::RowTop(int row) const {
    int y = 0;
    for (int i = 0; i < row; ++i) {
        // A size still at -1 counts as 0. With rows of 100 and 50 and a gap of 7, row 2 starts at
        // 164.
        y += std::max(m_pRowInfo[i].nCurSize, 0) + m_cySplitterGap;
    }
    return y;
}

int CSplitterWnd::ColLeft(int col) const {
    int x = 0;
    for (int i = 0; i < col; ++i) {
        x += std::max(m_pColInfo[i].nCurSize, 0) + m_cxSplitterGap;
    }
    return x;
}

void CSplitterWnd::RecalcLayout() {
    if (!m_hWnd || !m_pRowInfo || !m_pColInfo) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    // Both axes are sized before any pane moves, because RowTop and ColLeft add up the current
    // sizes.
    LayoutRowCol(m_pRowInfo, m_nRows, client.Height(), m_cySplitterGap);
    LayoutRowCol(m_pColInfo, m_nCols, client.Width(), m_cxSplitterGap);
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            if (CWnd* pane = GetPane(row, col)) {
                pane->MoveWindow(ColLeft(col), RowTop(row), m_pColInfo[col].nCurSize,
                                 m_pRowInfo[row].nCurSize);
            }
        }
    }
    // The bars have moved with the panes and must be painted again.
    Invalidate();
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
    // A given pWnd takes precedence over the row and column.
    CWnd* pane = pWnd ? pWnd : GetPane(row, col);
    if (!pane) {
        return;
    }
    CFrameWnd* frame = GetParentFrame();
    auto* view = DYNAMIC_DOWNCAST(CView, pane);
    if (frame && view) {
        frame->SetActiveView(view);
    } else {
        pane->SetFocus();
    }
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
    CFrameWnd* frame = GetParentFrame();
    CWnd* active = frame ? frame->GetActiveView() : CWnd::GetFocus();
    // An active view outside this splitter, or inside a nested one, gives nullptr.
    return IsChildPane(active, pRow, pCol) ? active : nullptr;
}

CRect CSplitterWnd::BarRect(int ht) const {
    CRect client;
    GetClientRect(&client);
    // With at most 16 rows the row bars use codes 101 to 115, so they cannot meet the column bars
    // at 201. There is one bar fewer than rows; other codes give an empty rectangle.
    if (ht >= vSplitterBar1 && ht < vSplitterBar1 + m_nRows - 1) {
        const int row = ht - vSplitterBar1;
        const int y = RowTop(row) + std::max(m_pRowInfo[row].nCurSize, 0);
        return CRect(0, y, client.right, y + m_cySplitterGap);
    }
    if (ht >= hSplitterBar1 && ht < hSplitterBar1 + m_nCols - 1) {
        const int col = ht - hSplitterBar1;
        const int x = ColLeft(col) + std::max(m_pColInfo[col].nCurSize, 0);
        return CRect(x, 0, x + m_cxSplitterGap, client.bottom);
    }
    return CRect(0, 0, 0, 0);
}

int CSplitterWnd::HitTest(CPoint pt) const {
    // Row bars are tested first, so they win where two bars cross.
    for (int row = 0; row + 1 < m_nRows; ++row) {
        if (BarRect(vSplitterBar1 + row).PtInRect(pt)) {
            return vSplitterBar1 + row;
        }
    }
    for (int col = 0; col + 1 < m_nCols; ++col) {
        if (BarRect(hSplitterBar1 + col).PtInRect(pt)) {
            return hSplitterBar1 + col;
        }
    }
    return noHit;
}

void CSplitterWnd::StartTracking(int ht) {
    m_htTrack = ht;
    m_bTracking = TRUE;
    // Capture keeps the mouse messages coming when the pointer leaves the splitter or passes over
    // a pane.
    SetCapture();
}

void CSplitterWnd::StopTracking(BOOL bAccept) {
    if (!m_bTracking) {
        return;
    }
    // Cleared before the capture is released, so that a call coming back in meanwhile returns at
    // the test above.
    m_bTracking = FALSE;
    if (GetCapture() == this) {
        ReleaseCapture();
    }
    if (!bAccept) {
        return;
    }
    if (m_htTrack >= hSplitterBar1) {
        const int col = m_htTrack - hSplitterBar1;
        // The new size is the distance from the start of the column to the pointer: a column
        // starting at 107 and a drop at 257 give 150. The layout still limits it to the room there
        // is.
        m_pColInfo[col].nIdealSize = std::max(0, m_ptTrack.x - ColLeft(col));
    } else {
        const int row = m_htTrack - vSplitterBar1;
        m_pRowInfo[row].nIdealSize = std::max(0, m_ptTrack.y - RowTop(row));
    }
    RecalcLayout();
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized window has no useful client area, so the last layout is kept.
    if (nType != SIZE_MINIMIZED) {
        RecalcLayout();
    }
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int row = 0; row + 1 < m_nRows; ++row) {
        // Only the bars are filled here; the panes paint themselves.
        dc.FillSolidRect(BarRect(vSplitterBar1 + row), face);
    }
    for (int col = 0; col + 1 < m_nCols; ++col) {
        dc.FillSolidRect(BarRect(hSplitterBar1 + col), face);
    }
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    if (const int ht = HitTest(point); ht != noHit) {
        // Set before tracking starts, so a release without any movement has a valid point to work
        // with.
        m_ptTrack = point;
        StartTracking(ht);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bTracking) {
        CRect client;
        GetClientRect(&client);
        // Captured coordinates can lie outside the client area and are held to its edges. Nothing
        // is laid out during the drag; the point is only used on release.
        m_ptTrack =
            CPoint(std::clamp<LONG>(point.x, 0, client.right), std::clamp<LONG>(point.y, 0, client.bottom));
        return;
    }
    if (const int ht = HitTest(point); ht != noHit) {
        ::SetCursor(::LoadCursor(nullptr, ht >= hSplitterBar1 ? IDC_SIZEWE : IDC_SIZENS));
    }
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bTracking) {
        StopTracking(TRUE);
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_bTracking && nChar == VK_ESCAPE) {
        StopTracking(FALSE);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSplitterWnd::OnCancelMode() {
    // Does nothing when no drag is running; otherwise the sizes stay as they were.
    StopTracking(FALSE);
    CWnd::OnCancelMode();
}
