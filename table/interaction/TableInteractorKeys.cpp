// Keys of a table: moving the focus cell and its editor, moving and extending the row
// selection, scrolling, inserting and deleting rows, and the two fill commands.
#include "platform/framework/fields/EnumDefs.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <algorithm>

namespace {

// The high bit means that the key is down; the low bit, the toggle state, is masked out.
// GetKeyState goes by the messages already taken from the queue, so the answer fits the key
// message being handled.
bool Down(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Keys that leave the cell, so an open edit is committed first.
bool LeavesCell(UINT key) {
    // Several handlers call HideEditor, which stores nothing. A key whose typed text must survive
    // therefore has to be listed here, so that KeyDown commits it first.
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
    }
}

bool SameEnumeration(const FieldDef* a, const FieldDef* b) {
    const EnumDefs* x = a->GetEnumDefs();
    const EnumDefs* y = b->GetEnumDefs();
    if (!x || !y) {
        // Two fields without an enumeration are alike; if just one of them has one, they differ.
        return x == y;
    }
    if (x->GetSize() != y->GetSize()) {
        return false;
    }
    // Values and texts are compared position by position, so the same choices in another order
    // count as different.
    for (int i = 0; i < x->GetSize(); ++i) {
        if (x->GetAt(i).m_value != y->GetAt(i).m_value || x->GetAt(i).m_text != y->GetAt(i).m_text) {
            return false;
        }
    }
    return true;
}

bool SameList(const CStringArray& a, const CStringArray& b) {
    if (a.GetSize() != b.GetSize()) {
        return false;
    }
    // Order matters here too: "A, B" and "B, A" are different lists.
    for (int i = 0; i < a.GetSize(); ++i) {
        if (a.GetAt(i) != b.GetAt(i)) {
            return false;
        }
    }
    return true;
}

} // namespace

int TableInteractor::KeyDown(UINT key, UINT repeat, UINT flags) {
    const BOOL shift = Down(VK_SHIFT);
    const BOOL ctrl = Down(VK_CONTROL);
    CClientDC dc(&m_window);
    if (m_editorMode == 1) {
        // A refused commit swallows the key: the user is beeped and shown the cell, and the focus
        // stays where the wrong text is. Reporting 1 keeps the key from being processed further.
        if (LeavesCell(key) && !CommitEdit(nullptr, FALSE)) {
            BeepAndShow(&dc);
            return 1;
        }
        // Escape closes the editor without a commit, so the cell keeps its stored value.
        // OneKeyDown then has nothing left to do for it.
        if (key == VK_ESCAPE) {
            HideEditor();
        }
    }
    int handled = 1;
    // A repeat count of 0 still runs the key once. Shift and Ctrl were read before the loop and
    // hold for all repeats, and once a repeat has set handled to 0 the later ones leave it there.
    for (UINT i = 0; i < std::max(repeat, 1U); ++i)
        OneKeyDown(dc, key, flags, shift, ctrl, handled);
    return handled;
}

void TableInteractor::OneKeyDown(CDC& dc, UINT key, UINT flags, BOOL shift, BOOL ctrl, int& handled) {
    switch (key) {
    case VK_TAB: ProcessTabKey(dc, shift, ctrl); break;
    case VK_RETURN: OnReturnKey(&dc, shift); break;
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_ESCAPE: break;
    case VK_SPACE: OnSpaceKey(&dc, shift, ctrl); break;
    // Paging goes through the window's scroll message, so VScroll applies the same limits and
    // editor checks as for the scroll bar. SendMessage returns when the scroll is done.
    case VK_PRIOR: m_window.SendMessage(WM_VSCROLL, SB_PAGEUP); break;
    case VK_NEXT: m_window.SendMessage(WM_VSCROLL, SB_PAGEDOWN); break;
    case VK_END: m_window.SendMessage(WM_VSCROLL, SB_BOTTOM); break;
    case VK_HOME: m_window.SendMessage(WM_VSCROLL, SB_TOP); break;
    case VK_LEFT:
    case VK_RIGHT: OnSideArrow(&dc, key); break;
    case VK_UP: OnUpArrow(&dc, shift, ctrl); break;
    case VK_DOWN: OnDownArrow(&dc, shift, ctrl); break;
    case VK_INSERT: OnInsertKey(&dc, key, flags, shift, ctrl, handled); break;
    case VK_DELETE: OnDeleteKey(shift); break;
    case 'A':
    case 'C':
    case 'D':
    case 'R':
    case 'V':
    case 'X':
        // Without Ctrl these are ordinary letters and go to the cell like other typing.
        if (!ctrl) {
            DefaultKey(key, flags, handled);
        } else {
            ControlKey(&dc, key);
        }
        break;
    default: DefaultKey(key, flags, handled); break;
    }
}

// Moves to the next editable cell below, or above with Shift. When there is none, the editor
// closed at the start is opened again on the same cell, so Return doesn't end the editing.
void TableInteractor::OnReturnKey(CDC* dc, BOOL shift) {
    if (InRowMode()) {
        return;
    }
    HideEditor();
    CellDef next = m_focus;
    if (FindNextCell(shift ? VK_UP : VK_DOWN, next)) {
        MoveTo(dc, next);
    } else if (ShowEditor(0, 0)) {
        m_editor.SetFocus(FALSE);
    }
}

void TableInteractor::OnSpaceKey(CDC* dc, BOOL shift, BOOL ctrl) {
    // Space selects rows only while the focus is on a row heading in row mode.
    if (!InRowMode() || m_focus.m_position != CellDef::RowHeading) {
        return;
    }
    RowDef* row = m_focus.m_row;
    if (shift) {
        // The range runs from the anchor; without one it starts and ends at the focus row, which
        // selects that single row.
        SelectRowRange(dc, m_anchor.m_row ? m_anchor.m_row : row, row, FALSE, RowSelShiftSpace);
    } else if (ctrl) {
        // Ctrl+Space toggles the focus row. The third argument is FALSE in both calls, as with a
        // range, while a plain Space passes TRUE.
        if (IsRowSelected(row, nullptr)) {
            DeselectRow(dc, row, FALSE, RowSelCtrlSpace);
        } else {
            SelectRow(dc, row, FALSE, FALSE, RowSelCtrlSpace);
        }
    } else {
        SelectRow(dc, row, TRUE, TRUE, RowSelSpace);
    }
}

void TableInteractor::OnSideArrow(CDC* dc, UINT key) {
    HideEditor();
    // In row mode there is no cell to move to, so the arrow scrolls sideways by one stop instead.
    if (InRowMode()) {
        m_window.SendMessage(WM_HSCROLL, key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT);
        return;
    }
    CellDef next = m_focus;
    if (FindNextCell(key, next)) {
        MoveTo(dc, next);
    }
}

void TableInteractor::OnUpArrow(CDC* dc, BOOL shift, BOOL ctrl) {
    HideEditor();
    if (InRowMode() && m_focus.m_position == CellDef::RowHeading) {
        // At the top NeighbourRow returns the focus row itself, so the key selects that row again
        // and doesn't run off the table.
        RowDef* above = NeighbourRow(-1);
        if (shift) {
            SelectRowRange(dc, m_anchor.m_row ? m_anchor.m_row : m_focus.m_row, above, FALSE, RowSelShiftUp);
        } else if (ctrl) {
            // Ctrl moves the focus and leaves the selection alone, so that Ctrl+Space can then add
            // a distant row.
            SetPosFocus(above);
            MakeRowVisible(dc, above);
        } else {
            SelectRow(dc, above, TRUE, TRUE, RowSelUp);
        }
    } else {
        CellDef next = m_focus;
        if (FindNextCell(VK_UP, next)) {
            MoveTo(dc, next);
        }
    }
}

void TableInteractor::OnInsertKey(CDC* dc, UINT key, UINT flags, BOOL shift, BOOL ctrl, int& handled) {
    // Shift+Insert pastes and Ctrl+Insert copies. Shift is tested first, so with both held the key
    // pastes. Insert alone adds a row if rows are selected and otherwise goes to the cell as
    // typing.
    if (shift) {
        if (CanPasteFromClipboard()) {
            PasteFromClipboard();
        }
    } else if (ctrl) {
        if (CanCopyToClipboard()) {
            CopyToClipboard(0);
        }
    } else if (m_selRows.GetSize() > 0) {
        if (RowDef* row = DoInsertRow(-1, TRUE)) {
            MakeRowVisible(dc, row);
        }
    } else {
        DefaultKey(key, flags, handled);
    }
}

void TableInteractor::OnDeleteKey(BOOL shift) {
    if (shift) {
        if (CanCutToClipboard()) {
            CutToClipboard();
        }
    } else if (InRowMode()) {
        // The beep tells the user that the selected rows were not deleted.
        if (!DeleteSelRows(TRUE)) {
            MessageBeep(0);
        }
    } else if (m_state == StateColSelect && (m_styles & TS_DELETECOLS)) {
        // Deleting columns needs both a column selection and the TS_DELETECOLS style; without them
        // Delete does nothing here.
        DeleteSelectedCols();
    }
}

void TableInteractor::ControlKey(CDC* dc, UINT key) {
    switch (key) {
    case 'A': SelectAllRows(dc); break;
    case 'C':
        // Each clipboard command is checked first; one that isn't possible just now is dropped
        // silently, and the key still counts as handled.
        if (CanCopyToClipboard()) {
            CopyToClipboard(0);
        }
        break;
    case 'V':
        if (CanPasteFromClipboard()) {
            PasteFromClipboard();
        }
        break;
    case 'X':
        if (CanCutToClipboard()) {
            CutToClipboard();
        }
        break;
    case 'D': CopyDown(dc); break;
    case 'R': CopyRight(dc); break;
    default: break;
    }
}

int TableInteractor::KeyUp(UINT key, UINT, UINT) {
    return key == VK_SHIFT || key == VK_CONTROL ? 1 : 0;
}

void TableInteractor::DefaultKey(UINT key, UINT flags, int& handled) {
    // With the focus on a heading there is no cell to type into: the key is dropped but still
    // counts as handled.
    if (m_focus.m_position != CellDef::Data) {
        return;
    }
    if (!IsAllowed(StateEditing)) {
        handled = 0;
    }
    // The key and its flags go along to ShowEditor, where the movement methods pass zeros.
    ShowEditor(key, flags);
    m_editor.SetFocus(FALSE);
}

RowDef* TableInteractor::NeighbourRow(int step) const {
    const int index = RowIndex(m_focus.m_row);
    // A focus row that is no longer in the table has no neighbours. Past this test at least one
    // row exists, so the clamp below has a valid range.
    if (index < 0) {
        return nullptr;
    }
    // In a table of 10 rows, a step of -1 from index 0 stays at 0 and a step of 1 from index 9
    // stays at 9.
    return m_drawable.GetRows()[std::clamp(index + step, 0, NumRows() - 1)];
}

void TableInteractor::MoveTo(CDC* dc, const CellDef& cell) {
    // The selection comes first because ShowEditor is not given a cell. If the editor doesn't
    // open, the cell stays selected and the keyboard focus is left alone.
    SelectCell(dc, cell);
    if (ShowEditor(0, 0)) {
        m_editor.SetFocus(FALSE);
    }
}

BOOL TableInteractor::FindNextCell(UINT key, CellDef& cell) {
    // The search runs on a copy, so on failure the caller's cell is unchanged. Cells that can't be
    // edited are stepped over: going right from column 2 with column 3 read-only ends in column 4.
    CellDef next = cell;
    while (m_drawable.FindNextCell(key, next)) {
        if (IsEditable(next)) {
            cell = next;
            return TRUE;
        }
    }
    return FALSE;
}

void TableInteractor::ProcessTabKey(CDC& dc, BOOL shift, BOOL ctrl) {
    if (InRowMode()) {
        return;
    }
    HideEditor();
    CWnd* parent = m_window.GetParent();
    CellDef next = m_focus;
    if (shift) {
        if (FindNextCell(VK_LEFT, next)) {
            MoveTo(&dc, next);
            return;
        }
        // There is no editable cell before this one, so the focus is to leave the table backwards.
        // The editor is reopened before the parent is asked to move the focus.
        if (ShowEditor(0, 0)) {
            m_editor.SetFocus(FALSE);
        }
        if (parent) {
            // The value 1 asks the dialog for the previous control. The message is sent, not
            // posted, because the test below has to see where the focus ended up.
            parent->SendMessage(WM_NEXTDLGCTL, 1, 0);
        }
        // If the focus came back to the table window itself, for example because the dialog has no
        // other control, the editor takes it again.
        if (CWnd::GetFocus() == &m_window) {
            m_editor.SetFocus(FALSE);
        }
    } else if (ctrl) {
        if (parent) {
            parent->PostMessage(WM_NEXTDLGCTL, 0, 0);
        }
    } else if (FindNextCell(VK_RIGHT, next)) {
        MoveTo(&dc, next);
    } else if (m_state == StateNone || m_state == StateEditing) {
        if (RowDef* row = DoAppendRow(FALSE)) {
            CellDef first(row, nullptr, CellDef::Data, 0);
            for (int i = 0; i < NumCols(); ++i) {
                first.m_col = m_drawable.GetCol(i);
                // The new row is entered at its first visible, editable column. If there is none,
                // the row stays but the focus doesn't move.
                if (!first.m_col->m_hidden && IsEditable(first)) {
                    MoveTo(&dc, first);
                    return;
                }
            }
        }
    }
}

void TableInteractor::OnDownArrow(CDC* dc, BOOL shift, BOOL ctrl) {
    HideEditor();
    if (InRowMode() && m_focus.m_position == CellDef::RowHeading) {
        RowDef* below = NeighbourRow(1);
        if (shift) {
            SelectRowRange(dc, m_anchor.m_row ? m_anchor.m_row : m_focus.m_row, below, FALSE,
                           RowSelShiftDown);
        } else if (ctrl) {
            SetPosFocus(below);
            MakeRowVisible(dc, below);
        } else {
            SelectRow(dc, below, TRUE, TRUE, RowSelDown);
        }
        return;
    }
    CellDef next = m_focus;
    // Uses the drawable's own search, so unlike the other cell moves this one can stop on a cell
    // that isn't editable.
    if (!m_drawable.FindNextCell(VK_DOWN, next)) {
        if ((m_state != StateNone && m_state != StateEditing) || !DoAppendRow(FALSE)) {
            return;
        }
        // The search starts again from the focus cell, now that the appended row may lie below it.
        next = m_focus;
        if (!m_drawable.FindNextCell(VK_DOWN, next)) {
            return;
        }
    }
    MoveTo(dc, next);
}

// ---- Fill commands

void TableInteractor::CopyDown(CDC*) {
    if (!(m_styles & TS_COPYDOWN) || !IsAllowed(StateEditing) || m_focus.m_position != CellDef::Data) {
        return;
    }
    // The text being typed becomes the cell's value first, as the fill copies what is stored. A
    // refused commit stops the fill.
    if (!CommitEdit(nullptr, FALSE)) {
        return;
    }
    CString text;
    if (!m_drawable.GetDrawInfo()->GetCellText(m_focus.m_row, m_focus.m_col, text)) {
        return;
    }
    // If the focus row is not in the table, RowIndex gives -1 and r starts at 0, which r > 0 turns
    // into no fill at all. From index 2 in a table of 6 rows, the rows at 3, 4 and 5 are tried,
    // and one that can't take the value is skipped.
    for (int r = RowIndex(m_focus.m_row) + 1; r > 0 && r < NumRows(); ++r) {
        const CellDef target(m_drawable.GetRows()[r], m_focus.m_col, CellDef::Data, 0);
        if (CopyCompatible(m_focus, target) && SetValue(target, text, nullptr, FALSE, FALSE)) {
            InvalidateCell(target, TRUE);
        }
    }
    VerifyColSizes();
}

void TableInteractor::CopyRight(CDC*) {
    if (!(m_styles & TS_COPYRIGHT) || !IsAllowed(StateEditing) || m_focus.m_position != CellDef::Data) {
        return;
    }
    if (!CommitEdit(nullptr, FALSE)) {
        return;
    }
    CString text;
    if (!m_drawable.GetDrawInfo()->GetCellText(m_focus.m_row, m_focus.m_col, text)) {
        return;
    }
    for (int c = m_focus.m_col->m_index + 1; c < NumCols(); ++c) {
        ColDef* column = m_drawable.GetCol(c);
        // Hidden columns are passed over and don't end the fill.
        if (column->m_hidden) {
            continue;
        }
        const CellDef target(m_focus.m_row, column, CellDef::Data, 0);
        // Unlike CopyDown, the fill ends at the first column that can't take the value, so the
        // filled cells form one run apart from hidden columns.
        if (!CopyCompatible(m_focus, target) || !SetValue(target, text, nullptr, FALSE, FALSE)) {
            break;
        }
        InvalidateCell(target, TRUE);
    }
    VerifyColSizes();
}

BOOL TableInteractor::CopyCompatible(const CellDef& source, const CellDef& target) const {
    if (!m_notify->CellHasData(source) || !m_notify->CellHasData(target) || !IsEditable(target)) {
        return FALSE;
    }
    const FieldDef* a = source.m_col->GetFieldDef();
    const FieldDef* b = target.m_col->GetFieldDef();
    // Both columns must be bound to fields of the same type; a column without a field is never a
    // match.
    if (!a || !b || a->Type() != b->Type()) {
        return FALSE;
    }
    // Two enumerations are alike only with the same choices.
    if (a->Type() == FieldDef::Enumeration && !SameEnumeration(a, b)) {
        return FALSE;
    }
    const int kind = source.m_col->m_editKind;
    if (kind != target.m_col->m_editKind) {
        return FALSE;
    }
    if (kind == ColDef::EditDropList || kind == ColDef::EditDropCombo) {
        // The host may offer different choices from row to row, so the lists are loaded for the
        // two cells, even when both lie in the same column.
        CStringArray first, second;
        m_notify->LoadEnumList(source.m_col, source.m_row, first);
        m_notify->LoadEnumList(target.m_col, target.m_row, second);
        return SameList(first, second);
    }
    return TRUE;
}
