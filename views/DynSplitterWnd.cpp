/*
 * Grows and shrinks a static MFC splitter by replacing its row or column array and renumbering the
 * pane windows. Both directions share the line functions, which reach the base class's fields
 * through Along. Adding and removing keep the pane count, the placeholder, the layout and the
 * ratios in step, and the order of those calls matters because each reads what an earlier one set.
 * Ratios are taken from ideal sizes after an addition and from laid-out sizes after a removal or a
 * drag.
 */
#include "views/DynSplitterWnd.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(DummySplitterView, CView)
IMPLEMENT_DYNAMIC(DynSplitterWnd, CSplitterWnd)

BOOL DynSplitterWnd::Create(CWnd* parent, CCreateContext* context, SplitterMode mode) {
    m_mode = mode;
    const bool rows = mode == Rows;
    // MFC does not permit a static splitter of one cell, so two are created here and the visible
    // count is cut to 1 below.
    if (!CreateStatic(parent, rows ? 2 : 1, rows ? 1 : 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) {
        return FALSE;
    }
    // Copied because later AddPane calls still need the context when the caller's structure may be
    // gone.
    m_context = context ? *context : CCreateContext{};
    m_paneCount = 0;
    m_nRows = m_nCols = 1;
    CheckDummyView(0, FALSE);
    return TRUE;
}

// The result holds references to the base class's members, so assigning to its fields changes the
// splitter itself.
DynSplitterWnd::Line DynSplitterWnd::Along(bool rows) {
    return rows ? Line{m_nRows, m_nMaxRows, m_pRowInfo, true} : Line{m_nCols, m_nMaxCols, m_pColInfo, false};
}

CWnd* DynSplitterWnd::AddPane(CRuntimeClass* cls, SIZE initialSize, BOOL initialUpdate) {
    // The count passed is the one about to be reached: the placeholder sits in cell 0 and must
    // leave before the first pane can be created there.
    CheckDummyView(m_paneCount + 1, initialUpdate);
    CWnd* pane = m_mode == Rows ? AddRowPane(cls, initialSize) : AddColumnPane(cls, initialSize);
    if (pane) {
        ++m_paneCount;
        if (initialUpdate) {
            // A view is initialized by a direct call; another kind of window gets the message, and
            // so do its descendants.
            if (auto* view = DYNAMIC_DOWNCAST(CView, pane)) {
                view->OnInitialUpdate();
            } else {
                pane->SendMessage(WM_INITIALUPDATE);
                pane->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
            }
        }
        RecalcSplitterRatios(TRUE);
    }
    // If creating the first pane failed, the count is still 0 and this puts the placeholder back.
    CheckDummyView(m_paneCount, initialUpdate);
    RecalcLayout();
    return pane;
}

CWnd* DynSplitterWnd::AddRowPane(CRuntimeClass* cls, SIZE size) {
    return AddLinePane(true, cls, size);
}

CWnd* DynSplitterWnd::AddColumnPane(CRuntimeClass* cls, SIZE size) {
    return AddLinePane(false, cls, size);
}

CWnd* DynSplitterWnd::AddLinePane(bool rows, CRuntimeClass* cls, SIZE size) {
    Line line = Along(rows);
    const int oldCount = line.count, oldMax = line.maxCount;
    CRowColInfo* oldInfo = line.info;
    const int index = m_paneCount;
    // The array must have a slot for the new cell before CreateView runs. The first pane gives
    // count 1 and maximum 2, the third gives 3 and 3.
    line.count = std::max(index + 1, 1);
    line.maxCount = std::max(index + 1, 2);
    line.info = new CRowColInfo[line.maxCount];
    for (int i = 0; i < line.maxCount; ++i) {
        line.info[i].nIdealSize = i < oldMax ? oldInfo[i].nIdealSize : 0;
    }
    const BOOL made =
        rows ? CreateView(index, 0, cls, size, &m_context) : CreateView(0, index, cls, size, &m_context);
    // The old array is kept until the pane exists, so a failure restores the former state in full.
    if (!made) {
        delete[] line.info;
        line.info = oldInfo;
        line.count = oldCount;
        line.maxCount = oldMax;
        return nullptr;
    }
    delete[] oldInfo;
    return PaneAt(rows, index);
}

BOOL DynSplitterWnd::RemovePane(CRuntimeClass* cls, int nth) {
    const BOOL removed = m_mode == Rows ? RemoveRowPane(cls, nth) : RemoveColumnPane(cls, nth);
    if (removed) {
        --m_paneCount;
        CheckDummyView(m_paneCount, TRUE);
        // Layout comes first, since the ratios are then taken from the current sizes it computes.
        RecalcLayout();
        RecalcSplitterRatios(FALSE);
    }
    return removed;
}

BOOL DynSplitterWnd::RemoveRowPane(CRuntimeClass* cls, int nth) {
    return RemoveLinePane(true, cls, nth);
}

BOOL DynSplitterWnd::RemoveColumnPane(CRuntimeClass* cls, int nth) {
    return RemoveLinePane(false, cls, nth);
}

// Counts matches from 1, so an nth of 0 or less finds nothing. For panes of classes A, B, A, the
// second A is index 2.
int DynSplitterWnd::FindPane(bool rows, CRuntimeClass* cls, int nth) const {
    const int size = rows ? m_nMaxRows : m_nMaxCols;
    int seen = 0;
    for (int i = 0; i < m_paneCount && i < size; ++i) {
        CWnd* pane = PaneAt(rows, i);
        if (pane && cls && pane->IsKindOf(cls) && ++seen == nth) {
            return i;
        }
    }
    return -1;
}

BOOL DynSplitterWnd::RemoveLinePane(bool rows, CRuntimeClass* cls, int nth) {
    const int index = FindPane(rows, cls, nth);
    if (index < 0) {
        return FALSE;
    }
    CWnd* pane = PaneAt(rows, index);
    CWnd* active = GetActivePane();
    CWnd* focus = CWnd::GetFocus();
    // Activation moves off the pane before its window goes. Of three panes, index 1 hands over to
    // 2 and index 2 wraps round to 0.
    if (active == pane || (focus && pane->IsChild(focus))) {
        const int next = index + 1 < m_paneCount ? index + 1 : 0;
        if (rows) {
            SetActivePane(next, 0);
        } else {
            SetActivePane(0, next);
        }
    }
    pane->DestroyWindow();
    // Panes are looked up by control id, which encodes the cell. Going upward, each pane takes the
    // id just vacated: after removing 0, pane 1 becomes 0, then 2 becomes 1.
    for (int i = index + 1; i < m_paneCount; ++i) {
        if (CWnd* later = PaneAt(rows, i)) {
            later->SetDlgCtrlID(rows ? IdFromRowCol(i - 1, 0) : IdFromRowCol(0, i - 1));
        }
    }
    // One cell stays for the placeholder even when the last pane goes.
    Along(rows).count = std::max(m_paneCount - 1, 1);
    return TRUE;
}

CWnd* DynSplitterWnd::GetPane(int index) const {
    return PaneAt(m_mode == Rows, index);
}

CWnd* DynSplitterWnd::GetPane(CRuntimeClass* cls, int nth) const {
    const int index = FindPane(m_mode == Rows, cls, nth);
    return index < 0 ? nullptr : GetPane(index);
}

void DynSplitterWnd::GetPaneInfo(int index, int& current, int& minimum) const {
    if (m_mode == Rows) {
        GetRowInfo(index, current, minimum);
    } else {
        GetColumnInfo(index, current, minimum);
    }
}

void DynSplitterWnd::SetPaneInfo(int index, int ideal, int minimum) {
    if (m_mode == Rows) {
        SetRowInfo(index, ideal, minimum);
    } else {
        SetColumnInfo(index, ideal, minimum);
    }
}

BOOL DynSplitterWnd::IsChildPane(CWnd* wnd, int& index) {
    int row = 0, col = 0;
    if (!CSplitterWnd::IsChildPane(wnd, &row, &col)) {
        return FALSE;
    }
    index = m_mode == Rows ? row : col;
    return TRUE;
}

void DynSplitterWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
    CWnd::MoveWindow(x, y, cx, cy, repaint);
}

void DynSplitterWnd::MoveWindow(const RECT* rect, BOOL repaint) {
    CWnd::MoveWindow(rect, repaint);
}

void DynSplitterWnd::RecalcSplitterRatios(BOOL fromIdeal) {
    // Filled with zeros first, so the early return below still leaves one entry per pane.
    m_ratios.assign(static_cast<size_t>(std::max(m_paneCount, 0)), 0.0);
    const int panes = std::min(m_paneCount, InfoSize());
    const CRowColInfo* info = Info();
    int total = 0;
    if (fromIdeal) {
        for (int i = 0; i < panes; ++i) {
            total += info[i].nIdealSize;
        }
    } else if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        total = m_mode == Rows ? client.Height() : client.Width();
    }
    if (total <= 0) {
        return;
    }
    double before = 0.0;
    for (int i = 0; i < panes; ++i) {
        const int size = fromIdeal ? info[i].nIdealSize : info[i].nCurSize;
        // The last pane takes the remainder, bars and borders included, which keeps the sum at 1.
        // Ideal sizes 100 and 300 give 0.25 and 0.75.
        m_ratios[i] = i == m_paneCount - 1 ? 1.0 - before : static_cast<double>(size) / total;
        before += m_ratios[i];
    }
}

void DynSplitterWnd::PropSize(int cx, int cy) {
    if (m_ratios.empty()) {
        return;
    }
    const int size = m_mode == Rows ? cy : cx;
    const int panes = std::min(static_cast<int>(m_ratios.size()), InfoSize());
    CRowColInfo* info = Info();
    int given = 0;
    for (int i = 0; i < panes; ++i) {
        if (i == panes - 1) {
            info[i].nIdealSize = size - given;
        } else {
            info[i].nIdealSize = static_cast<int>(size * m_ratios[i]);
            given += info[i].nIdealSize;
        }
    }
}

void DynSplitterWnd::StopTracking(BOOL accept) {
    // Read before the base call, which ends the tracking. A cancelled drag leaves the ratios
    // alone.
    const BOOL wasDragging = m_bTracking;
    CSplitterWnd::StopTracking(accept);
    if (wasDragging && accept) {
        RecalcSplitterRatios(FALSE);
    }
}

// Works from the count passed in, not from m_paneCount, so a caller can announce a coming change.
// The flag makes repeated calls harmless, and it stays FALSE if creation fails, so the next call
// with 0 tries again.
void DynSplitterWnd::CheckDummyView(int count, BOOL initialUpdate) {
    if (count == 0 && !m_dummyShown) {
        if (CreateView(0, 0, RUNTIME_CLASS(DummySplitterView), CSize(0, 0), &m_context)) {
            m_dummyShown = TRUE;
            if (initialUpdate) {
                if (auto* view = DYNAMIC_DOWNCAST(CView, CSplitterWnd::GetPane(0, 0))) {
                    view->OnInitialUpdate();
                }
            }
            SetActivePane(0, 0);
        }
    } else if (count > 0 && m_dummyShown) {
        if (CWnd* pane = CSplitterWnd::GetPane(0, 0);
            pane && pane->IsKindOf(RUNTIME_CLASS(DummySplitterView))) {
            pane->DestroyWindow();
        }
        m_dummyShown = FALSE;
    }
}
