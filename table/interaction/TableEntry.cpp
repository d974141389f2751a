/*
 * Puts one child window over a table cell, fills it from the row's data and writes its content
 * back. Show remembers the cell, picks the kind of editor and leaves it in m_current and m_type,
 * on which the later calls depend. Keys the editor has no use for go through ForwardKey to the
 * interactor, and changed content goes through OnChange. CommitChange reads the live editor, so it
 * has to run before Hide, which clears m_current and m_type but keeps the cell. The windows are
 * hidden and reused; one is remade only when a style fixed at creation differs.
 */
#include "table/interaction/TableEntry.h"

#include "platform/framework/fields/EnumDefs.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "table/drawing/RowDef.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kComboItemsShown = 10;    // a longer list scrolls
constexpr int kMinEditorExtent = 5;     // a cell smaller than this shows no editor
const CRect kStartRect(0, 0, 100, 100); // editors are made here, then placed over the cell

// The high bit of GetKeyState is the key's state as of the message being handled, not of this
// instant, so a quick release of Ctrl does not spoil the test.
bool CtrlDown() {
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// Whether an editor hands `key` to the table: one of `keys`, or Ctrl+D and Ctrl+R.
bool ForTable(UINT key, std::initializer_list<UINT> keys) {
    // Virtual key codes of letters are the capitals themselves, so this holds whatever Shift or
    // Caps Lock say, and for each editor whatever its own list holds.
    if ((key == 'D' || key == 'R') && CtrlDown()) {
        return true;
    }
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The one rectangle last passed to MoveWindow by any table of the process.
CRect g_lastMove;

} // namespace

// ---- The editor windows

BEGIN_MESSAGE_MAP(CellEdit, MEdit)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

// Selecting past the edit's edge goes on as a sweep over the table's cells, from this move on.
void CellEdit::OnMouseMove(UINT flags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    // An edit control captures the mouse while its button is held, so capture together with a
    // point outside means a text selection being dragged out.
    if (GetCapture() == this && !client.PtInRect(point)) {
        CWnd& table = m_entry->Owner()->Window();
        MapWindowPoints(&table, &point, 1);
        // The point is already in the table's coordinates here. If the table refuses the range
        // state the move is dropped, and the edit does not see it either.
        if (m_entry->Owner()->SetToCellRangeSelectState(flags, point)) {
            m_entry->Owner()->MouseMove(flags, point);
        }
        return;
    }
    Default();
}

// A release that was on its way to the edit when a sweep took the mouse ends the sweep.
void CellEdit::OnLButtonUp(UINT flags, CPoint point) {
    CWnd& table = m_entry->Owner()->Window();
    if (GetCapture() == &table) {
        MapWindowPoints(&table, &point, 1);
        // The release is sent, not posted, so the sweep has ended when this returns. MAKELPARAM
        // keeps 16 bits of each coordinate, enough for a point left of or above the table as a
        // negative number.
        table.SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
        return;
    }
    Default();
}

void CellEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Left and Right are missing on purpose of the caret: they stay with the edit and move within
    // the text, while Up and Down leave the cell.
    if (ForTable(key, {VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN})) {
        m_entry->ForwardKey(key, repeat, flags, TRUE);
        return;
    }
    Default();
}

void CellEdit::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    // The table learns of the release in addition to the edit, which still gets it through
    // Default.
    if (key == VK_SHIFT || key == VK_CONTROL) {
        m_entry->ForwardKey(key, repeat, flags, FALSE);
    }
    Default();
}

void CellEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
    // Handing over the key press does not stop its WM_CHAR, which would reach the edit as a stray
    // control character. Control codes are the letter's place in the alphabet: D is 4 (0x04), R is
    // 18 (0x12).
    if (ch == 0x04 || ch == '\t' || ch == '\r' || ch == 0x12) {
        return; // Ctrl+D, Tab, Enter and Ctrl+R belong to the table
    }
    MEdit::OnChar(ch, repeat, flags);
}

UINT CellEdit::OnGetDlgCode() {
    // In a dialog, IsDialogMessage would otherwise use Tab, Enter, Escape and the arrows for
    // moving between controls, and OnKeyDown would not see them.
    return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

void CellEdit::OnChange() {
    // SetWindowText sends EN_CHANGE before it returns, so ShowEdit raises this flag around it;
    // without it, opening a cell would count as typing.
    if (m_settingText) {
        return;
    }
    CString text;
    GetWindowText(text);
    m_entry->OnChange(text);
}

BEGIN_MESSAGE_MAP(CellComboBox, CComboBox)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_GETDLGCODE()
ON_CONTROL_REFLECT(CBN_SELENDOK, OnSelEndOk)
END_MESSAGE_MAP()

void CellComboBox::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // This has to come before ForTable, whose list contains Enter and would give the key to the
    // table with the list still open.
    if (key == VK_RETURN && GetDroppedState()) {
        Default(); // Enter in a dropped list chooses its line and closes the list
        return;
    }
    if (key == VK_ESCAPE) {
        // The variable holds what the combo box shows now, not what the row holds. Escape puts
        // back the value ShowCombo recorded, which OnSelEndOk does not update, so it undoes
        // several choices at once. SetCurSel sends no notification, hence the explicit OnChange.
        CString stored;
        m_entry->GetValue(stored);
        if (stored != m_remembered) {
            SetCurSel(FindStringExact(-1, m_remembered));
            m_entry->OnChange(m_remembered);
        }
    }
    // Up and Down are left out, so they walk through the list instead of leaving the cell.
    if (ForTable(key, {VK_TAB, VK_RETURN, VK_PRIOR, VK_NEXT, VK_ESCAPE})) {
        m_entry->ForwardKey(key, repeat, flags, TRUE);
        return;
    }
    Default();
}

void CellComboBox::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (key == VK_SHIFT || key == VK_CONTROL) {
        m_entry->ForwardKey(key, repeat, flags, FALSE);
    }
    Default();
}

UINT CellComboBox::OnGetDlgCode() {
    return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

void CellComboBox::OnSelEndOk() {
    CString chosen;
    // With no line selected the index is -1, and the change is reported as an empty text.
    const int at = GetCurSel();
    if (at >= 0) {
        GetLBText(at, chosen);
    }
    if (!m_entry->OnChange(chosen)) {
        // Refused: the list shows the value it had, or nothing when that is gone.
        SetCurSel(FindStringExact(-1, m_remembered));
    }
}

BEGIN_MESSAGE_MAP(CellCheckBox, CButton)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_GETDLGCODE()
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CellCheckBox::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (ForTable(key, {VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN})) {
        m_entry->ForwardKey(key, repeat, flags, TRUE);
        return;
    }
    Default();
}

void CellCheckBox::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (key == VK_SHIFT || key == VK_CONTROL) {
        m_entry->ForwardKey(key, repeat, flags, FALSE);
    }
    Default();
}

UINT CellCheckBox::OnGetDlgCode() {
    return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

// An automatic check box has already switched when BN_CLICKED arrives, so GetValue reads the new
// state; an indeterminate box is reported as an empty text.
void CellCheckBox::OnClicked() {
    CString text;
    m_entry->GetValue(text);
    m_entry->OnChange(text);
}

BEGIN_MESSAGE_MAP(CellButton, CButton)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CellButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // A button has no caret or list to move through, so here all four arrows go to the table.
    if (ForTable(key, {VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN})) {
        m_entry->ForwardKey(key, repeat, flags, TRUE);
        return;
    }
    Default();
}

void CellButton::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (key == VK_SHIFT || key == VK_CONTROL) {
        m_entry->ForwardKey(key, repeat, flags, FALSE);
    }
    Default();
}

UINT CellButton::OnGetDlgCode() {
    return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

// ---- The manager

TableEntry::TableEntry(TableInteractor* owner) : m_owner(owner) {}

// Windows are destroyed before their objects, while the objects are still whole. An editor never
// opened is null, and one whose window went with its parent has a null handle; both are passed
// over.
TableEntry::~TableEntry() {
    for (CWnd* editor : std::initializer_list<CWnd*>{m_edit, m_combo, m_check, m_button}) {
        if (editor && editor->GetSafeHwnd()) {
            editor->DestroyWindow();
        }
    }
    delete m_edit;
    delete m_combo;
    delete m_check;
    delete m_button;
}

const FieldDef* TableEntry::GetFieldDef() const {
    return m_cell.m_col ? m_cell.m_col->GetFieldDef() : nullptr;
}

void* TableEntry::GetDataSource() const {
    return m_cell.m_row ? m_cell.m_row->m_data : nullptr;
}

// The order decides: a boolean field with a choice list gets a combo box, and with a command but
// no list a button. Without a field the cell counts as text and gets the edit.
int TableEntry::GetEntryType(const FieldDef* field, const TableEntryShow& show) {
    if (show.m_list) {
        return EntryCombo;
    }
    if (show.m_command > 0) {
        return EntryButton;
    }
    const int type = field ? field->Type() : FieldDef::Text;
    if (type == FieldDef::Enumeration) {
        return EntryCombo;
    }
    return type == FieldDef::Boolean ? EntryCheck : EntryEdit;
}

// Every editor shows the table's cell font, one font that lives until the table's properties change.
void TableEntry::SetEditorFont(CWnd& editor) {
    // The font is made on first use and again after OnChangeProperties has deleted it. A control
    // only borrows the font it is given, so m_font must outlive its use there.
    if (!m_font.GetSafeHandle()) {
        CClientDC dc(&m_owner->Window());
        m_owner->Drawable().GetDefTable()->CreateFont(&dc, m_font, DefTable::FontData);
    }
    editor.SetFont((HFONT)m_font.GetSafeHandle(), FALSE);
}

void TableEntry::GetMinCellPadding(CSize& padding) {
    // A negative width means not measured yet. An edit that is never shown is created just to be
    // asked for its margins; the result is kept until OnChangeProperties sets -1 again.
    if (m_padding.cx < 0) {
        CEdit probe;
        probe.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(-200, -200, 100, 100), &m_owner->Window(), 0);
        probe.SetWindowText(" ");
        const DWORD margins = probe.GetMargins();
        probe.DestroyWindow();
        m_padding = CSize(2 * LOWORD(margins), 2 * HIWORD(margins));
    }
    padding = m_padding;
}

// The cell is copied before the kind is chosen, because GetFieldDef reads m_cell. The caller must
// supply a cell with a column, since the editors are filled through it. Focus is not set here;
// SetFocus does that.
void TableEntry::Show(TableEntryShow& show) {
    Hide();
    m_cell = *show.m_cell;
    m_outOfScope = FALSE;
    switch (GetEntryType(GetFieldDef(), show)) {
    case EntryCombo: ShowCombo(show); break;
    case EntryCheck: ShowCheck(show); break;
    case EntryButton: ShowButton(show); break;
    default: ShowEdit(show); break;
    }
    if (show.m_key && (m_type == EntryEdit || m_type == EntryCombo)) {
        // Posting lets the caller finish and set the focus first, and takes the key through the
        // message loop, where it is translated into its character. The low word is a repeat count
        // of 1: flags 0x1E give 0x001E0001.
        m_current->PostMessage(WM_KEYDOWN, show.m_key, (static_cast<LPARAM>(show.m_flags) << 16) | 1);
    }
}

void TableEntry::ShowEdit(TableEntryShow& show) {
    const DWORD align = show.m_alignment == 1 ? ES_CENTER : show.m_alignment == 2 ? ES_RIGHT : 0;
    // Alignment is fixed when an edit control is created, so another one needs a new window.
    // DestroyWindow clears the handle but keeps the object, and the handle test below then creates
    // the window again.
    if (m_edit && (m_edit->GetStyle() & (ES_CENTER | ES_RIGHT)) != align) {
        m_edit->DestroyWindow();
    }
    if (!m_edit) {
        m_edit = new CellEdit(this);
    }
    if (!m_edit->GetSafeHwnd()) {
        m_edit->Create(WS_CHILD | ES_AUTOHSCROLL | align, kStartRect, &m_owner->Window(), EntryEdit);
        SetEditorFont(*m_edit);
    }
    CString text;
    m_cell.m_col->Get(GetDataSource(), text);
    m_edit->m_settingText = TRUE;
    m_edit->SetWindowText(text);
    m_edit->m_settingText = FALSE;
    m_edit->SetFieldDef(GetFieldDef());
    // For an edit control a limit of 0 means its greatest length, not an empty field.
    m_edit->LimitText(GetFieldDef() ? GetFieldDef()->TextLimit() : 0);
    CSize padding;
    GetMinCellPadding(padding);
    CRect rect = show.m_cellRect;
    // Half the padding is the edit's own left margin, so the text stays where the cell drew it:
    // with a margin of 3 and text at 20, the editor starts at 17. Left-aligned text keeps the
    // cell's right edge, right-aligned text its left edge. Centred text gets the greatest width
    // around its middle: text from 40 to 60 with a width of 80 gives 10 to 90.
    if (show.m_alignment == 0) {
        rect.left = show.m_textRect.left - padding.cx / 2;
    } else if (show.m_alignment == 1) {
        const int middle = (show.m_textRect.left + show.m_textRect.right) / 2;
        rect.left = middle - show.m_maxExtents.cx / 2;
        rect.right = rect.left + show.m_maxExtents.cx;
    } else {
        rect.right = show.m_textRect.right + padding.cx / 2;
    }
    rect.top = show.m_textRect.top - padding.cy;
    m_edit->MoveWindow(&rect, FALSE);
    m_edit->SetSel(0, -1);
    m_edit->EnableWindow(TRUE);
    m_edit->ShowWindow(SW_SHOW);
    m_current = m_edit;
    m_type = EntryEdit;
}

// The height the combo box is moved with: its field and a list of whole lines in the list's frame.
int TableEntry::ComboHeight() const {
    // At least one line is counted even for an empty list. With a field of 16, lines of 15 and a
    // border of 1, 4 items give 16 + 60 + 2 = 78, and 25 items count as 10 and give 168.
    const int lines = std::clamp(m_items, 1, kComboItemsShown);
    return m_combo->GetItemHeight(-1) + lines * m_combo->GetItemHeight(0) + 2 * GetSystemMetrics(SM_CYBORDER);
}

void TableEntry::ShowCombo(TableEntryShow& show) {
    const int kind = m_cell.m_col->m_editKind;
    // Despite its name, EditDropList gives the kind with a typing field, as does -1; the other
    // kinds allow only a choice from the list.
    const DWORD style =
        kind == ColDef::EditDropList || kind == -1 ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST;
    // The two low bits hold the combo box's kind, which is fixed at creation, so a change of kind
    // needs a new window.
    if (m_combo && (m_combo->GetStyle() & 0x3) != (style & 0x3)) {
        m_combo->DestroyWindow();
    }
    if (!m_combo) {
        m_combo = new CellComboBox(this);
    }
    if (!m_combo->GetSafeHwnd()) {
        m_combo->Create(WS_CHILD | WS_VSCROLL | style, CRect(0, 0, 20, 150), &m_owner->Window(), EntryCombo);
        SetEditorFont(*m_combo);
    }
    m_combo->ResetContent();
    CClientDC dc(m_combo);
    DCScope scope(&dc);
    // Widths must be measured in the font the list is drawn with. The font exists by now: creating
    // the window made it, and OnChangeProperties remakes it for a window that exists.
    scope.Select(&m_font);
    int widest = dc.GetTextExtent(" ").cx;
    const auto add = [&](const CString& text) {
        m_combo->AddString(text);
        widest = std::max(widest, dc.GetTextExtent(text).cx);
    };
    if (show.m_list) {
        for (int i = 0; i < show.m_list->GetSize(); ++i) {
            add(show.m_list->GetAt(i));
        }
    } else if (const EnumDefs* enums = GetFieldDef() ? GetFieldDef()->GetEnumDefs() : nullptr) {
        for (int i = 0; i < enums->GetSize(); ++i) {
            add(enums->GetAt(i).m_text);
        }
    }
    // This is a minimum: the list still opens as wide as the cell when that is wider. A longest
    // text of 80 with a scroll bar of 17 gives 103.
    m_combo->SetDroppedWidth(widest + GetSystemMetrics(SM_CXVSCROLL) + 6);
    // ComboHeight reads this count, so it must be set before the window is moved below.
    m_items = m_combo->GetCount();
    m_cell.m_col->Get(GetDataSource(), m_combo->m_remembered);
    // The search from -1 covers the whole list; a value not found gives -1, which selects nothing.
    m_combo->SetCurSel(m_combo->FindStringExact(-1, m_combo->m_remembered));
    const CRect& cell = show.m_cellRect;
    m_combo->MoveWindow(cell.left, cell.top, cell.Width(), ComboHeight(), FALSE);
    m_combo->EnableWindow(TRUE);
    m_combo->ShowWindow(SW_SHOW);
    m_current = m_combo;
    m_type = EntryCombo;
}

// The box is square, below a gap of 15 percent and centred across. For a cell 60 wide and 20 high
// at 0, 0: top 3, rest 17, side 17 - 2 = 15, left 22.
void TableEntry::PlaceCheck(const CRect& cell) {
    const int top = cell.top + cell.Height() * 15 / 100;
    const int rest = cell.bottom - top;
    const int side = rest - rest * 15 / 100;
    const int left = cell.left + (cell.Width() - side) / 2;
    m_check->MoveWindow(left, top, side, side, FALSE);
}

void TableEntry::ShowCheck(TableEntryShow& show) {
    if (!m_check) {
        m_check = new CellCheckBox(this);
    }
    if (!m_check->GetSafeHwnd()) {
        m_check->Create("", WS_CHILD | BS_AUTOCHECKBOX, kStartRect, &m_owner->Window(), EntryCheck);
    }
    // The field needs no null test, since only a field of boolean type leads to this editor.
    const BOOL threeState = GetFieldDef()->IsThreeState();
    m_check->ModifyStyle(BS_TYPEMASK, threeState ? BS_AUTO3STATE : BS_AUTOCHECKBOX);
    CString text;
    m_cell.m_col->Get(GetDataSource(), text);
    // Preset to 0, so the box is clear if the field leaves the value alone. An empty text stands
    // for no value, which only a three-state box can show.
    int value = 0;
    GetFieldDef()->Get(GetDataSource(), value);
    if (threeState && text.IsEmpty()) {
        m_check->SetCheck(BST_INDETERMINATE);
    } else {
        m_check->SetCheck(value == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
    PlaceCheck(show.m_cellRect);
    m_check->ShowWindow(SW_SHOW);
    m_current = m_check;
    m_type = EntryCheck;
}

void TableEntry::ShowButton(TableEntryShow& show) {
    if (!m_button) {
        m_button = new CellButton(this);
    }
    if (!m_button->GetSafeHwnd()) {
        m_button->Create("", WS_CHILD, kStartRect, &m_owner->Window(), EntryButton);
    }
    CString text;
    m_cell.m_col->Get(GetDataSource(), text);
    m_button->SetWindowText(text);
    // The control id becomes the cell's command, so a click reaches the table's window as
    // WM_COMMAND with that id; CellButton does not handle the click itself.
    m_button->SetDlgCtrlID(show.m_command);
    m_button->MoveWindow(&show.m_cellRect, FALSE);
    m_button->EnableWindow(TRUE);
    m_button->ShowWindow(SW_SHOW);
    m_current = m_button;
    m_type = EntryButton;
}

void TableEntry::Hide() {
    if (m_current) {
        m_current->ShowWindow(SW_HIDE);
        // ShowEdit, ShowCombo and ShowButton enable their window again, but ShowCheck does not, so
        // a check box must not be disabled here.
        if (m_type == EntryEdit || m_type == EntryCombo) {
            m_current->EnableWindow(FALSE);
        }
    }
    m_current = nullptr;
    m_type = EntryNone;
}

void TableEntry::MoveWindow(const CRect& rect) {
    if (!m_current || rect == g_lastMove) {
        return;
    }
    g_lastMove = rect;
    // Only the window is hidden: m_current and m_type stay, so what was typed survives and a later
    // call with a larger rectangle shows the editor again.
    if (rect.Width() < kMinEditorExtent || rect.Height() < kMinEditorExtent) {
        m_outOfScope = TRUE;
        m_current->ShowWindow(SW_HIDE);
        return;
    }
    switch (m_type) {
    case EntryCombo: m_current->MoveWindow(rect.left, rect.top, rect.Width(), ComboHeight(), FALSE); break;
    case EntryCheck: PlaceCheck(rect); break;
    default: m_current->MoveWindow(&rect, FALSE); break;
    }
    m_current->ShowWindow(SW_SHOW);
    m_current->SetFocus();
}

void TableEntry::SetFocus(BOOL selectAll) {
    if (!m_current) {
        return;
    }
    if (selectAll && m_type == EntryEdit) {
        m_edit->SetSel(0, -1);
    }
    m_current->SetFocus();
}

void TableEntry::SetValue(const char* text) {
    if (!m_current) {
        return;
    }
    if (m_type == EntryCheck) {
        // Only the first character counts: "1" checks the box, while null, "0" or a name clears
        // it.
        m_check->SetCheck(text && text[0] == '1' ? BST_CHECKED : BST_UNCHECKED);
    } else if (m_type == EntryCombo) {
        const int at = m_combo->FindStringExact(-1, text);
        m_combo->SetCurSel(at);
        // A combo box with a typing field can show a text that is not in its list; the other kind
        // stays without a selection.
        if (at < 0 && (m_combo->GetStyle() & 0x3) == CBS_DROPDOWN) {
            m_combo->SetWindowText(text);
        }
    } else {
        m_current->SetWindowText(text);
    }
}

void TableEntry::GetValue(CString& text) const {
    // Emptied first, so no editor, an indeterminate box and a list without a selection all give an
    // empty text.
    text.Empty();
    if (!m_current) {
        return;
    }
    if (m_type == EntryCheck) {
        const int state = m_check->GetCheck();
        if (state == BST_INDETERMINATE) {
            return;
        }
        const EnumDefs* enums = GetFieldDef() ? GetFieldDef()->GetEnumDefs() : nullptr;
        const CString named = enums ? enums->GetText(state) : CString();
        // The enumeration's name for the state is preferred; a field without names gives "1" or
        // "0".
        text = named.IsEmpty() ? CString(state ? "1" : "0") : named;
        return;
    }
    // A combo box with a typing field goes on to GetWindowText instead, since its text may match
    // no line.
    if (m_type == EntryCombo && (m_combo->GetStyle() & 0x3) == CBS_DROPDOWNLIST) {
        const int at = m_combo->GetCurSel();
        if (at >= 0) {
            m_combo->GetLBText(at, text);
        }
        return;
    }
    m_current->GetWindowText(text);
}

BOOL TableEntry::CommitChange(CString* error) {
    if (!m_cell.m_row || !m_cell.m_col) {
        return FALSE;
    }
    // A button holds no value, so there is nothing to store and the commit succeeds.
    if (m_type == EntryButton) {
        return TRUE;
    }
    if (m_type == EntryCheck) {
        const int state = m_check->GetCheck();
        if (state == BST_INDETERMINATE) {
            GetFieldDef()->SetNull(GetDataSource());
            return TRUE;
        }
        // The fields' and columns' Set answer 0 for success, the reverse of this method. The box's
        // state goes in as a number, and `error` is filled only on the text path below.
        return GetFieldDef()->Set(GetDataSource(), state, 0) == 0;
    }
    CString text;
    GetValue(text);
    return m_cell.m_col->Set(GetDataSource(), text, 1, error) == 0;
}

BOOL TableEntry::OnChange(const char* text) {
    return m_owner->OnEditChange(text);
}

void TableEntry::ForwardKey(UINT key, UINT repeat, UINT flags, BOOL down) {
    if (down) {
        m_owner->KeyDown(key, repeat, flags);
    } else {
        m_owner->KeyUp(key, repeat, flags);
    }
}

void TableEntry::OnChangeProperties() {
    // Deleted first, because SetEditorFont makes a new font only when the handle is null. Existing
    // windows get it at once, even hidden ones, as they are reused without a further SetFont.
    m_font.DeleteObject();
    if (m_edit && m_edit->GetSafeHwnd()) {
        SetEditorFont(*m_edit);
    }
    if (m_combo && m_combo->GetSafeHwnd()) {
        SetEditorFont(*m_combo);
    }
    m_padding = CSize(-1, -1);
}

void TableEntry::ResetOwnerCombo(const CStringArray& list) {
    if (m_type != EntryCombo) {
        return;
    }
    // Read before ResetContent, which clears the selection. The value is chosen again if the new
    // list still has it; otherwise nothing is selected.
    CString current;
    GetValue(current);
    m_combo->ResetContent();
    for (int i = 0; i < list.GetSize(); ++i) {
        m_combo->AddString(list.GetAt(i));
    }
    m_items = m_combo->GetCount();
    m_combo->SetCurSel(m_combo->FindStringExact(-1, current));
}
