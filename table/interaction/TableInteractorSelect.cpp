// Selection of rows, columns, cell ranges and the focus cell, each change offered to the
// host first and reported afterwards; the focus cell and the automatic row.
#include "platform/mfc/drawing/CPaintDC.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <algorithm>
#include <vector>

// ---- The selected rows

void TableInteractor::AddSelected(RowDef* row) {
    // The array keeps the order of selection and the set answers membership, so both must change
    // together. A second insert would vanish in the set but list the row twice in the array, which
    // is why SelectRow, SelectRowRange and SelectAllRows test IsRowSelected before coming here.
    m_selRows.Add(row);
    m_selSet.insert(row);
}

void TableInteractor::RemoveSelected(int position) {
    // The set entry goes first, because the row is found through the array slot that the next line
    // removes.
    m_selSet.erase(m_selRows[position]);
    m_selRows.RemoveAt(position);
}

// Membership comes from the set; the array is searched only when a position is wanted. For null or
// an unselected row the result is FALSE and *position keeps its old value.
BOOL TableInteractor::IsRowSelected(RowDef* row, int* position) const {
    if (!row || !m_selSet.contains(row)) {
        return FALSE;
    }
    if (position) {
        m_selRows.Find(row, position);
    }
    return TRUE;
}

// Empties the selection without asking the host, unlike ClearSelected. Taking the last row each
// time shifts no other entries, and the row has left both containers before the host hears of it.
void TableInteractor::DropSelectedRows(eRowSelectReasons reason) {
    CClientDC dc(&m_window);
    while (m_selRows.GetSize() > 0) {
        RowDef* row = m_selRows[m_selRows.GetSize() - 1];
        RemoveSelected(m_selRows.GetSize() - 1);
        RedrawRow(&dc, row);
        m_notify->OnRowSelectChange(row, FALSE, reason);
    }
}

// Ending row selection must not leave rows selected behind a state that says none are: a
// deselection the host refuses keeps the table in row mode, unless the change is forced, and
// then the rows leave the selection all the same and the host is told.
BOOL TableInteractor::LeaveRowSelection(BOOL force) {
    // ClearSelected can return FALSE when no rows are selected, for example without a window
    // handle, so an empty selection counts as success as well.
    if (ClearSelected(TRUE, RowSelStateRows) || m_selRows.GetSize() == 0) {
        return TRUE;
    }
    if (!force) {
        return FALSE;
    }
    DropSelectedRows(RowSelStateRows);
    return TRUE;
}

void TableInteractor::RedrawRow(CDC* dc, RowDef* row) {
    if (!m_window.GetSafeHwnd()) {
        return;
    }
    // With first visible row 10 and a page of 20, rows 10 to 30 give 0 to 20 and are invalidated,
    // while row 31 gives 21 and is passed over.
    const int relative = RowIndex(row) - FirstVisibleRow();
    int page = 0;
    ScrollMax(SB_VERT, &page);
    if (relative >= 0 && relative <= std::max(page, 1)) {
        InvalidateRows(dc, relative, relative, TRUE);
    }
}

// ---- Rows

BOOL TableInteractor::SelectRow(CDC* dc, RowDef* row, BOOL exclusive, BOOL makeVisible,
                                eRowSelectReasons reason) {
    if (!HasTableRect() || !RowInTable(row) || !SetState(StateRowSelect, FALSE)) {
        return FALSE;
    }
    if (exclusive) {
        // The loop below removes rows from m_selRows, so it walks a copy.
        std::vector<RowDef*> others;
        for (int i = 0; i < m_selRows.GetSize(); ++i) {
            others.push_back(m_selRows[i]);
        }
        for (size_t i = 0; i < others.size(); ++i) {
            RowDef* other = others[i];
            if (other == row) {
                continue;
            }
            // A refusal here stops the whole call. Rows already handled in this loop stay
            // deselected and the new row is not selected.
            if (!m_notify->OkToSelectRow(other, FALSE)) {
                return FALSE;
            }
            RedrawRow(dc, other);
            // The automatic row is offered to the row about to be selected before its present
            // holder leaves the selection.
            if (m_autoRow == other) {
                SetAutoRow(row);
            }
            int at = -1;
            IsRowSelected(other, &at);
            RemoveSelected(at);
            m_notify->OnRowSelectChange(other, FALSE, reason);
        }
        // An anchor on the heading of a row that is still selected survives, so a range can go on
        // from it. Otherwise it is reset here and set to the new row further down.
        if (m_anchor.m_position != CellDef::RowHeading || !IsRowSelected(m_anchor.m_row, nullptr)) {
            m_anchor.Reset();
        }
    } else if (!CanSelMultiRows() && m_selRows.GetSize() > 0) {
        // With single selection, adding to an existing selection is refused, even if the row asked
        // for is the one already selected.
        MessageBeep(0);
        return FALSE;
    }
    if (!IsRowSelected(row, nullptr)) {
        if (!m_notify->OkToSelectRow(row, TRUE)) {
            return FALSE;
        }
        // Tested before the row is added: an automatic row that is missing or no longer selected
        // gives way to this one.
        if (!m_autoRow || !IsRowSelected(m_autoRow, nullptr)) {
            SetAutoRow(row);
        }
        AddSelected(row);
        RedrawRow(dc, row);
        m_notify->OnRowSelectChange(row, TRUE, reason);
    }
    SetPosFocus(row);
    if (m_anchor.m_position != CellDef::RowHeading) {
        m_anchor.Set(row, 0);
    }
    if (makeVisible) {
        MakeRowVisible(dc, row);
    }
    return TRUE;
}

BOOL TableInteractor::DeselectRow(CDC* dc, RowDef* row, BOOL leaveStateWhenEmpty, eRowSelectReasons reason) {
    int at = -1;
    // IsRowSelected fills in the position that RemoveSelected needs, and the host is asked last,
    // so it is not troubled about rows that are not selected.
    if (!HasTableRect() || !IsRowSelected(row, &at) || !m_notify->OkToSelectRow(row, FALSE)) {
        return FALSE;
    }
    RemoveSelected(at);
    // The automatic row passes to the earliest selected of the remaining rows. With none left it
    // stays where it was.
    if (m_autoRow == row && m_selRows.GetSize() > 0) {
        SetAutoRow(m_selRows[0]);
    }
    RedrawRow(dc, row);
    m_notify->OnRowSelectChange(row, FALSE, reason);
    // The anchor is kept while rows remain selected, unless it sits on the heading of a row that
    // is now deselected; then it is reset below, so that no later range starts from it.
    if (m_selRows.GetSize() > 0 &&
        (m_anchor.m_position != CellDef::RowHeading || IsRowSelected(m_anchor.m_row, nullptr))) {
        SetPosFocus(row);
        return TRUE;
    }
    if (m_selRows.GetSize() == 0 && leaveStateWhenEmpty) {
        SetState(StateNone, TRUE);
    }
    m_anchor.Reset();
    SetPosFocus(row);
    return TRUE;
}

// Makes the selection equal to the rows between the two ends, both included, changing only rows
// whose state differs. With single selection the range shrinks to the row at the far end.
BOOL TableInteractor::SelectRowRange(CDC* dc, RowDef* from, RowDef* to, BOOL makeVisible,
                                     eRowSelectReasons reason) {
    if (!CanSelMultiRows()) {
        from = to;
    }
    const int a = RowIndex(from);
    const int b = RowIndex(to);
    if (!HasTableRect() || a < 0 || b < 0 || !SetState(StateRowSelect, FALSE)) {
        return FALSE;
    }
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    // The pass runs from the first end towards the second, so the row at the far end is the last
    // one made visible. From 5 to 2 it visits 5, 4, 3, 2; from 2 to 5 it ascends.
    const bool upwards = a >= b;
    const int n = NumRows();
    for (int k = 0; k < n; ++k) {
        const int i = upwards ? n - 1 - k : k;
        RowDef* row = m_drawable.GetRows()[i];
        const bool inside = i >= low && i <= high;
        const bool selected = IsRowSelected(row, nullptr);
        if (selected && !inside) {
            // A refusal ends the pass midway: changes made so far stand, and the focus is not
            // moved.
            if (!m_notify->OkToSelectRow(row, FALSE)) {
                return FALSE;
            }
            RedrawRow(dc, row);
            if (m_autoRow == row) {
                SetAutoRow(from);
            }
            int at = -1;
            IsRowSelected(row, &at);
            RemoveSelected(at);
            m_notify->OnRowSelectChange(row, FALSE, reason);
        } else if (!selected && inside) {
            if (!m_notify->OkToSelectRow(row, TRUE)) {
                return FALSE;
            }
            AddSelected(row);
            if (!m_autoRow || !IsRowSelected(m_autoRow, nullptr)) {
                SetAutoRow(row);
            }
            RedrawRow(dc, row);
            if (makeVisible) {
                MakeRowVisible(dc, row);
            }
            m_notify->OnRowSelectChange(row, TRUE, reason);
        }
    }
    SetPosFocus(to);
    return TRUE;
}

BOOL TableInteractor::SelectAllRows(CDC* dc) {
    if (!HasTableRect() || !SetState(StateRowSelect, FALSE)) {
        return FALSE;
    }
    if (!CanSelMultiRows() && NumRows() > 1) {
        MessageBeep(0);
        return FALSE;
    }
    ResetPosFocus();
    m_anchor.Reset();
    // Rows already selected are skipped, so the host is asked and told only about real changes. On
    // a refusal the rows added so far stay selected.
    for (int i = 0; i < NumRows(); ++i) {
        RowDef* row = m_drawable.GetRows()[i];
        if (IsRowSelected(row, nullptr)) {
            continue;
        }
        if (!m_notify->OkToSelectRow(row, TRUE)) {
            return FALSE;
        }
        AddSelected(row);
        if (!m_autoRow) {
            SetAutoRow(row);
        }
        RedrawRow(dc, row);
        m_notify->OnRowSelectChange(row, TRUE, RowSelAll);
    }
    return TRUE;
}

// ---- Columns

void TableInteractor::SelectColumn(CDC* dc, ColDef* column, BOOL select) {
    if (!HasTableRect() || !column || !SetState(StateColSelect, FALSE)) {
        return;
    }
    // Both sides are reduced to true or false, since any nonzero BOOL means select. An unchanged
    // column causes no notification and no repaint.
    if ((column->m_selected != 0) == (select != 0)) {
        return;
    }
    column->m_selected = select ? 1 : 0;
    m_notify->OnColSelectChange(column);
    InvalidateColumn(dc, column, TRUE);
}

BOOL TableInteractor::SelectColRange(CDC* dc, ColDef* a, ColDef* b, BOOL deselectOthers) {
    if (!HasTableRect() || !a || !b || !SetState(StateColSelect, FALSE)) {
        return FALSE;
    }
    // After the swap b has the higher index, so the focus set at the end goes to the right-hand
    // column whichever way the range was given.
    if (a->m_index > b->m_index) {
        std::swap(a, b);
    }
    for (int i = 0; i < NumCols(); ++i) {
        ColDef* column = m_drawable.GetCol(i);
        const bool inside = i >= a->m_index && i <= b->m_index;
        if (inside && !column->m_selected) {
            SelectColumn(dc, column, TRUE);
        } else if (!inside && deselectOthers && column->m_selected) {
            SelectColumn(dc, column, FALSE);
        }
    }
    SetPosFocus(b);
    return TRUE;
}

// ---- Cell ranges and the focus cell

BOOL TableInteractor::SelectCellRange(CDC* dc, CellDef* a, CellDef* b) {
    if (!HasTableRect() || !a || !b || !a->m_row || !a->m_col || !b->m_row || !b->m_col ||
        !SetState(StateCellRange, FALSE)) {
        return FALSE;
    }
    const int rowA = RowIndex(a->m_row);
    const int rowB = RowIndex(b->m_row);
    if (rowA < 0 || rowB < 0) {
        return FALSE;
    }
    // The rectangle holds column and row indices, and its right and bottom are part of the range,
    // unlike an ordinary CRect. One cell at column 2, row 5 is (2, 5, 2, 5).
    const CRect range(std::min(a->m_col->m_index, b->m_col->m_index), std::min(rowA, rowB),
                      std::max(a->m_col->m_index, b->m_col->m_index), std::max(rowA, rowB));
    const CRect old = m_cellRange;
    m_cellRange = range;
    // A negative left marks that there was no range before, so there is nothing to compare with
    // and the whole range is drawn.
    if (old.left < 0) {
        RedrawRange(range);
        return TRUE;
    }
    // Only the cells whose membership changed, and only on the rows shown.
    const auto inside = [](const CRect& r, int col, int row) {
        return col >= r.left && col <= r.right && row >= r.top && row <= r.bottom;
    };
    int page = 0;
    ScrollMax(SB_VERT, &page);
    const int first = std::max(static_cast<int>(std::min(old.top, range.top)), FirstVisibleRow());
    const int last = std::min(static_cast<int>(std::max(old.bottom, range.bottom)), FirstVisibleRow() + page);
    for (int row = first; row <= last && row < NumRows(); ++row) {
        for (int col = std::min(old.left, range.left); col <= std::max(old.right, range.right); ++col) {
            // Growing columns 1 to 2 into 1 to 3 over rows 3 to 4 touches just the two cells in
            // column 3; the other four are in both ranges and stay as drawn.
            if (inside(old, col, row) != inside(range, col, row)) {
                DrawInvertCell(dc, DataCell(col, row));
            }
        }
    }
    return TRUE;
}

BOOL TableInteractor::SelectAllCells(CDC*) {
    if (!HasTableRect() || NumRows() < 1 || NumCols() < 1 || !SetState(StateCellRange, FALSE)) {
        return FALSE;
    }
    m_cellRange = CRect(0, 0, NumCols() - 1, NumRows() - 1);
    m_window.Invalidate(TRUE);
    return TRUE;
}

BOOL TableInteractor::SetToCellRangeSelectState(UINT, CPoint) {
    if (!HasTableRect() || !SetState(StateCellRange, FALSE)) {
        return FALSE;
    }
    // Pending painting is finished before the mouse is captured, and the pressed cell becomes the
    // fixed corner of the range.
    m_window.UpdateWindow();
    m_window.SetCapture();
    m_captured = 1;
    m_anchor = m_pressedCell;
    return TRUE;
}

void TableInteractor::SelectCell(CDC* dc, const CellDef& cell) {
    if (!HasTableRect() || !SetState(StateEditing, FALSE)) {
        return;
    }
    // The position is compared besides the cell itself. If nothing differs, the anchor and the
    // scroll position stay as they are too.
    if (cell == m_focus && cell.m_position == m_focus.m_position) {
        return;
    }
    MakeRowVisible(dc, cell.m_row);
    MakeColVisible(dc, cell.m_col);
    SetPosFocus(cell);
    m_anchor = cell;
}

// Focus and, if asked, anchor are reset before the host can refuse anything, so they are gone even
// when the result is FALSE. A refused row also leaves the cell range in place.
BOOL TableInteractor::ClearSelected(BOOL resetAnchor, eRowSelectReasons reason) {
    if (!HasTableRect()) {
        return FALSE;
    }
    ResetPosFocus();
    if (resetAnchor) {
        m_anchor.Reset();
    }
    if (!m_window.GetSafeHwnd()) {
        return FALSE;
    }
    CClientDC dc(&m_window);
    if (m_state == StateColSelect) {
        for (int i = 0; i < NumCols(); ++i) {
            ColDef* column = m_drawable.GetCol(i);
            if (column->m_selected) {
                column->m_selected = 0;
                m_notify->OnColSelectChange(column);
                InvalidateColumn(&dc, column, TRUE);
            }
        }
    }
    if (m_selRows.GetSize() > 0) {
        // Rows leave from the first, but the array is cut once, so that clearing a large
        // selection stays linear.
        int done = 0;
        BOOL refused = FALSE;
        for (; done < m_selRows.GetSize(); ++done) {
            RowDef* row = m_selRows[done];
            if (!m_notify->OkToSelectRow(row, FALSE)) {
                refused = TRUE;
                break;
            }
            RedrawRow(&dc, row);
            m_selSet.erase(row);
            m_notify->OnRowSelectChange(row, FALSE, reason);
        }
        // Cuts exactly the rows already erased from the set. If the host refuses the fourth row,
        // done is 3 and that row becomes the first entry, so array and set agree again.
        m_selRows.RemoveAt(0, done);
        if (refused) {
            return FALSE;
        }
    }
    if (m_cellRange.left >= 0) {
        RedrawRange(m_cellRange);
        m_cellRange = CRect(-1, -1, -1, -1);
    }
    return TRUE;
}

BOOL TableInteractor::IsCellInSelection(const CellDef& cell) const {
    if (cell.m_position != CellDef::Data || !cell.m_row || !cell.m_col) {
        return FALSE;
    }
    // Selected rows take precedence over a cell range, and a cell range over selected columns.
    if (m_selRows.GetSize() > 0) {
        return m_selSet.contains(cell.m_row);
    }
    if (m_cellRange.left < 0) {
        return m_state == StateColSelect && cell.m_col->m_selected;
    }
    const int row = cell.m_row->m_index;
    const int col = cell.m_col->m_index;
    return col >= m_cellRange.left && col <= m_cellRange.right && row >= m_cellRange.top &&
           row <= m_cellRange.bottom;
}

void TableInteractor::GetFocusRow(void** data, int* index) {
    // Without a focus row neither output is written, so the caller must preset them.
    if (!m_focus.m_row) {
        return;
    }
    if (data) {
        *data = m_focus.m_row->m_data;
    }
    if (index) {
        *index = RowIndex(m_focus.m_row);
    }
}

// Yields the host objects, not the RowDefs, in the order in which the rows were selected.
void TableInteractor::GetSelectedRows(CTypedPtrArray<CPtrArray, void*>* rows) {
    rows->RemoveAll();
    for (int i = 0; i < m_selRows.GetSize(); ++i) {
        rows->Add(m_selRows[i]->m_data);
    }
}

// ---- Focus cell and automatic row

void TableInteractor::SetPosFocus(const CellDef& cell) {
    if (cell == m_focus && cell.m_position == m_focus.m_position) {
        return;
    }
    // The editor is closed while m_focus still names the old cell.
    HideEditor();
    m_focus = cell;
}

void TableInteractor::SetPosFocus(RowDef* row) {
    CellDef heading;
    heading.Set(row, 0);
    SetPosFocus(heading);
}

void TableInteractor::SetPosFocus(ColDef* column) {
    if (m_focus.m_col == column) {
        return;
    }
    HideEditor();
    // A focus that already has a column keeps its row and just changes column; otherwise the focus
    // is set from the column alone.
    if (m_focus.m_col) {
        m_focus.m_col = column;
    } else {
        m_focus.Set(column, 0);
    }
}

void TableInteractor::ResetPosFocus() {
    HideEditor();
    m_focus.Reset();
}

void TableInteractor::SetAutoRow(RowDef* row) {
    if (row == m_autoRow) {
        return;
    }
    // The host can refuse, and then the old automatic row stays; callers cannot assume that the
    // change took place.
    if (m_notify->OnAutoRowChanged(row)) {
        m_autoRow = row;
    }
}
