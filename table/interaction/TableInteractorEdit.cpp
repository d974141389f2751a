// In-place editing: when an editor opens, closes and commits, and the single path by which
// typed text reaches a host row.
#include "platform/framework/fields/EnumDefs.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/objects/CString.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <algorithm>

namespace {

// Runs one in-place editor over the cell in m_focus. m_editorMode is the shared state: 1 while the
// editor is open, 2 while only an inverted focus frame is drawn, 0 when neither is there.
// StartCellEdit and ShowEditor open it with the geometry and choices PrepareShow works out, and
// HideEditor takes either form away without storing anything. Typed text goes through CommitEdit,
// or OnEditChange for immediate stores, into SetValue, which asks m_notify before the column
// writes to the row. Commits must come before m_focus moves, because CommitEdit stores into
// whatever cell m_focus names. Exchange uses the same checks when a dialog saves.
constexpr UINT kNotInListString = 4143; // "the value is not one of the choices"
constexpr UINT kFailTipId = 0xFFFF;

// A text's extent in a font.
CSize ExtentIn(CDC& dc, CFont& font, const CString& text) {
    DCScope scope(&dc);
    scope.Select(&font);
    return dc.GetTextExtent(text);
}

} // namespace

BOOL TableInteractor::StartCellEdit(const CellDef& cell) {
    if (cell.m_position != CellDef::Data || !SetState(StateEditing, FALSE)) {
        return FALSE;
    }
    CClientDC dc(&m_window);
    // Commit while m_focus still names the old cell. If the value is refused, the old editor stays
    // open and the new cell is not selected.
    if (m_editorMode == 1 && !CommitEdit(nullptr, FALSE)) {
        return BeepAndShow(&dc);
    }
    // Must precede SelectCell: in mode 2 the frame is erased by inverting it again at m_focus, so
    // m_focus has to be the cell it was drawn on.
    HideEditor();
    SelectCell(&dc, cell);
    return ShowEditor(0, 0);
}

// Returns TRUE only when this call opens the editor. An editor that is already open gives FALSE,
// and so does a cell that ends up with just the focus frame.
BOOL TableInteractor::ShowEditor(UINT key, UINT flags) {
    if (m_focus.m_position != CellDef::Data || !SetState(StateEditing, FALSE)) {
        return FALSE;
    }
    SetPosFocus(m_focus);
    if (m_editorMode == 1) {
        return FALSE;
    }
    CClientDC dc(&m_window);
    if (IsEditable(m_focus)) {
        TableEntryShow show(&m_focus, key, flags);
        // PrepareShow may store this list's address in show.m_list, so that pointer is good only
        // until the block ends.
        MStringArray list;
        if (PrepareShow(show, dc, list, m_focus)) {
            m_editor.Show(show);
            m_editorMode = 1;
            return TRUE;
        }
    }
    HideEditor();
    // Pending painting is done before the frame is inverted. A later repaint would wipe the frame,
    // and the next HideEditor would then draw one instead of erasing it.
    m_window.UpdateWindow();
    if (m_state == StateEditing) {
        m_editorMode = 2;
        DrawCellFocus(&dc, m_focus);
    }
    return FALSE;
}

// Fills show with the cell and text rectangles, the alignment and the choices. Returns FALSE when
// the cell is not in view, and ShowEditor then falls back to the focus frame.
BOOL TableInteractor::PrepareShow(TableEntryShow& show, CDC& dc, MStringArray& list, const CellDef& cell) {
    if (!CalcCellRect(&dc, cell, show.m_cellRect, nullptr, FALSE)) {
        return FALSE;
    }
    int page = 0;
    ScrollMax(SB_VERT, &page);
    const int row = RowIndex(cell.m_row);
    const int first = FirstVisibleRow();
    const CRect& bounds = m_drawable.m_boundingRect;
    const CRect& r = show.m_cellRect;
    // With first 10 and page 5, rows 10 to 15 pass and row 16 is refused. A cell that is partly
    // cut off by the bounds still passes; an empty or wholly outside rectangle does not.
    if (row < first || row > first + page || r.left >= r.right || r.right <= 0 || r.left >= bounds.right ||
        r.top >= r.bottom || r.bottom <= 0 || r.top >= bounds.bottom) {
        return FALSE;
    }
    ColDef* column = cell.m_col;
    show.m_alignment = column->m_alignment;
    CString text;
    m_drawable.GetDrawInfo()->GetCellText(cell.m_row, column, text);
    CFont font;
    GetFont(&dc, font, DefTable::FontData);
    // An empty text is measured as a space to get a line height, then its width is put back to
    // zero.
    CSize size = ExtentIn(dc, font, text.IsEmpty() ? CString(" ") : text);
    if (text.IsEmpty()) {
        size.cx = 0;
    }
    const CSize colPadding = m_drawable.GetColPadding(&dc);
    const CSize rowPadding = m_drawable.GetRowPadding(&dc);
    CRect textRect = show.m_cellRect;
    textRect.DeflateRect(colPadding.cx / 2, rowPadding.cy / 2);
    // Centres the line vertically: a text 14 high in a space of 20 moves the top down by 3 and
    // ends 14 below that. Taller text keeps the whole padded rectangle.
    if (size.cy < textRect.Height()) {
        textRect.top += (textRect.Height() - size.cy) / 2;
        textRect.bottom = textRect.top + size.cy;
    }
    if (size.cx < textRect.Width()) {
        // Alignment 0 is left, 1 is centred, and other values are right. For a text 40 wide in a
        // space of 100, centring moves the left edge by 30, and the right edge is then derived
        // from the new left.
        if (show.m_alignment == 0) {
            textRect.right = textRect.left + size.cx;
        } else if (show.m_alignment == 1) {
            textRect.left += (textRect.Width() - size.cx) / 2;
            textRect.right = textRect.left + size.cx;
        } else {
            textRect.left = textRect.right - size.cx;
            textRect.right += 1;
        }
    }
    show.m_textRect = textRect;
    show.m_maxExtents = CSize(column->m_size.cx, show.m_cellRect.Height());
    const int kind = column->m_editKind;
    const int type = column->FieldType();
    const EnumDefs* enums = column->GetFieldDef() ? column->GetFieldDef()->GetEnumDefs() : nullptr;
    // The order decides: a drop-down kind takes its choices from m_notify, then a text field with
    // enum values offers those, and only after that is a positive kind passed on as a command.
    if (kind == ColDef::EditDropList || kind == ColDef::EditDropCombo) {
        GetEnumList(column, cell.m_row, list);
        show.m_list = &list;
    } else if ((type == FieldDef::Text || type == FieldDef::String) && enums && !enums->IsEmpty()) {
        for (int i = 0; i < enums->GetSize(); ++i) {
            list.Add(enums->GetAt(i).m_text);
        }
        show.m_list = &list;
    } else if (kind > 0) {
        show.m_command = kind;
    }
    return TRUE;
}

// The owner's OkToEditCell is asked last, once the column, row and data conditions hold. Exchange
// also uses this test to choose the cells it checks.
BOOL TableInteractor::IsEditable(const CellDef& cell) const {
    return cell.m_col && cell.m_col->m_editable && cell.m_row && cell.m_row->m_flags &&
           IsAllowed(StateEditing) && m_notify->CellHasData(cell) &&
           m_notify->OkToEditCell(cell.m_row, cell.m_col);
}

void TableInteractor::MoveEditor() {
    if (m_editorMode != 1) {
        return;
    }
    CClientDC dc(&m_window);
    CRect rect;
    // If no rectangle can be worked out, the editor stays where it was.
    if (CalcCellRect(&dc, m_focus, rect, nullptr, FALSE)) {
        rect.left += 1;
        rect.top += 1;
        m_editor.MoveWindow(rect);
    }
}

// The commit is tried even when discard is TRUE, so an acceptable value is still stored. The flag
// only lets the editor close after a refusal.
BOOL TableInteractor::CloseEditor(BOOL discard) {
    if (m_editorMode == 1 && !CommitEdit(nullptr, FALSE) && !discard) {
        CClientDC dc(&m_window);
        return BeepAndShow(&dc);
    }
    HideEditor();
    return TRUE;
}

void TableInteractor::HideEditor() {
    m_failTip.reset();
    bool keysInEditor = false;
    if (m_editorMode == 1) {
        // Read before Hide, since hiding the editor can move the focus. IsChild covers an editor
        // whose inner control holds the keys, such as the edit box of a combo.
        const HWND focus = ::GetFocus();
        const CWnd* editor = m_editor.CurrentEditor();
        keysInEditor = editor && focus && (focus == editor->m_hWnd || ::IsChild(editor->m_hWnd, focus));
        m_editor.Hide();
        m_notify->EditorClosed();
    } else if (m_editorMode == 2 && m_window.GetSafeHwnd()) {
        // A focus frame is drawn by inverting, so drawing it again takes it away.
        CClientDC dc(&m_window);
        DrawCellFocus(&dc, m_focus);
    }
    // Cleared before the window takes the focus: TableInteractor::SetFocus hands the focus to the
    // editor while the mode is still 1.
    m_editorMode = 0;
    // The keys that went to the editor go to the table now, so that Ctrl+C copies what it shows
    // selected instead of reaching a window no one sees.
    if (keysInEditor && m_window.GetSafeHwnd()) {
        m_window.SetFocus();
    }
}

// Returns FALSE in every case, so callers can return it directly as their own refusal.
BOOL TableInteractor::BeepAndShow(CDC* dc) {
    MessageBeep(MB_ICONEXCLAMATION);
    MakeRowVisible(dc, m_focus.m_row);
    MakeColVisible(dc, m_focus.m_col);
    m_window.UpdateWindow();
    m_editor.SetFocus(TRUE);
    return FALSE;
}

// Having no cell or no editor counts as success. The editor is left open either way; closing it is
// up to the caller. On failure error receives the message, which may be empty, and then no tip is
// shown.
BOOL TableInteractor::CommitEdit(CString* error, BOOL force) {
    if (!m_focus.m_row || !m_focus.m_col || m_editor.CurrentEditorType() == TableEntry::EntryNone) {
        return TRUE;
    }
    m_failTip.reset();
    CString value;
    m_editor.GetValue(value);
    CString message;
    if (SetValue(m_focus, value, &message, force, TRUE)) {
        return TRUE;
    }
    if (error) {
        *error = message;
    }
    if (!message.IsEmpty()) {
        ShowFailure(message);
    }
    return FALSE;
}

// A refused edit's message in a tip beside the cell, where there is more room.
void TableInteractor::ShowFailure(const CString& error) {
    // The message bar style takes precedence over the tip, even when the frame has no bar. With
    // neither style set, nothing is shown.
    if (m_styles & TS_ERRORMSGBAR) {
        CFrameWnd* frame = m_window.GetParentFrame();
        if (CWnd* bar = frame ? frame->GetMessageBar() : nullptr) {
            bar->SetWindowText(error);
        }
        return;
    }
    if (!(m_styles & TS_ERRORTIP)) {
        return;
    }
    CClientDC dc(&m_window);
    auto tip = std::make_unique<EditFailTip>();
    // The font lives in the tip object because the window keeps only the handle given to SetFont,
    // so the font must last as long as the window does.
    GetFont(&dc, tip->m_font, DefTable::FontData);
    CSize text = ExtentIn(dc, tip->m_font, error);
    const CRect& area = m_drawable.m_boundingRect;
    // Text too wide for one line gets two lines at 60 percent of its width, which leaves slack for
    // word breaks. In an area 300 wide, a text of 400 becomes 240 wide and twice as high.
    if (area.Width() < text.cx + 6) {
        text.cx = text.cx * 6 / 10;
        text.cy *= 2;
    }
    CRect cell;
    CalcCellRect(&dc, m_focus, cell, nullptr, FALSE);
    CRect r;
    // The tip goes to the side with more room. For a cell from 50 to 70 in an area from 0 to 300,
    // there is 50 above and 230 below, so it starts at 72.
    if (cell.top - area.top > area.bottom - cell.bottom) {
        r.bottom = cell.top - 2;
        r.top = r.bottom - text.cy - 6;
    } else {
        r.top = cell.bottom + 2;
        r.bottom = r.top + text.cy + 6;
    }
    if (cell.left - area.left > area.right - cell.right) {
        r.right = cell.right - 12;
        r.left = cell.left - 6 - text.cx;
    } else {
        r.left = cell.left + 12;
        r.right = r.left + text.cx + 6;
    }
    // Pushes the tip back inside the area: one spanning 250 to 360 with the area ending at 300
    // moves left by 60, to 190 to 300. The intersection then trims a tip larger than the area.
    r.OffsetRect(std::max<int>(0, area.left - r.left) - std::max<int>(0, r.right - area.right),
                 std::max<int>(0, area.top - r.top) - std::max<int>(0, r.bottom - area.bottom));
    r.IntersectRect(&r, &area);
    tip->Create(error, WS_CHILD | WS_VISIBLE | WS_BORDER, r, &m_window, kFailTipId);
    tip->SetFont((HFONT)tip->m_font.GetSafeHandle(), FALSE);
    m_failTip = std::move(tip);
}

// Returns TRUE if the value was stored or needed no storing. A failure leaves the row unwritten by
// this method, or reports the column's own error from Set.
BOOL TableInteractor::SetValue(const CellDef& cell, const char* text, CString* error, BOOL force,
                               BOOL resize) {
    if (!cell.m_row || !cell.m_col) {
        return FALSE;
    }
    CString current;
    cell.m_col->Get(cell.m_row->m_data, current);
    const CString typed(text ? text : "");
    // Unchanged text is accepted without any check or modified notice, unless the style or force
    // asks for it to be judged again.
    if (current == typed && !(m_styles & TS_COMMITUNCHANGED) && !force) {
        return TRUE;
    }
    CString copy = typed;
    CString message;
    if (!m_notify->OkToChangeCell(cell.m_row, cell.m_col, copy)) {
        // The copy has two uses. If m_notify accepts, it is the value to store, possibly
        // rewritten; if it refuses, a changed copy is the error message and an unchanged one means
        // there is no message.
        if (error) {
            *error = copy == typed ? CString() : copy;
        }
        return FALSE;
    }
    // Compared after m_notify may have rewritten the text. If that brings it back to the current
    // value, nothing is written and only the field's validation runs.
    if (copy != current) {
        // Only EditDropCombo is held to its list here; EditDropList is not looked up.
        if (cell.m_col->m_editKind == ColDef::EditDropCombo) {
            MStringArray choices;
            GetEnumList(cell.m_col, cell.m_row, choices);
            if (choices.Find(copy) < 0) {
                if (error) {
                    error->LoadString(kNotInListString);
                }
                return FALSE;
            }
        }
        if (cell.m_col->Set(cell.m_row->m_data, copy, 1, &message) != 0) {
            if (error) {
                *error = message;
            }
            return FALSE;
        }
        m_notify->CellChangedUpdate(cell.m_row, cell.m_col, (m_styles & TS_NOLOCKOUT) != 0, resize);
        if (resize) {
            VerifyColSizes();
        }
    } else if (const FieldDef* field = cell.m_col->GetFieldDef();
               field && field->Validate(copy, &message) != 0) {
        if (error) {
            *error = message;
        }
        return FALSE;
    }
    m_notify->OnModified();
    return TRUE;
}

BOOL TableInteractor::OnEditChange(const char* text) {
    const int type = m_editor.CurrentEditorType();
    // Editors other than the plain edit box report a modification at once, whether or not the
    // value is then stored.
    if (type != TableEntry::EntryEdit) {
        m_notify->OnModified();
    }
    // Plain text is not stored at each keystroke, so half-typed values are not judged; it waits
    // for CommitEdit.
    if (!(m_styles & TS_IMMEDIATE) || type == TableEntry::EntryEdit || type == TableEntry::EntryNone) {
        return TRUE;
    }
    m_failTip.reset();
    // No error string is passed, so a refusal here shows no tip. The caller sees it only under
    // TS_REFUSEIMMEDIATE.
    if (SetValue(m_focus, text, nullptr, FALSE, TRUE)) {
        // Storing may have changed the column widths, so the combo is fitted to the column again,
        // keeping its height and position.
        if (type == TableEntry::EntryCombo && m_editor.CurrentEditor()) {
            CRect rect;
            m_editor.CurrentEditor()->GetWindowRect(&rect);
            m_editor.CurrentEditor()->SetWindowPos(nullptr, 0, 0, m_focus.m_col->m_size.cx, rect.Height(),
                                                   SWP_NOMOVE | SWP_NOZORDER);
        }
        return TRUE;
    }
    return (m_styles & TS_REFUSEIMMEDIATE) ? FALSE : TRUE;
}

// Unlike CloseEditor, a refusal here neither beeps nor scrolls. A focus frame in mode 2 is left in
// place.
BOOL TableInteractor::StoreEdit(CString* error) {
    if (m_editorMode != 1) {
        return TRUE;
    }
    if (!CommitEdit(error, FALSE)) {
        return FALSE;
    }
    HideEditor();
    return TRUE;
}

void TableInteractor::KillFocus(CWnd* newFocus) {
    // Focus passing to the table's own editor is not a departure. On a real one the result is
    // ignored, so a refused value leaves the editor open.
    if (newFocus != m_editor.CurrentEditor()) {
        StoreEdit(nullptr);
    }
}

void TableInteractor::SetFocus(CWnd* oldFocus) {
    if (m_editorMode != 1) {
        return;
    }
    // Focus coming from another child of the table window is not passed on to the editor.
    if (oldFocus && oldFocus != m_editor.CurrentEditor() &&
        ::IsChild(m_window.GetSafeHwnd(), oldFocus->GetSafeHwnd())) {
        return;
    }
    m_editor.SetFocus(FALSE);
}

void TableInteractor::GetEnumList(const ColDef* column, const RowDef* row, CStringArray& list) {
    m_notify->LoadEnumList(column, row, list);
}

BOOL TableInteractor::SetOwnerCombo(int column, int kind) {
    if (column < 0 || column >= NumCols()) {
        return FALSE;
    }
    // Without a window there is no device context to measure with, so only the kind is recorded.
    if (!m_window.GetSafeHwnd()) {
        m_drawable.GetCol(column)->m_editKind = kind;
        return TRUE;
    }
    CClientDC dc(&m_window);
    return SetOwnerCombo(column, &dc, kind);
}

BOOL TableInteractor::SetOwnerCombo(const FieldDef* field, int kind) {
    int at = -1;
    if (!field || !m_drawable.GetDefTable()->GetColDefs().Find(field->GetId(), &at)) {
        return FALSE;
    }
    return SetOwnerCombo(at, kind);
}

BOOL TableInteractor::SetOwnerCombo(int column, CDC* dc, int kind) {
    if (column < 0 || column >= NumCols()) {
        return FALSE;
    }
    ColDef* col = m_drawable.GetCol(column);
    col->m_editKind = kind;
    if (!m_window.GetSafeHwnd()) {
        return TRUE;
    }
    // An editor already open on this column was given its choices earlier, so it has to be loaded
    // with the new ones.
    if (m_editorMode == 1 && m_focus.m_col == col) {
        MStringArray list;
        GetEnumList(col, m_focus.m_row, list);
        m_editor.ResetOwnerCombo(list);
    }
    ResetSizes(FALSE);
    CalcTblSize(dc);
    return TRUE;
}

void TableInteractor::GetFont(CDC* dc, CFont& font, int index) {
    m_drawable.GetDefTable()->CreateFont(dc, font, index);
}

// ---- Dialog data exchange

namespace {

// Marks the editor as the control the failed exchange returns to.
void PointAtEditor(CDataExchange* dx, const TableEntry& editor) {
    // Must be set before Fail, which in MFC returns the focus to this control, selects its text if
    // it is an edit control, and throws.
    dx->m_idLastControl = static_cast<UINT>(editor.CurrentEditorType());
    dx->m_bEditLastControl = editor.CurrentEditorType() == TableEntry::EntryEdit;
}

} // namespace

void TableInteractor::Exchange(CDataExchange* dx, BOOL checkAll, BOOL failOnError) {
    if (!dx->m_bSaveAndValidate) {
        return;
    }
    if (m_editorMode == 1) {
        CString error;
        // Fail throws, so the editor stays open on the refused text. Without failOnError, a
        // refused value is dropped by the HideEditor below.
        if (!CommitEdit(&error, FALSE) && failOnError) {
            m_editor.SetFocus(TRUE);
            PointAtEditor(dx, m_editor);
            dx->Fail();
        }
        HideEditor();
    }
    if (!checkAll || !failOnError) {
        return;
    }
    for (int c = 0; c < NumCols(); ++c) {
        ColDef* column = m_drawable.GetCol(c);
        if (column->m_hidden) {
            continue;
        }
        for (int r = 0; r < NumRows(); ++r) {
            const CellDef cell = DataCell(c, r);
            CString text;
            if (!IsEditable(cell) || column->Get(cell.m_row->m_data, text) != 0) {
                continue;
            }
            // A scratch copy: what m_notify makes of it is validated but not written back to the
            // row.
            CString copy = text;
            const FieldDef* field = column->GetFieldDef();
            if (!m_notify->OkToChangeCell(cell.m_row, column, copy) ||
                (field && field->Validate(copy, nullptr) != 0)) {
                PrepareFail(dx, column, cell.m_row);
                dx->Fail();
            }
        }
    }
}

// The order matters: the old frame is erased before the focus moves, and the cell is scrolled into
// view before ShowEditor, since PrepareShow refuses a cell that is out of sight.
void TableInteractor::PrepareFail(CDataExchange* dx, const ColDef* column, const RowDef* row) {
    const CellDef cell(const_cast<RowDef*>(row), const_cast<ColDef*>(column), CellDef::Data, 0);
    HideEditor();
    SetPosFocus(cell);
    m_window.UpdateWindow();
    CClientDC dc(&m_window);
    MakeRowVisible(&dc, cell.m_row);
    MakeColVisible(&dc, cell.m_col);
    ShowEditor(0, 0);
    CString text;
    column->Get(row->m_data, text);
    m_editor.SetValue(text);
    m_editor.SetFocus(TRUE);
    CommitEdit(nullptr, TRUE); // forced, so that the unchanged value is judged and its error shown
    PointAtEditor(dx, m_editor);
}

// Returns FALSE if the field or the row is not in the table. On TRUE the editor has been prepared,
// and calling Fail is left to the caller.
BOOL TableInteractor::PrepareFail(CDataExchange* dx, UINT fieldId, const void* data) {
    const ColDef* column = m_drawable.FindColDefFromFieldId(fieldId);
    const RowDef* row = m_drawable.GetRows().FindData(data, nullptr);
    if (!column || !row) {
        return FALSE;
    }
    PrepareFail(dx, column, row);
    return TRUE;
}
