// Rows and columns changed by the host and by the user, and the popup menu.
#include "platform/framework/ui/MPopupMenu.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/ColProps.h"
#include "table/interaction/TableInteractor.h"

#include <algorithm>
#include <vector>

namespace {

// Popup menu resource and its commands.
constexpr UINT kPopupMenu = 4117;
// The command ids must match the items of the menu resource: ShowMenu removes or greys items by
// these ids, and ExecutePopupMenu acts on the one chosen.
constexpr UINT kHideCols = 4700;
constexpr UINT kShowAllCols = 4701;
constexpr UINT kTableProps = 4702;
constexpr UINT kAppendRow = 4706;
constexpr UINT kInsertRow = 4710;
constexpr UINT kDeleteRows = 4711;
constexpr UINT kPrint = TableInteractor::PrintCommand;
constexpr UINT kColumnProps = 5114;

} // namespace

// ---- Rows from the host

void TableInteractor::DropSelectionQuietly() {
    // In the three states handled here m_state is written directly instead of through SetState.
    // The row selection is held in both m_selRows and m_selSet, so the two have to be emptied
    // together.
    switch (m_state) {
    case StateRowSelect:
        m_selRows.RemoveAll();
        m_selSet.clear();
        m_state = StateNone;
        break;
    case StateEditing:
        HideEditor();
        m_state = StateNone;
        break;
    case StateCellRange:
        m_cellRange = CRect(-1, -1, -1, -1);
        m_state = StateNone;
        break;
    default: SetState(StateNone, TRUE); break;
    }
}

void TableInteractor::SetRows(CObArray* objects) {
    DropSelectionQuietly();
    // The marks point at rows of the old set, so they are dropped before the drawable replaces it.
    m_focus.Reset();
    m_anchor.Reset();
    m_pressedCell.Reset();
    m_autoRow = m_deletingRow = nullptr;
    m_drawable.SetRows(objects);
    m_vRecalc = TRUE;
    VerifyColSizes();
    if (m_window.GetSafeHwnd() && m_window.IsWindowVisible()) {
        m_window.Invalidate(TRUE);
    }
    // The first row of a non-empty table becomes the automatic row.
    if (NumRows() > 0) {
        SetAutoRow(m_drawable.GetRows()[0]);
    }
}

void TableInteractor::SetRows(CPtrArray* objects) {
    SetState(StateNone, TRUE);
    HideEditor();
    m_focus.Reset();
    m_anchor.Reset();
    m_pressedCell.Reset();
    // The old rows go with their host objects: an automatic row among them would be left
    // pointing at a row that no longer exists.
    m_autoRow = m_deletingRow = nullptr;
    m_drawable.SetRows(objects);
    m_vRecalc = TRUE;
    VerifyColSizes();
    if (m_window.GetSafeHwnd() && m_window.IsWindowVisible()) {
        m_window.Invalidate(TRUE);
    }
    if (!m_autoRow && NumRows() > 0) {
        SetAutoRow(m_drawable.GetRows()[0]);
    }
}

void TableInteractor::InsertRow(int index, RowDef* row) {
    CloseEditor(TRUE);
    // The heading width and row height are noted before the insertion. If the new row leaves both
    // unchanged, repainting from that row down is enough; if either differs, the whole layout is
    // reset.
    const int headWidth = m_drawable.RowHeadWidth();
    const int rowHeight = m_drawable.RowHeight();
    m_drawable.InsertRow(index, row, 0);
    if (m_styles & TS_EXPANDCOLS) {
        ResetSizes(TRUE);
    } else {
        VerifyColSizes();
    }
    m_vRecalc = TRUE;
    if (m_window.GetSafeHwnd()) {
        CClientDC dc(&m_window);
        CalcTblSize(&dc);
        if (headWidth == m_drawable.RowHeadWidth() && rowHeight == m_drawable.RowHeight()) {
            const int relative = RowIndex(row) - FirstVisibleRow();
            int page = 0;
            ScrollMax(SB_VERT, &page);
            // An insertion pushes down the rows below it, so everything from the new row to the
            // end of the page is repainted; a new last row moves nothing and is repainted alone.
            // With row 5 first and a page of 20, inserting at 7 repaints visible rows 2 to 20. The
            // maximum keeps the end from falling before the start when the row lies beyond the
            // page.
            InvalidateRows(&dc, relative,
                           RowIndex(row) == NumRows() - 1 ? relative : std::max(page, relative), TRUE);
        } else {
            ResetSizes(FALSE);
        }
    }
    if (!m_autoRow) {
        SetAutoRow(row);
    }
}

RowDef* TableInteractor::InsertRow(int index, void* data, int flags, int extra) {
    auto* row = new RowDef(data, flags, extra);
    InsertRow(index, row);
    return row;
}

void TableInteractor::AppendRow(RowDef* row) {
    InsertRow(NumRows(), row);
}

RowDef* TableInteractor::AppendRow(void* data, int flags, int extra) {
    return InsertRow(NumRows(), data, flags, extra);
}

// Goes straight to the drawable and resets all sizes, without the comparison and partial repaint
// InsertRow makes. The drawable creates the row from the data, so it is read back from the last
// position.
void TableInteractor::FastAppendRow(void* data) {
    CloseEditor(TRUE);
    m_drawable.InsertRow(NumRows(), data, 1, 0, 0);
    ResetSizes(TRUE);
    if (!m_autoRow) {
        SetAutoRow(m_drawable.GetRows()[NumRows() - 1]);
    }
}

// A row that is about to leave the table takes every mark on it along.
BOOL TableInteractor::RemoveRow(void* data, int count) {
    int start = -1;
    // Data the table does not hold names no rows: nothing is deselected or removed.
    if (!m_drawable.GetRows().FindData(data, &start) || count < 1) {
        return FALSE;
    }
    // The count is cut to the rows that exist: from row 8 of 10, a count of 5 ends at row 9.
    const int end = std::min(start + count, NumRows()) - 1;
    const auto inRange = [&](const RowDef* row) {
        const int at = RowIndex(row);
        return at >= start && at <= end;
    };
    // An automatic row that is leaving hands over to the first selected row outside the range.
    // This is done while the rows are still in the table, because the range test works by their
    // indexes.
    if (m_autoRow && (inRange(m_autoRow) || !RowInTable(m_autoRow))) {
        m_autoRow = nullptr;
        for (int i = 0; i < m_selRows.GetSize(); ++i) {
            if (!inRange(m_selRows[i])) {
                SetAutoRow(m_selRows[i]);
                break;
            }
        }
    }
    for (int i = start; i <= end; ++i) {
        RowDef* row = m_drawable.GetRows()[i];
        int at = -1;
        if (IsRowSelected(row, &at)) {
            // The host can refuse to let a selected row go. That ends the call before any row is
            // removed, though selected rows earlier in the range have already been deselected.
            if (!m_notify->OkToSelectRow(row, FALSE)) {
                return FALSE;
            }
            RemoveSelected(at);
            m_notify->OnRowSelectChange(row, FALSE, RowSelRemoved);
        }
        // Focus, anchor, pressed cell and deleting row hold plain pointers to rows, so each is
        // released before the drawable removes the row behind it.
        if (m_focus.m_row == row) {
            HideEditor();
            m_focus.Reset();
        }
        if (m_anchor.m_row == row) {
            m_anchor.Reset();
        }
        if (m_pressedCell.m_row == row) {
            m_pressedCell.Reset();
        }
        if (m_deletingRow == row) {
            m_deletingRow = nullptr;
        }
    }
    if (!m_drawable.RemoveRow(data, end - start + 1)) {
        return FALSE;
    }
    RowHeadSizeChanged();
    return TRUE;
}

BOOL TableInteractor::RemoveAllRows() {
    if (NumRows() == 0) {
        return TRUE;
    }
    // Emptying a row selection first means RemoveRow finds no selected rows and does not ask the
    // host about each of them.
    if (m_state == StateRowSelect || m_state == StateEditing) {
        DropSelectionQuietly();
    } else {
        SetState(StateNone, TRUE);
    }
    return RemoveRow(m_drawable.GetRows()[0]->m_data, NumRows());
}

BOOL TableInteractor::MoveRow(RowDef* row, RowDef* after) {
    const int from = RowIndex(row);
    // A null after means the front of the table. An after that is given but not found fails the
    // call instead of being taken for the front.
    const int afterIndex = after ? RowIndex(after) : -1;
    if (from < 0 || (after && afterIndex < 0)) {
        return FALSE;
    }
    // The row already stands where it is wanted, so this counts as success and the host is not
    // asked.
    if (row == after || afterIndex + 1 == from) {
        return TRUE;
    }
    // The target is the index after the row has been taken out. Moving row 2 behind row 5 gives 5,
    // since the old row 5 has slipped to 4 by then; moving row 5 behind row 2 gives 3.
    const int to = afterIndex + 1 > from ? afterIndex : afterIndex + 1;
    if (!m_notify->OkToMoveRow(row, to)) {
        return FALSE;
    }
    RowDefs& rows = m_drawable.GetRows();
    rows.RemoveAt(from);
    rows.InsertAt(to, row);
    if (m_window.GetSafeHwnd()) {
        CClientDC dc(&m_window);
        // Every row between the old and the new place shifts by one, so the whole stretch is
        // repainted.
        InvalidateRows(&dc, std::min(from, to) - FirstVisibleRow(), std::max(from, to) - FirstVisibleRow(),
                       TRUE);
    }
    m_notify->OnRowMoved(row);
    return TRUE;
}

// ---- Rows by the user

BOOL TableInteractor::CanInsertRow() const {
    switch (m_state) {
    case StateRowSelect: return m_selRows.GetSize() > 0;
    case StateEditing:
    case StateCellRange: return TRUE;
    default: return FALSE;
    }
}

BOOL TableInteractor::CanDeleteRow() const {
    switch (m_state) {
    case StateRowSelect: return m_selRows.GetSize() > 0;
    case StateEditing: return TRUE;
    // A cell range stands for rows to delete when it spans the table from the first column to the
    // last.
    case StateCellRange: return m_cellRange.left == 0 && m_cellRange.right == NumCols() - 1;
    default: return FALSE;
    }
}

RowDef* TableInteractor::DoInsertRow(int index, BOOL select) {
    // A negative index asks for a place to be chosen: above the topmost selected row, else at the
    // top of the cell range, else at the focus row, or 0 without one. Rows 7, 3 and 5 selected
    // give 3. It is worked out before SetState, which may clear what it is read from.
    if (index < 0) {
        if (m_selRows.GetSize() > 0) {
            index = NumRows();
            for (int i = 0; i < m_selRows.GetSize(); ++i) {
                index = std::min(index, RowIndex(m_selRows[i]));
            }
        } else if (m_cellRange.top >= 0) {
            index = m_cellRange.top;
        } else {
            index = std::max(RowIndex(m_focus.m_row), 0);
        }
    }
    if (!SetState(StateNone, FALSE)) {
        return nullptr;
    }
    auto* row = new RowDef(nullptr, 1, 0);
    // The host accepts by filling in the row's data. A row still without data afterwards was
    // refused and is deleted here, as the table never received it.
    m_notify->OkToInsertRow(index, row);
    if (!row->m_data) {
        delete row;
        return nullptr;
    }
    InsertRow(index, row);
    if (select && m_window.GetSafeHwnd()) {
        CClientDC dc(&m_window);
        SelectRow(&dc, row, TRUE, FALSE, RowSelInserted);
    }
    m_notify->OnModified();
    return row;
}

RowDef* TableInteractor::DoAppendRow(BOOL select) {
    if (!SetState(StateNone, FALSE)) {
        return nullptr;
    }
    auto* row = new RowDef(nullptr, 1, 0);
    m_notify->OkToAppendRow(row);
    // A host that does not answer the append question is asked to insert at the end instead, so
    // handling insertion alone is enough.
    if (!row->m_data) {
        m_notify->OkToInsertRow(NumRows(), row);
    }
    if (!row->m_data) {
        delete row;
        return nullptr;
    }
    InsertRow(NumRows(), row);
    if (select && m_window.GetSafeHwnd()) {
        CClientDC dc(&m_window);
        SelectRow(&dc, row, TRUE, FALSE, RowSelAppended);
    }
    m_notify->OnModified();
    return row;
}

BOOL TableInteractor::DoDeleteRow() {
    CClientDC dc(&m_window);
    // Every state that allows deleting is first turned into a row selection, so DeleteSelRows does
    // the work for all of them.
    switch (m_state) {
    case StateRowSelect: break;
    case StateEditing: {
        // Taken before the state changes, since leaving the editing state may move or clear the
        // focus.
        RowDef* row = m_focus.m_row;
        if (!SetState(StateNone, FALSE) || !SelectRow(&dc, row, TRUE, FALSE, RowSelDeleteFocus)) {
            return FALSE;
        }
        break;
    }
    case StateCellRange:
        // The test for r >= 0 makes the loop do nothing for an empty range, whose top is -1.
        for (int r = m_cellRange.top; r >= 0 && r <= m_cellRange.bottom && r < NumRows(); ++r) {
            AddSelected(m_drawable.GetRows()[r]);
        }
        m_cellRange = CRect(-1, -1, -1, -1);
        m_anchor.Reset();
        m_state = StateRowSelect;
        m_notify->OnTableStateChanged(StateRowSelect);
        break;
    default: return FALSE;
    }
    if (!DeleteSelRows(TRUE)) {
        return FALSE;
    }
    m_notify->OnModified();
    return TRUE;
}

// Deletes the selected rows in the order they were selected, each offered to the host. A
// refusal stops the run, but what was deleted before it stays deleted and is reported as
// such: the table is told it changed and the answer says rows were deleted.
BOOL TableInteractor::DeleteSelRows(BOOL ask) {
    if (!(m_styles & TS_DELETEROWS)) {
        return FALSE;
    }
    // Works on a copy, because rows leave and re-enter m_selRows while the loop runs.
    std::vector<RowDef*> rows;
    for (int i = 0; i < m_selRows.GetSize(); ++i) {
        rows.push_back(m_selRows[i]);
    }
    CClientDC dc(&m_window);
    BOOL deleted = FALSE;
    for (RowDef* row : rows) {
        int at = -1;
        // The host is called for each row and may itself take others out of the table, so
        // membership is checked again before a row is used.
        if (!RowInTable(row)) {
            if (IsRowSelected(row, &at)) {
                RemoveSelected(at);
            }
            continue;
        }
        if (m_focus.m_row == row) {
            ResetPosFocus();
        }
        if (m_anchor.m_row == row) {
            m_anchor.Reset();
        }
        if (IsRowSelected(row, &at)) {
            RemoveSelected(at);
        }
        // A refusal to deselect puts the row back into the selection and ends the run; the rows
        // after it are not offered.
        if (!m_notify->OkToSelectRow(row, FALSE)) {
            SetAutoRow(row);
            AddSelected(row);
            break;
        }
        m_notify->OnRowSelectChange(row, FALSE, RowSelDeleting);
        m_deletingRow = row;
        // Repainted before the question, so the row shows as marked for deletion while the host
        // decides. GetCellTextStyle reads m_deletingRow for this.
        RedrawRow(&dc, row);
        const BOOL agreed = !ask || m_notify->OkToDeleteRow(row, TRUE);
        m_deletingRow = nullptr;
        // The host may have removed the row during the question; it is then not touched again.
        if (!RowInTable(row)) {
            continue;
        }
        if (!agreed) {
            // When the host declines the deletion, the row goes back into the selection if the
            // host allows that, and the run moves on to the next row.
            if (m_notify->OkToSelectRow(row, TRUE)) {
                if (!m_autoRow || !IsRowSelected(m_autoRow, nullptr)) {
                    SetAutoRow(row);
                }
                AddSelected(row);
                m_notify->OnRowSelectChange(row, TRUE, RowSelDeleting);
            }
            RedrawRow(&dc, row);
            continue;
        }
        if (m_autoRow == row) {
            m_autoRow = nullptr;
        }
        if (m_pressedCell.m_row == row) {
            m_pressedCell.Reset();
        }
        m_drawable.GetRows().DeleteAt(RowIndex(row), 1);
        deleted = TRUE;
    }
    // Sizes are recalculated once for the whole run, not for each row.
    if (deleted) {
        RowHeadSizeChanged();
        m_notify->OnModified();
    }
    if (m_selRows.GetSize() == 0) {
        SetState(StateNone, TRUE);
    }
    if (NumRows() > 0) {
        SetAutoRow(m_drawable.GetRows()[0]);
    } else {
        m_autoRow = nullptr;
    }
    return deleted;
}

BOOL TableInteractor::DeleteOneUnselectedRow(RowDef* row, BOOL ask) {
    if (!(m_styles & TS_DELETEROWS) || !RowInTable(row)) {
        return FALSE;
    }
    if (m_focus.m_row == row) {
        ResetPosFocus();
    }
    if (m_anchor.m_row == row) {
        m_anchor.Reset();
    }
    // Marks the row while the host is asked, and is cleared straight after the answer, before the
    // row can be deleted.
    m_deletingRow = row;
    const BOOL agreed = !ask || m_notify->OkToDeleteRow(row, TRUE);
    m_deletingRow = nullptr;
    // If the host took the row out itself during the question, nothing is left to delete and the
    // answer is FALSE.
    if (!RowInTable(row)) {
        return FALSE;
    }
    if (!agreed) {
        return FALSE;
    }
    int at = -1;
    if (IsRowSelected(row, &at)) {
        RemoveSelected(at);
    }
    if (m_autoRow == row) {
        m_autoRow = nullptr;
    }
    if (m_pressedCell.m_row == row) {
        m_pressedCell.Reset();
    }
    m_drawable.GetRows().DeleteAt(RowIndex(row), 1);
    RowHeadSizeChanged();
    m_notify->OnModified();
    return TRUE;
}

// ---- Columns

void TableInteractor::SetCols(const FieldDefs* fields) {
    ClearSelected(TRUE, RowSelColsRebuilt);
    // Focus, anchor and pressed cell also point at columns, so they are reset before the columns
    // are rebuilt.
    m_focus.Reset();
    m_anchor.Reset();
    m_pressedCell.Reset();
    m_drawable.SetCols(fields);
    ColHeadSizeChanged(TRUE);
}

void TableInteractor::InsertCol(int index, const FieldDef* field, long value) {
    SetState(StateNone, TRUE);
    m_drawable.InsertCol(index, field, value);
    ColHeadSizeChanged(TRUE);
}

void TableInteractor::DeleteCol(UINT index) {
    // The index is a field id, not a position. An id that matches no column leaves the marks
    // alone, but is still passed to the drawable.
    if (ColDef* column = m_drawable.FindColDefFromFieldId(index)) {
        if (m_focus.m_col == column) {
            ResetPosFocus();
        }
        if (m_anchor.m_col == column) {
            m_anchor.Reset();
        }
        if (m_pressedCell.m_col == column) {
            m_pressedCell.Reset();
        }
    }
    m_drawable.DeleteCol(index);
    ColHeadSizeChanged(TRUE);
}

BOOL TableInteractor::RemoveAllCols() {
    // Can be refused: if the current state cannot be left, no column is removed.
    if (!SetState(StateNone, FALSE)) {
        return FALSE;
    }
    if (m_focus.m_col) {
        ResetPosFocus();
    }
    if (m_anchor.m_col) {
        m_anchor.Reset();
    }
    m_pressedCell.Reset();
    m_hRecalc = TRUE;
    m_drawable.RemoveAllCols();
    if (m_window.GetSafeHwnd()) {
        m_window.Invalidate(TRUE);
    }
    return TRUE;
}

BOOL TableInteractor::HideCol(UINT index) {
    return HideCol(m_drawable.FindColDefFromFieldId(index));
}

BOOL TableInteractor::HideCol(ColDef* column) {
    if (!m_drawable.HideCol(column)) {
        return FALSE;
    }
    ColHeadSizeChanged(TRUE);
    return TRUE;
}

BOOL TableInteractor::ShowAllCols() {
    if (!m_drawable.ShowAllCols()) {
        return FALSE;
    }
    ColHeadSizeChanged(TRUE);
    m_notify->OnChangeProperties();
    return TRUE;
}

BOOL TableInteractor::CommitForCommand() {
    // An open edit must be committed before the command may run. If that fails the user hears a
    // beep, the editor stays and the caller gives the command up.
    if (m_editorMode == 1 && !CommitEdit(nullptr, FALSE)) {
        CClientDC dc(&m_window);
        BeepAndShow(&dc);
        return FALSE;
    }
    HideEditor();
    return TRUE;
}

BOOL TableInteractor::HideSelectedCols() {
    if (!CommitForCommand()) {
        return FALSE;
    }
    BOOL any = FALSE;
    for (int i = 0; i < NumCols(); ++i) {
        ColDef* column = m_drawable.GetCol(i);
        if (column->m_selected) {
            // The selection is cleared and reported before the column is hidden, so no column
            // hidden here remains selected out of sight.
            column->m_selected = 0;
            m_notify->OnColSelectChange(column);
            column->m_hidden = 1;
            any = TRUE;
        }
    }
    if (any) {
        ResetSizes(FALSE);
        m_window.Invalidate(TRUE);
        m_notify->OnChangeProperties();
    }
    // TRUE means the command could run, even when no column was selected.
    return TRUE;
}

BOOL TableInteractor::DeleteSelectedCols() {
    ColDefs& columns = m_drawable.GetDefTable()->GetColDefs();
    BOOL any = FALSE;
    // Runs from the last column to the first, because a deletion shifts the columns behind it:
    // with 2 and 4 selected, deleting 4 first leaves 2 in its place. A column the host wants to
    // keep is skipped and stays selected.
    for (int i = columns.GetSize() - 1; i >= 0; --i) {
        ColDef* column = columns.GetAt(i);
        if (!column->m_selected || !m_notify->OkToDeleteCol(column)) {
            continue;
        }
        if (m_focus.m_col == column) {
            ResetPosFocus();
        }
        if (m_anchor.m_col == column) {
            m_anchor.Reset();
        }
        if (m_pressedCell.m_col == column) {
            m_pressedCell.Reset();
        }
        columns.DeleteAt(i, 1);
        any = TRUE;
    }
    if (any) {
        ColHeadSizeChanged(TRUE);
    }
    return any;
}

// ---- The popup menu

int TableInteractor::ShowMenu(CPoint& point) {
    MPopupMenu menu;
    if (!menu.LoadMenu(kPopupMenu) || !menu.GetPopup()) {
        return 0;
    }
    CMenu& popup = *menu.GetPopup();
    // A command the table's styles or allowed states rule out is removed from the menu; one that
    // merely does not apply at the moment is greyed.
    const auto prepare = [&](UINT id, bool keep, bool enable) {
        if (!keep) {
            popup.DeleteMenu(id, MF_BYCOMMAND);
        } else if (!enable) {
            popup.EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
        }
    };
    int selectedCols = 0;
    BOOL hidden = FALSE;
    for (int i = 0; i < NumCols(); ++i) {
        selectedCols += m_drawable.GetCol(i)->m_selected ? 1 : 0;
        hidden |= m_drawable.GetCol(i)->m_hidden != 0;
    }
    const bool colSelect = IsAllowed(StateColSelect) != 0;
    prepare(kHideCols, colSelect, selectedCols > 0);
    prepare(kShowAllCols, true, hidden != 0);
    prepare(kAppendRow, (m_styles & TS_APPENDROWS) != 0, true);
    prepare(kInsertRow, (m_styles & TS_INSERTROWS) != 0, CanInsertRow() != 0);
    prepare(kDeleteRows, (m_styles & TS_DELETEROWS) != 0, CanDeleteRow() != 0);
    prepare(kPrint, true, NumCols() > 0 && NumRows() > 0);
    // Needs exactly one selected column, since ShowColumnProperties opens for the first one it
    // finds.
    prepare(kColumnProps, (m_styles & TS_COLPROPS) && colSelect, selectedCols == 1);
    prepare(ID_EDIT_COPY, true, CanCopyToClipboard() != 0);
    prepare(ID_EDIT_CUT, true, CanCutToClipboard() != 0);
    prepare(ID_EDIT_PASTE, !(m_styles & TS_NOPASTE), CanPasteFromClipboard() != 0);
    if (!(m_styles & (TS_APPENDROWS | TS_INSERTROWS | TS_DELETEROWS))) {
        // With all three row commands gone, the item now in first place goes as well. It is
        // addressed by position, so this has to follow the deletions above.
        popup.DeleteMenu(0, MF_BYPOSITION);
    }
    int command = m_notify->ExecutePopupMenu(point, popup);
    // The host may show the menu itself and return the command; -1 leaves it to the table.
    // TPM_RETURNCMD makes the menu return the chosen id instead of sending a command message, and
    // 0 if it is dismissed.
    if (command == -1) {
        command = popup.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, &m_window);
    }
    // The menu can leave the focus on the table window in the middle of an edit; it is handed back
    // to the editor so that typing continues there.
    if (CWnd::GetFocus() == &m_window && m_editorMode == 1 && m_state == StateEditing) {
        m_editor.SetFocus(FALSE);
    }
    return command;
}

int TableInteractor::ShowProperties() {
    if (!SetState(StateNone, FALSE)) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    if (!m_drawable.GetDefTable())
        return IDCANCEL;
    return TableHost::ShowProperties(*this);
}

void TableInteractor::UpdateProperties(DefTable* def) {
    DefTable* live = m_drawable.GetDefTable();
    if (!live || !def)
        return;
    // The definition passed in may be the live one, edited in place, and then needs no copy.
    // Otherwise its contents are assigned into the live object, which keeps its address for those
    // that point to it.
    if (live != def)
        *live = *def;
    OnChangeTblProps(0, 0);
}

void TableInteractor::ShowColumnProperties() {
    for (int i = 0; i < NumCols(); ++i) {
        if (ColDef* column = m_drawable.GetCol(i); column->m_selected) {
            ColProps dialog(this, column, &m_window);
            dialog.DoModal();
            return;
        }
    }
}

void TableInteractor::ExecutePopupMenu(CPoint& point) {
    switch (ShowMenu(point)) {
    case kDeleteRows:
        // No commit is made here: an edit in progress is given up, since its row is about to be
        // deleted.
        if (m_editorMode == 1) {
            HideEditor();
        }
        DoDeleteRow();
        break;
    case kHideCols: HideSelectedCols(); break;
    case kShowAllCols:
        if (CommitForCommand()) {
            ShowAllCols();
            ResetSizes(FALSE);
            // RDW_UPDATENOW paints the columns shown again at once instead of waiting for the next
            // paint message.
            m_window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        break;
    case kTableProps:
        if (CommitForCommand())
            ShowProperties();
        break;
    case kAppendRow: DoAppendRow(TRUE); break;
    // The -1 lets DoInsertRow choose the place from the selection, the cell range or the focus.
    case kInsertRow: DoInsertRow(-1, TRUE); break;
    case kPrint: {
        Range rows;
        m_drawable.Print(m_drawable.GetPrintTitle(), HasContiguousRowSelection(rows));
        break;
    }
    case kColumnProps: ShowColumnProperties(); break;
    case ID_EDIT_COPY: CopyToClipboard(0); break;
    case ID_EDIT_CUT: CutToClipboard(); break;
    case ID_EDIT_PASTE: PasteFromClipboard(); break;
    // Reached when the menu was dismissed or could not be loaded, both of which give 0.
    default: break;
    }
}
