// Mouse handling: the hit test, and what a press, a sweep and a release do by the place
// they hit and the current state.
#include "platform/framework/ui/MPopupMenu.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"
#include "table/windows/TableDataSource.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Cursors of the host's resources.
constexpr UINT kColSizingCursor = 4097;
constexpr UINT kRowSizingCursor = 4099;
constexpr UINT kColMoveCursor = 4111;
constexpr int kMinSize = 3; // a row or column is never dragged smaller

} // namespace

// ---- Hit test

int TableInteractor::YToRow(int y, int& bottom) {
    // At least 1, since the division below would fail on a zero row height. With a heading of 20,
    // rows of 16 and row 5 first in view, y = 60 gives (60 - 20) / 16 + 5 = 7 and a bottom of 20 +
    // 3 * 16 = 68. The result is not held to the existing rows, so callers compare it with
    // NumRows().
    const int height = std::max(m_drawable.RowHeight(), 1);
    const int row = (y - m_drawable.HeadHeight()) / height + FirstVisibleRow();
    bottom = m_drawable.HeadHeight() + (row - FirstVisibleRow() + 1) * height;
    return row;
}

// Walks the visible columns and adds up their widths until the sum reaches x. Returns -1 over the
// row headings and NumCols() beyond the last column; right receives the edge where the walk
// stopped. With a row heading of 30, one frozen column of 50, then columns of 80 and a scroll of
// 60, the edges are 80, 100 and 180, so x = 90 hits column 1.
int TableInteractor::XToCol(int x, int& right) {
    right = m_drawable.RowHeadWidth();
    if (x <= m_drawable.RowHeadWidth()) {
        return -1;
    }
    const int frozen = m_drawable.GetDefTable()->m_frozenCols;
    int edge = m_drawable.RowHeadWidth();
    for (int i = 0; i < NumCols(); ++i) {
        // The scroll offset is taken off once, at the first column that scrolls. This must come
        // before the test for hidden columns, or a hidden column at this index would lose the
        // offset for all that follow.
        if (i == frozen) {
            edge -= HScrollPos();
        }
        const ColDef* column = m_drawable.GetCol(i);
        if (column->m_hidden) {
            continue;
        }
        edge += column->m_size.cx;
        if (edge >= x && (i >= frozen || edge > m_drawable.RowHeadWidth())) {
            right = edge;
            return i;
        }
    }
    right = edge;
    return NumCols();
}

// Classifies a client point. FALSE means that there is no table to hit yet; TRUE says only that
// the test could be made, so callers must still look at m_position, which may be Outside.
BOOL TableInteractor::PointToCell(const CPoint& point, CellDef& cell) {
    cell.Reset();
    if (VisibleRight() < 0) {
        cell.m_position = CellDef::NotMeasured;
        return FALSE;
    }
    if (!HasTableRect()) {
        cell.m_position = CellDef::NoArea;
        return FALSE;
    }
    // What the full width holds beyond row heading and columns serves as a margin at the left, top
    // and right. With 302 - 30 - 270 = 2, points at x = 0 and x = 1 are Outside.
    const int outer = FullWidth() - m_drawable.RowHeadWidth() - m_drawable.TotalColWidth();
    if (point.x < outer || point.y < outer || point.y >= m_rowsBottom || point.x >= VisibleRight() - outer) {
        cell.m_position = CellDef::Outside;
        return TRUE;
    }
    const auto column = [&](int index) {
        return index >= 0 && index < NumCols() ? m_drawable.GetCol(index) : nullptr;
    };
    if (point.y < m_drawable.HeadHeight()) {
        if (point.x > m_drawable.RowHeadWidth()) {
            int right = 0;
            // The edge belongs to the column on its left, so only that column reports a border:
            // with a right edge of 100, x = 99 and x = 100 count, while x = 101 is already the
            // next column.
            ColDef* col = column(XToCol(point.x, right));
            cell = CellDef(nullptr, col, col ? CellDef::ColHeading : CellDef::Outside,
                           std::abs(point.x - right) <= 1);
        } else {
            cell.SetCorner();
        }
        return TRUE;
    }
    int bottom = 0;
    const int rowIndex = YToRow(point.y, bottom);
    // The empty space below the last row has a row number but no row, and is reported as Outside.
    // LButtonUp_Outside relies on this to append a row there.
    RowDef* row = rowIndex >= 0 && rowIndex < NumRows() ? m_drawable.GetRows()[rowIndex] : nullptr;
    if (!row) {
        cell.m_position = CellDef::Outside;
        return TRUE;
    }
    if (point.x > m_drawable.RowHeadWidth()) {
        int right = 0;
        ColDef* col = column(XToCol(point.x, right));
        const int border = std::abs(point.x - right) <= 1 || std::abs(point.y - bottom) <= 1;
        cell = CellDef(row, col, col ? CellDef::Data : CellDef::Outside, border);
        return TRUE;
    }
    const DefTable* def = m_drawable.GetDefTable();
    // In the row headings the border lies at both ends of the row. For a row from 52 to 68 and
    // pens of 1, y = 52 and y = 67 count. Either end will do for sizing, because the height set is
    // common to the rows.
    const int pens = std::max(def->GetPenWidth(nullptr, 1), def->GetPenWidth(nullptr, 2));
    const int top = bottom - m_drawable.RowHeight();
    cell = CellDef(row, nullptr, CellDef::RowHeading, point.y >= bottom - 1 || point.y < top + pens);
    return TRUE;
}

// ---- Presses

void TableInteractor::Capture() {
    m_window.SetCapture();
    // Set after SetCapture, so that a CaptureChanged arriving during the call cannot clear it. The
    // value 1 means that the table holds the mouse for an operation, 0 that it does not, and -1
    // that the table itself is letting go.
    m_captured = 1;
}

// An empty rectangle means that no heading is held down, and nothing is drawn. Pressing draws the
// sunken frame at once; letting go only invalidates the area, and the next paint restores the
// heading.
void TableInteractor::DrawPressedHeading(CDC* dc, BOOL pressed) {
    if (m_pressedHeading.IsRectEmpty()) {
        return;
    }
    if (pressed) {
        m_drawable.Draw3DFrame(dc, m_pressedHeading, TRUE);
    } else {
        m_window.InvalidateRect(&m_pressedHeading, TRUE);
    }
}

void TableInteractor::PopupAt(CPoint client) {
    m_window.ClientToScreen(&client);
    ExecutePopupMenu(client);
}

// Skips hidden columns, so the result need not be column 0. Without rows or without a visible
// column the cell comes back empty, with neither row nor column to use.
CellDef TableInteractor::FirstCell() const {
    for (int i = 0; i < NumCols() && NumRows() > 0; ++i) {
        if (!m_drawable.GetCol(i)->m_hidden) {
            return DataCell(i, 0);
        }
    }
    return CellDef();
}

// The system's drag size is the full width of a box centred on the press, hence the halves: with a
// size of 4, a move of 2 pixels is still a click and one of 3 is a drag.
BOOL TableInteractor::BeyondDragBox(CPoint point) const {
    return std::abs(point.x - m_buttonDown.x) > GetSystemMetrics(SM_CXDRAG) / 2 ||
           std::abs(point.y - m_buttonDown.y) > GetSystemMetrics(SM_CYDRAG) / 2;
}

// Dispatches on m_pressedCell, which the caller must have filled by a hit test. Positions such as
// NotMeasured and NoArea fall through and the press does nothing.
void TableInteractor::PressAt(UINT flags, CPoint point) {
    CClientDC dc(&m_window);
    switch (m_pressedCell.m_position) {
    case CellDef::RowHeading: ButtonDown_RowHeadClick(&dc, flags, point); break;
    case CellDef::ColHeading: ButtonDown_ColHeadClick(&dc, flags, point); break;
    case CellDef::Corner: ButtonDown_CornerClick(&dc, flags, point); break;
    case CellDef::Outside: ButtonDown_Outside(&dc, flags, point); break;
    case CellDef::Data: ButtonDown_CellClick(&dc, flags, point); break;
    default: break;
    }
}

void TableInteractor::LButtonDown(UINT flags, CPoint point) {
    if (CWnd::GetFocus() != &m_window) {
        m_window.SetFocus();
    }
    m_buttonDown = point;
    PointToCell(point, m_pressedCell);
    // With Shift or Ctrl the anchor of the earlier press stays, because the handlers span their
    // ranges from it.
    if (!(flags & (MK_SHIFT | MK_CONTROL))) {
        m_anchor = m_pressedCell;
    }
    // Emptied before the dispatch, so that a press which holds no heading down leaves no old
    // rectangle for the moves and the release to act on.
    m_pressedHeading.SetRectEmpty();
    PressAt(flags, point);
}

void TableInteractor::RButtonDown(UINT flags, CPoint point) {
    if (CWnd::GetFocus() != &m_window) {
        m_window.SetFocus();
    }
    // A right press takes the mouse whatever it hits, while a left press leaves that to its
    // handler. RButtonUp needs the capture to open the popup menu. The anchor is not touched here.
    Capture();
    m_buttonDown = point;
    PointToCell(point, m_pressedCell);
    m_pressedHeading.SetRectEmpty();
    PressAt(flags, point);
}

// Takes one of two ways: where editing is allowed the click commits the open editor and moves it
// to the new cell, otherwise it selects rows. The capture taken on the way lets MouseMove carry
// the press on as a sweep or a drag.
void TableInteractor::ButtonDown_CellClick(CDC* dc, UINT flags, CPoint point) {
    RowDef* row = m_pressedCell.m_row;
    if ((flags & MK_RBUTTON) && ((InRowMode() && IsRowSelected(row, nullptr)) ||
                                 (m_state == StateCellRange && IsCellInSelection(m_pressedCell)))) {
        return; // the popup menu works on the selection as it is
    }
    if (IsAllowed(StateEditing)) {
        // If the open edit cannot be committed, the press is dropped and the editor stays, so that
        // the entry is not lost.
        if (m_editorMode == 1 && !CommitEdit(nullptr, FALSE)) {
            BeepAndShow(dc);
            return;
        }
        // Shift+click spans the cells from the cell clicked before.
        if ((flags & MK_SHIFT) && (flags & MK_LBUTTON) && m_anchor.m_position == CellDef::Data &&
            SweepCells(dc, m_anchor, m_pressedCell)) {
            Capture();
            return;
        }
        HideEditor();
        SelectCell(dc, m_pressedCell);
        if (ShowEditor(0, 0) && (flags & MK_LBUTTON)) {
            // The caret lands where the user clicked.
            CWnd* editor = m_editor.CurrentEditor();
            CPoint at = point;
            // The message carries coordinates relative to the window that receives it, so the
            // point is converted from the table's client area to the editor's.
            m_window.MapWindowPoints(editor, &at, 1);
            editor->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(at.x, at.y));
            // The release, and the moves of a quick drag, went to the table before the editor was there
            // to take them: the table holds the mouse until that release, so that the moves sweep cells
            // and the editor keeps no capture that would take the next click elsewhere.
            if (GetAsyncKeyState(VK_LBUTTON) >= 0 && CWnd::GetCapture() == editor) {
                // A value of zero or above has the high bit clear: the button is already up. While
                // it is still held, the editor keeps its own capture and this is skipped.
                Capture();
            }
        } else if (IsAllowed(StateCellRange)) {
            Capture(); // a sweep from here spans cells
        }
        return;
    }
    if (!IsAllowed(StateRowSelect)) {
        return;
    }
    HideEditor();
    if (flags & MK_CONTROL) {
        if (IsRowSelected(row, nullptr)) {
            DeselectRow(dc, row, FALSE, RowSelToggle);
        } else {
            SelectRow(dc, row, FALSE, FALSE, RowSelToggle);
        }
    } else if (flags & MK_SHIFT) {
        // The range runs from the anchor's row if there is one; without it the clicked row is
        // selected alone.
        if (m_anchor.m_row) {
            SelectRowRange(dc, m_anchor.m_row, row, FALSE, RowSelRange);
        } else {
            SelectRow(dc, row, TRUE, FALSE, RowSelRange);
        }
    } else if (!IsRowSelected(row, nullptr)) {
        // Reached only if the row is not yet selected. A plain press on one of several selected
        // rows leaves them as they are, so that all can be dragged; LButtonUp_CellClick narrows
        // the selection to the clicked row if no drag came.
        m_anchor.Reset();
        SelectRow(dc, row, TRUE, FALSE, RowSelClick);
    }
    Capture();
}

void TableInteractor::ButtonDown_RowHeadClick(CDC* dc, UINT flags, CPoint) {
    RowDef* row = m_pressedCell.m_row;
    // Only the left button sizes; a right press on the border is treated like one on the middle of
    // the heading.
    if (m_pressedCell.m_border && (flags & MK_LBUTTON)) {
        SetState(StateRowSizing, FALSE);
    } else if (SetState(StateRowSelect, FALSE)) {
        // Without Shift the press only shows the heading held down, and ButtonUp_RowHeadClick
        // selects if the release is still on it. With Shift the range is selected at once, and no
        // rectangle is set.
        if (!(flags & MK_SHIFT)) {
            GetRowHeadRect(dc, RowIndex(row), m_pressedHeading);
            DrawPressedHeading(dc, TRUE);
        } else if (flags & MK_LBUTTON) {
            RowDef* from = nullptr;
            if (m_anchor.m_position == CellDef::RowHeading) {
                from = m_anchor.m_row;
            } else if (m_anchor.m_position == CellDef::Corner) {
                from = NumRows() > 0 ? m_drawable.GetRows()[0] : nullptr;
            } else {
                // Neither a row heading nor the corner was the start, so this row becomes the
                // anchor for the next Shift+click.
                m_anchor.Set(row, 0);
                SelectRow(dc, row, TRUE, FALSE, RowSelRange);
            }
            if (from) {
                SelectRowRange(dc, from, row, FALSE, RowSelRange);
            }
        }
    }
    Capture();
}

void TableInteractor::ButtonDown_ColHeadClick(CDC* dc, UINT flags, CPoint) {
    ColDef* column = m_pressedCell.m_col;
    if (m_pressedCell.m_border && (flags & MK_LBUTTON)) {
        // With locked widths a press on the border changes no state, though the mouse is still
        // captured below.
        if (!m_drawable.GetDefTable()->m_look.lockColWidths) {
            SetState(StateColSizing, FALSE);
        }
    } else {
        // Where columns cannot be selected, the press goes straight to moving them; otherwise
        // MouseMove switches to StateColMove once the cursor leaves the heading.
        if (!SetState(StateColSelect, FALSE)) {
            SetState(StateColMove, FALSE);
        }
        if (m_state == StateColSelect) {
            if (!(flags & MK_SHIFT)) {
                CalcCellRect(dc, m_pressedCell, m_pressedHeading, nullptr, TRUE);
                DrawPressedHeading(dc, TRUE);
            } else if (flags & MK_LBUTTON) {
                ColDef* from = nullptr;
                if (m_anchor.m_position == CellDef::ColHeading) {
                    from = m_anchor.m_col;
                } else if (m_anchor.m_position == CellDef::Corner) {
                    from = NumCols() > 0 ? m_drawable.GetCol(0) : nullptr;
                } else {
                    m_anchor.Set(column, 0);
                    SelectColRange(dc, column, column, TRUE);
                }
                if (from) {
                    SelectColRange(dc, from, column, TRUE);
                }
            }
        }
    }
    Capture();
}

void TableInteractor::ButtonDown_CornerClick(CDC* dc, UINT flags, CPoint) {
    if (flags & MK_RBUTTON) {
        // A right press on the corner only leaves the current state; ButtonUp_CornerClick then
        // closes the editor.
        SetState(StateNone, FALSE);
        Capture();
        return;
    }
    switch (m_state) {
    case StateNone:
    case StateColSelect:
    case StateColMove:
        // The first state that is accepted wins, from cells to rows to none. The anchor is set
        // afterwards because a change of state may forget it.
        if (SetState(StateCellRange, FALSE) || SetState(StateRowSelect, FALSE) ||
            SetState(StateNone, FALSE)) {
            m_anchor.SetCorner();
        }
        break;
    case StateEditing:
    case StateRowSizing: {
        // Copied before the state changes, so that the anchor is set from the cell that had the
        // focus at the press, whatever SetState does to m_focus.
        const CellDef focus = m_focus;
        if (SetState(StateCellRange, FALSE)) {
            m_anchor = focus;
        } else if (SetState(StateRowSelect, FALSE)) {
            m_anchor.Set(focus.m_row, 0);
        } else {
            SetState(StateNone, FALSE);
        }
        break;
    }
    default: break;
    }
    const BOOL shift = (flags & MK_SHIFT) != 0;
    const BOOL ctrl = (flags & MK_CONTROL) != 0;
    if (m_state == StateRowSelect) {
        // Ctrl selects everything at once and Shift spans from the anchor back to the first row. A
        // plain press clears the selection here, and the release inside the corner then selects
        // everything.
        if (ctrl) {
            SelectAllRows(dc);
        } else if (shift && m_anchor.m_position == CellDef::RowHeading && NumRows() > 0) {
            SelectRowRange(dc, m_anchor.m_row, m_drawable.GetRows()[0], FALSE, RowSelRange);
        } else {
            ClearSelected(FALSE, shift ? RowSelRange : RowSelClick);
        }
    } else if (m_state == StateCellRange) {
        if (ctrl) {
            SelectAllCells(dc);
        } else if (shift && m_anchor.m_position == CellDef::Data) {
            CellDef first = FirstCell();
            SelectCellRange(dc, &m_anchor, &first);
        } else {
            ClearSelected(FALSE, shift ? RowSelRange : RowSelClick);
        }
    }
    // Shift and Ctrl keep an earlier anchor, so that the next Shift+click spans from the same
    // place; an anchor outside the table is of no use and is replaced.
    if ((!shift && !ctrl) || m_anchor.m_position == CellDef::Outside) {
        m_anchor.SetCorner();
    }
    m_pressedHeading = CRect(0, 0, m_drawable.RowHeadWidth(), m_drawable.HeadHeight());
    DrawPressedHeading(dc, TRUE);
    Capture();
}

void TableInteractor::ButtonDown_Outside(CDC*, UINT, CPoint) {
    // The mouse is captured only if the state could be left, since LButtonUp ignores a release
    // without capture and so appends no row.
    if (SetState(StateNone, FALSE)) {
        Capture();
    }
}

// ---- Moves

void TableInteractor::MouseMove(UINT flags, CPoint point) {
    // Moves count only during an operation the table started; plain hovering is handled by
    // SetCursor.
    if (m_captured != 1) {
        return;
    }
    CellDef cell;
    PointToCell(point, cell);
    CClientDC dc(&m_window);
    DrawResizeLine(&dc, m_resizeLine, point);
    DrawCursor(&dc, cell);
    // The heading rises when the cursor leaves it and sinks again when it returns, as a button
    // does.
    if (!m_pressedHeading.IsRectEmpty()) {
        DrawPressedHeading(&dc, m_pressedHeading.PtInRect(point));
    }
    switch (m_state) {
    case StateColSelect: {
        const bool onPressed = cell.m_position == CellDef::ColHeading && cell.m_col == m_pressedCell.m_col;
        if (onPressed) {
            break;
        }
        // The comparisons with MK_LBUTTON below are exact, not bit tests: with Ctrl held the flags
        // are 1 + 8 = 9 and no column starts to move.
        if (m_styles & TS_DROPTARGET) {
            // Columns travel by OLE drag and drop once the cursor leaves the drag box.
            if (BeyondDragBox(point) && flags == MK_LBUTTON && SetState(StateColMove, FALSE)) {
                DrawPressedHeading(&dc, TRUE);
                // Runs until the drop is over, so the state here is already StateColSelect again
                // when it returns.
                RunOleDrag(StateColSelect);
            } else {
                DrawPressedHeading(&dc, FALSE);
            }
        } else if (flags == MK_LBUTTON && SetState(StateColMove, FALSE)) {
            DrawPressedHeading(&dc, TRUE);
        } else {
            DrawPressedHeading(&dc, FALSE);
        }
        break;
    }
    case StateRowSelect:
        if ((flags & MK_LBUTTON) && (flags & MK_SHIFT) && cell.m_row) {
            // The sweep needs a row heading as its start. Any other anchor is replaced by the row
            // now under the cursor, and the range grows from there.
            if (m_anchor.m_position != CellDef::RowHeading) {
                m_anchor.Set(cell.m_row, 0);
            }
            SelectRowRange(&dc, m_anchor.m_row, cell.m_row, FALSE, RowSelRange);
        } else if (BeyondDragBox(point)) {
            StartDrag(flags);
        }
        break;
    case StateEditing:
        // While the cursor stays in the pressed cell the editor keeps it; only reaching another
        // data cell turns the edit into a range.
        if ((flags & MK_LBUTTON) && cell.m_position == CellDef::Data && !(cell == m_pressedCell)) {
            SweepCells(&dc, m_pressedCell, cell);
        }
        break;
    case StateCellRange:
        if (m_anchor.m_position == CellDef::Data) {
            // Over a heading the missing half of the target comes from the first cell. With the
            // anchor at row 5, column 3 and the cursor on the heading of row 8, the range covers
            // rows 5 to 8 from the first visible column to column 3. Outside, the target stays
            // empty and the selection is kept.
            CellDef target;
            if (cell.m_position == CellDef::Data) {
                target = cell;
            } else if (cell.m_position == CellDef::RowHeading) {
                target = FirstCell();
                target.m_row = cell.m_row;
            } else if (cell.m_position == CellDef::ColHeading) {
                target = FirstCell();
                target.m_col = cell.m_col;
            } else if (cell.m_position == CellDef::Corner) {
                target = FirstCell();
            }
            if (target.m_row && target.m_col) {
                SelectCellRange(&dc, &m_anchor, &target);
            }
        } else if (m_anchor.m_position == CellDef::Corner) {
            if (cell.m_position == CellDef::Data) {
                CellDef first = FirstCell();
                SelectCellRange(&dc, &first, &cell);
            } else if (cell.m_position <= CellDef::Corner) {
                ClearSelected(FALSE, RowSelStateCols);
            }
        }
        break;
    case StateColMove:
        // Back on the heading it started from, the move becomes a click again, and a release there
        // selects the column instead of moving it.
        if (cell.m_position == CellDef::ColHeading && cell.m_col == m_pressedCell.m_col &&
            SetState(StateColSelect, FALSE)) {
            DrawPressedHeading(&dc, TRUE);
        }
        break;
    default: break;
    }
}

// Both cells are taken by value on purpose: callers pass m_anchor itself, which SetState resets
// before the range is selected. On FALSE the state may already have changed, if only the selection
// failed.
BOOL TableInteractor::SweepCells(CDC* dc, CellDef from, CellDef to) {
    if (!SetState(StateCellRange, FALSE) || !SelectCellRange(dc, &from, &to)) {
        return FALSE;
    }
    m_anchor = from; // entering the state forgot it
    return TRUE;
}

void TableInteractor::StartDrag(UINT flags) {
    const BOOL left = (flags & MK_LBUTTON) != 0;
    // With the left button, Shift and Ctrl mean selecting, not dragging.
    if (left && (flags & (MK_SHIFT | MK_CONTROL))) {
        return;
    }
    CClientDC dc(&m_window);
    // A press on a row heading selects only on release, so the row under a drag may not be
    // selected yet; it is selected now, or the drag would carry other rows.
    if (m_pressedCell.m_row && !IsRowSelected(m_pressedCell.m_row, nullptr)) {
        SelectRow(&dc, m_pressedCell.m_row, TRUE, FALSE, RowSelClick);
    }
    // Rows travel by OLE drag and drop where the table allows it; otherwise the host runs
    // its own drag.
    if (m_selRows.GetSize() == 0) {
        return;
    }
    if (SetState(StateRowDrag, FALSE)) {
        RunOleDrag(StateRowSelect);
        return;
    }
    m_notify->BeginDrag(left ? TN_BEGINLEFTDRAG : TN_BEGINRIGHTDRAG);
    // If the mouse went elsewhere during the host's drag, the table's operation is over, and the
    // moves and the release that follow must be ignored.
    if (CWnd::GetCapture() != &m_window) {
        m_captured = 0;
    }
}

void TableInteractor::RunOleDrag(eTableStates after) {
    // The data source offers what the drag state says is being dragged.
    TableDataSource source(*this);
    // The drag loop takes the mouse: losing the capture now ends no operation of the table.
    m_captured = 0;
    if (CWnd::GetCapture() == &m_window) {
        ::ReleaseCapture();
    }
    // Returns only after the drop or its cancellation, so the source can live on the stack. Only
    // copying is offered, and the table removes nothing afterwards.
    source.DoDragDrop(DROPEFFECT_COPY);
    SetState(after, FALSE);
}

// ---- Releases

void TableInteractor::LButtonUp(UINT flags, CPoint point) {
    if (m_captured != 1) {
        return;
    }
    // The member function, not the system call: it marks the release as the table's own, so that
    // CaptureChanged leaves the sizing or moving state for ReleaseOnHeading to finish.
    ReleaseCapture();
    CClientDC dc(&m_window);
    DrawPressedHeading(&dc, FALSE);
    // The flags of a release no longer contain the button that went up, but the handlers shared by
    // both buttons tell them apart by it.
    flags |= MK_LBUTTON;
    if (!ReleaseOnHeading(&dc, flags, point)) {
        if (m_pressedCell.m_position == CellDef::Outside) {
            LButtonUp_Outside(&dc, flags, point);
        } else if (m_pressedCell.m_position == CellDef::Data) {
            LButtonUp_CellClick(&dc, flags, point);
        }
    }
    m_pressedHeading.SetRectEmpty();
}

void TableInteractor::RButtonUp(UINT flags, CPoint point) {
    if (m_captured != 1) {
        return;
    }
    flags |= MK_RBUTTON;
    // Cleared first, so that the capture message sent by the next call finds no operation to
    // cancel.
    m_captured = 0;
    ::ReleaseCapture();
    CClientDC dc(&m_window);
    DrawPressedHeading(&dc, FALSE);
    if (!ReleaseOnHeading(&dc, flags, point)) {
        // Over cells and outside, the menu opens at once; the heading handlers decide for
        // themselves, since they may have to select first.
        PopupAt(point);
    }
    m_pressedHeading.SetRectEmpty();
}

// Goes by the place that was pressed, not the one under the cursor, because sizing and moving
// usually end somewhere else. FALSE leaves the release to the caller.
BOOL TableInteractor::ReleaseOnHeading(CDC* dc, UINT flags, CPoint point) {
    switch (m_pressedCell.m_position) {
    case CellDef::RowHeading: ButtonUp_RowHeadClick(dc, flags, point); return TRUE;
    case CellDef::ColHeading: ButtonUp_ColHeadClick(dc, flags, point); return TRUE;
    case CellDef::Corner: ButtonUp_CornerClick(dc, flags, point); return TRUE;
    default: return FALSE;
    }
}

void TableInteractor::LButtonUp_CellClick(CDC* dc, UINT flags, CPoint point) {
    if (!InRowMode() || (flags & (MK_SHIFT | MK_CONTROL)) || m_selRows.GetSize() == 0) {
        return;
    }
    CellDef cell;
    PointToCell(point, cell);
    // Completes the plain press that left several selected rows alone: only a release on the same
    // cell reduces them to this row.
    if (cell.m_position == CellDef::Data && cell == m_pressedCell) {
        SelectRow(dc, cell.m_row, TRUE, FALSE, RowSelClick);
    }
}

void TableInteractor::ButtonUp_RowHeadClick(CDC* dc, UINT flags, CPoint point) {
    if (m_state == StateRowSizing) {
        // The drag distance is added to the current height: from 16, a press at y = 67 and a
        // release at 80 give 29, while a release at 40 gives -11 and is raised to 3.
        const int height = std::max(kMinSize, m_drawable.RowHeight() + (point.y - m_buttonDown.y));
        m_drawable.SetRowHeight(dc, height);
        RowHeadSizeChanged();
        // A negative x marks that no sizing line is on the screen; DrawResizeLine then has no old
        // line to remove.
        m_buttonDown = m_resizeLine = CPoint(-1, -1);
        SetState(StateNone, TRUE);
        return;
    }
    if (m_state != StateRowSelect) {
        return;
    }
    RowDef* row = m_pressedCell.m_row;
    const BOOL right = (flags & MK_RBUTTON) != 0;
    const BOOL ctrl = (flags & MK_CONTROL) != 0;
    // Letting go off the pressed heading cancels the click.
    if (!(flags & MK_SHIFT) && m_pressedHeading.PtInRect(point)) {
        if (ctrl && right) {
            PopupAt(point);
        } else if (ctrl) {
            if (IsRowSelected(row, nullptr)) {
                DeselectRow(dc, row, FALSE, RowSelToggle);
            } else {
                SelectRow(dc, row, FALSE, FALSE, RowSelToggle);
            }
        } else if (right) {
            // A right click on a selected row keeps the whole selection for the menu; on another
            // row it selects that one first.
            if (!IsRowSelected(row, nullptr)) {
                SelectRow(dc, row, TRUE, FALSE, RowSelRightClick);
            }
            PopupAt(point);
        } else {
            SelectRow(dc, row, TRUE, FALSE, RowSelClick);
        }
    } else if ((flags & MK_SHIFT) && right) {
        // A press with Shift sets no heading rectangle, so the hit test is repeated to see whether
        // the release is on the same heading.
        CellDef cell;
        PointToCell(point, cell);
        if (cell == m_pressedCell) {
            PopupAt(point);
        }
    }
}

void TableInteractor::ButtonUp_ColHeadClick(CDC* dc, UINT flags, CPoint point) {
    CellDef cell;
    PointToCell(point, cell);
    ColDef* column = m_pressedCell.m_col;
    const bool onPressed = cell.m_position == CellDef::ColHeading && cell.m_col == column;
    switch (m_state) {
    case StateColMove:
        if (cell.m_position == CellDef::ColHeading && cell.m_col && !onPressed) {
            ColDefs& columns = m_drawable.GetDefTable()->GetColDefs();
            // The target's index is read before the removal shifts the columns. Of A B C D,
            // dragging A onto C gives B C A D, behind the target, while dragging D onto B gives A
            // D B C, in front of it.
            const int to = cell.m_col->m_index;
            columns.RemoveAt(column->m_index);
            columns.InsertAt(to, column);
            m_notify->OnColMoved(column);
            CRect area(m_drawable.RowHeadWidth(), 0, m_drawable.m_boundingRect.right,
                       m_drawable.m_boundingRect.bottom);
            m_window.InvalidateRect(&area, TRUE);
        }
        SetState(StateNone, TRUE);
        break;
    case StateColSelect: {
        // The host is asked first; if it returns TRUE the click is its own and nothing is
        // selected.
        if (onPressed && m_notify->ColHeadClicked(column, flags)) {
            SetState(StateNone, TRUE);
            return;
        }
        const BOOL right = (flags & MK_RBUTTON) != 0;
        const BOOL ctrl = (flags & MK_CONTROL) != 0;
        if (!(flags & MK_SHIFT) && onPressed) {
            if (m_anchor.m_position != CellDef::ColHeading) {
                m_anchor.Set(column, 0);
            }
            if (!ctrl) {
                // A right click on a column already selected keeps the other selected columns too,
                // so that the menu applies to them all.
                if (!(right && column->m_selected)) {
                    SelectColRange(dc, column, column, TRUE);
                }
                if (right) {
                    PopupAt(point);
                }
            } else if (right) {
                PopupAt(point);
            } else {
                column->m_selected = !column->m_selected;
                m_notify->OnColSelectChange(column);
                InvalidateColumn(dc, column, TRUE);
            }
        } else if ((flags & MK_SHIFT) && (flags & MK_RBUTTON) && onPressed) {
            PopupAt(point);
        }
        break;
    }
    case StateColSizing: {
        const DefTable* def = m_drawable.GetDefTable();
        const int width =
            std::max(kMinSize, static_cast<int>(column->m_size.cx) + (point.x - m_buttonDown.x));
        column->SetWidth(dc, width, std::max(def->GetPenWidth(dc, 1), def->GetPenWidth(dc, 2)));
        // The old size is dropped only now because the new width was computed from it; the columns
        // must then be measured again.
        column->m_size = CSize(ColDef::NotMeasured, ColDef::NotMeasured);
        SetState(StateNone, TRUE);
        m_hRecalc = TRUE;
        m_drawable.ColHeadSizeChanged(FALSE);
        m_buttonDown = m_resizeLine = CPoint(-1, -1);
        m_window.Invalidate(TRUE);
        break;
    }
    default: break;
    }
}

void TableInteractor::ButtonUp_CornerClick(CDC* dc, UINT flags, CPoint point) {
    if (flags & MK_RBUTTON) {
        // An entry that cannot be committed keeps its editor open.
        if (m_editorMode == 1 && !CommitEdit(nullptr, FALSE)) {
            BeepAndShow(dc);
            return;
        }
        HideEditor();
        return;
    }
    // A release off the corner selects nothing; what the press cleared stays cleared.
    if (!m_pressedHeading.PtInRect(point)) {
        return;
    }
    if (m_state == StateRowSelect) {
        SelectAllRows(dc);
    } else if (m_state == StateCellRange && !SelectAllCells(dc)) {
        SetState(StateNone, TRUE);
    }
}

void TableInteractor::LButtonUp_Outside(CDC* dc, UINT flags, CPoint point) {
    if (flags & (MK_SHIFT | MK_CONTROL)) {
        return;
    }
    int edge = 0;
    const int pressedCol = XToCol(m_buttonDown.x, edge);
    const int pressedRow = YToRow(m_buttonDown.y, edge);
    // Press and release must hit the same column and the same row position, and that position must
    // lie below the last row. With 10 rows, numbered 0 to 9, a click at position 12 qualifies, and
    // the row comes from DoAppendRow wherever the click was.
    if (pressedCol != XToCol(point.x, edge) || pressedRow != YToRow(point.y, edge) ||
        pressedRow < NumRows() || pressedCol < 0 || pressedCol >= NumCols()) {
        return;
    }
    if (RowDef* row = DoAppendRow(FALSE)) {
        const CellDef cell(row, m_drawable.GetCol(pressedCol), CellDef::Data, 0);
        SelectCell(dc, cell);
        if (ShowEditor(0, 0)) {
            m_editor.SetFocus(FALSE);
        }
    }
}

void TableInteractor::LButtonDblClk(UINT, CPoint point) {
    CellDef cell;
    PointToCell(point, cell);
    // The host hears of the double click only if the editor could be closed. The cell is taken
    // before that, as closing may change the table.
    if (CloseEditor(FALSE)) {
        m_notify->DoubleClick(cell);
    }
}

void TableInteractor::ReleaseCapture() {
    m_captured = -1; // the capture message that follows must not cancel what ends here
    ::ReleaseCapture();
}

void TableInteractor::CaptureChanged(CWnd*) {
    // Read and cleared before anything else. Only a 1 means that the mouse was taken away in
    // mid-operation, which is then cancelled: sizes and column order stay as they were.
    const int was = m_captured;
    m_captured = 0;
    if (was != 1) {
        return;
    }
    switch (m_state) {
    case StateRowSizing:
    case StateColSizing: {
        CClientDC dc(&m_window);
        if (m_resizeLine.x >= 0) {
            // With no old line to remove, DrawResizeLine draws just once, on top of the line that
            // is there. This must happen before SetState, because outside the sizing states it
            // draws nothing.
            CPoint none(-1, -1);
            CPoint last = m_resizeLine;
            DrawResizeLine(&dc, none, last); // drawn again, the inverted line goes
        }
        m_resizeLine = CPoint(-1, -1);
        SetState(StateNone, TRUE);
        break;
    }
    case StateColMove: SetState(StateNone, TRUE); break;
    case StateRowDrag: SetState(StateRowSelect, TRUE); break;
    default: break;
    }
}

// ---- Cursor and sizing line

BOOL TableInteractor::SetCursor(CWnd*, UINT hitTest, UINT) {
    if (hitTest != HTCLIENT) {
        return FALSE;
    }
    CPoint screen;
    GetCursorPos(&screen);
    // Another window under the cursor, such as an editor lying over the table, sets its own
    // cursor.
    if (WindowFromPoint(screen) != m_window.GetSafeHwnd()) {
        return FALSE;
    }
    CClientDC dc(&m_window);
    // The hit test works on the measured sizes, so they are brought up to date first.
    CalcTblSize(&dc);
    CPoint point = screen;
    m_window.ScreenToClient(&point);
    CellDef cell;
    PointToCell(point, cell);
    DrawResizeLine(&dc, m_resizeLine, point);
    DrawCursor(&dc, cell);
    return TRUE;
}

void TableInteractor::DrawCursor(CDC*, const CellDef& cell) {
    UINT id = 0;
    bool arrow = false;
    // A running operation sets the cursor before the cell is looked at, so it does not change as
    // the drag passes over other places. Position Nothing leaves the cursor as it is.
    if (m_state == StateColMove) {
        id = kColMoveCursor;
    } else if (HasTableRect() && m_state == StateColSizing) {
        id = kColSizingCursor;
    } else if (HasTableRect() && m_state == StateRowSizing) {
        id = kRowSizingCursor;
    } else if (cell.m_position == CellDef::RowHeading && cell.m_border) {
        id = kRowSizingCursor;
    } else if (cell.m_position == CellDef::ColHeading && cell.m_border && IsAllowed(StateColSizing) &&
               !m_drawable.GetDefTable()->m_look.lockColWidths) {
        id = kColSizingCursor;
    } else if (cell.m_position != CellDef::Nothing) {
        arrow = true;
    }
    if (id) {
        ::SetCursor(MLoadCursor(id));
    } else if (arrow) {
        ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
}

// Moves the sizing line by inverting pixels: drawing the same line twice restores what was below
// it. The caller's last holds the line now on the screen, and MouseMove and SetCursor share
// m_resizeLine so that neither leaves a line behind.
void TableInteractor::DrawResizeLine(CDC* dc, CPoint& last, const CPoint& now) {
    if (m_state != StateRowSizing && m_state != StateColSizing) {
        return;
    }
    DCScope scope(dc);
    scope.ROP2(R2_NOT);
    const auto line = [&](const CPoint& at) {
        if (m_state == StateRowSizing) {
            dc->MoveTo(0, at.y);
            dc->LineTo(VisibleRight(), at.y);
        } else {
            dc->MoveTo(at.x, 0);
            dc->LineTo(at.x, VisibleBottom());
        }
    };
    // The old line goes before the new one is drawn. If both are at the same place, it is removed
    // and drawn again, and so stays visible.
    if (last.x >= 0) {
        line(last);
    }
    line(now);
    last = now;
}
