// What other programs read and drive of a table: the registered "TableInfo" message, whose
// strings travel as global atoms, and the list-view messages a report-style list answers.
// Also the print title band, which such programs see as the window's non-client area.
#include "platform/framework/ui/Environment.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Atom.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace {

// "TableInfo" requests.
enum TableInfoRequest : WPARAM {
    // Cell requests pack the column into the low word of the argument and the row into the high
    // word, both counted from 1. Requests about one row or column put its number in the low word
    // and, where they take one, an option in the high word. InfoMoveColumn uses both words as
    // column numbers, and InfoSetCell takes an atom instead.
    InfoColumns = 0x1040001,
    InfoRows = 0x1040002,
    InfoCellText = 0x1040003,
    InfoSelectRow = 0x1040014,
    InfoSetCell = 0x1040025,
    InfoSelectColumn = 0x1040036,
    InfoShowColumn = 0x1040047,
    InfoMoveColumn = 0x1040058,
    InfoCellRect = 0x1040069,
    InfoEditCell = 0x104007A,
    InfoHiddenCount = 0x104008B,
    InfoHidden = 0x104009C,
    InfoHighlighted = 0x10400AD,
    InfoEditable = 0x10400BE,
    InfoVersion = 0x10400CF,
    InfoBuild = 0x1050013,
    InfoSelectedCount = 0x1050024,
    InfoRowSelected = 0x1050035,
    InfoMakeVisible = 0x1050046,
};

constexpr char kBuildStamp[] = "Jul 26 1999 22:41:11";
constexpr int kAtomText = 250; // characters read of a "set cell" atom

// Zero stands for an empty text as well as for a failed GlobalAddAtom, so a caller can't tell the
// two apart. A global atom is counted system-wide and is not released here: the program that
// receives it has to delete it after reading the text.
LRESULT AtomOf(const CString& text) {
    return text.IsEmpty() ? 0 : GlobalAddAtom(text);
}

// Copies as much of `text` as fits in a caller's buffer of `size` characters, terminated.
void CopyOut(const CString& text, LPSTR buffer, int size) {
    // One character is held back for the terminator: with size 5, "Amount" is cut to "Amou" plus
    // the zero. The size must be at least 1, which the list-view cases check before they call.
    const int n = std::min(text.GetLength(), size - 1);
    std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(n));
    buffer[n] = '\0';
}

// Reads a decimal number and the ';' after it; false when either is missing.
bool ReadNumber(const char*& p, int& value) {
    // A sign or a leading blank is refused too, so a value read here can't be negative.
    if (*p < '0' || *p > '9') {
        return false;
    }
    long long v = 0;
    // Digits are taken until the value reaches the int limit. "3000000000;" is read whole and
    // lowered to 2147483647 below, while "30000000000;" stops one digit early, finds a digit where
    // ';' should be, and fails.
    while (*p >= '0' && *p <= '9' && v < 0x7FFFFFFF) {
        v = v * 10 + (*p++ - '0');
    }
    if (*p != ';') {
        return false;
    }
    // The pointer is left just after the ';', so the next call, or the text that follows, starts
    // there.
    ++p;
    value = static_cast<int>(std::min(v, 0x7FFFFFFFLL));
    return true;
}

} // namespace

// ---- "TableInfo"

LRESULT TableInteractor::OnGetTableInfo(WPARAM request, LPARAM argument) {
    // The words are read in two ways: unsigned for row or column numbers with an option, signed
    // for cell positions. A word of 0xFFFF is thus 65535 in low but -1 in col, which the range
    // tests reject.
    const int low = LOWORD(argument);
    const int high = HIWORD(argument);
    const int col = static_cast<short>(LOWORD(argument));
    const int row = static_cast<short>(HIWORD(argument));
    const bool dataCell = col >= 1 && col <= NumCols() && row >= 1 && row <= NumRows();
    // Looks up the row and column without a check of its own, so it may be called only after
    // dataCell, or an equal test, has held.
    const auto cell = [&] { return DataCell(col - 1, row - 1); };
    CClientDC dc(&m_window);
    switch (request) {
    case InfoColumns: return NumCols();
    case InfoRows: return NumRows();
    case InfoCellText: {
        // Row 0 is the column headings and column 0 the row headings, so both are accepted here.
        // The corner where they meet has no text and gives 0.
        if (col < 0 || row < 0 || col > NumCols() || row > NumRows() || (col == 0 && row == 0)) {
            return 0;
        }
        CString text;
        if (row == 0) {
            text = m_drawable.GetCol(col - 1)->Heading(1);
        } else if (col == 0) {
            text = m_drawable.GetRows()[row - 1]->m_label;
            // A row without a label answers with its number, so the caller gets a text for it in
            // either case.
            if (text.IsEmpty()) {
                text.Format("%d", row);
            }
        } else {
            HideEditor(); // a reader changes nothing: what is typed is not stored
            m_drawable.GetDrawInfo()->GetCellText(m_drawable.GetRows()[row - 1], m_drawable.GetCol(col - 1),
                                                  text);
        }
        return AtomOf(text);
    }
    case InfoSelectRow:
        if (low < 1 || low > NumRows()) {
            return 0;
        }
        // High word 0 deselects the row and other values select it; 2 also turns on the fourth
        // argument of SelectRow. The third argument is FALSE here, where a plain Space or arrow
        // key passes TRUE.
        if (high == 0) {
            return DeselectRow(&dc, m_drawable.GetRows()[low - 1], TRUE, RowSelOtherProcess);
        }
        return SelectRow(&dc, m_drawable.GetRows()[low - 1], FALSE, high == 2, RowSelOtherProcess);
    case InfoSetCell: return SetCellFromAtom(static_cast<ATOM>(argument));
    case InfoSelectColumn:
        // The column is checked before SetState is tried, so a wrong number leaves the table's
        // state as it was. A refused state change also ends the request with 0.
        if (low < 1 || low > NumCols() || !SetState(StateColSelect, FALSE)) {
            return 0;
        }
        SelectColumn(&dc, m_drawable.GetCol(low - 1), high != 0);
        // Values 1 and 2 both select; 2 also scrolls the column into view, which comes after the
        // selection.
        if (high == 2) {
            MakeColVisible(&dc, m_drawable.GetCol(low - 1));
        }
        return 1;
    case InfoShowColumn:
        if (low < 1 || low > NumCols()) {
            return 0;
        }
        // The option tells whether to show the column, the opposite sense of m_hidden: high word 0
        // hides it, anything else shows it.
        m_drawable.GetCol(low - 1)->m_hidden = high == 0 ? 1 : 0;
        // Hiding or showing a column alters the widths, so the measures are dropped and both
        // scroll bars marked for recalculation.
        ColHeadSizeChanged(TRUE);
        return 1;
    case InfoMoveColumn: return MoveColumnTo(low, high);
    case InfoCellRect: {
        if (col < 0 || row < 0 || col > NumCols() || row > NumRows() || (col == 0 && row == 0)) {
            return 0;
        }
        CellDef place;
        if (row == 0) {
            place.Set(m_drawable.GetCol(col - 1), 0);
        } else if (col == 0) {
            place.Set(m_drawable.GetRows()[row - 1], 0);
        } else {
            place = cell();
        }
        CRect rect;
        // Fails for a hidden column and while the table has not been measured; the request then
        // gives 0. With outer set to FALSE the widths of the grid lines are taken off the top and
        // left.
        if (!CalcCellRect(&dc, place, rect, nullptr, FALSE)) {
            return 0;
        }
        CString text;
        text.Format("%d:%d:%d:%d", rect.left, rect.top, rect.right, rect.bottom);
        return AtomOf(text);
    }
    case InfoEditCell: return dataCell ? StartCellEdit(cell()) : 0;
    case InfoHiddenCount: {
        int hidden = 0;
        for (int i = 0; i < NumCols(); ++i) {
            hidden += m_drawable.GetCol(i)->m_hidden ? 1 : 0;
        }
        return hidden;
    }
    case InfoHidden: return low >= 1 && low <= NumCols() ? m_drawable.GetCol(low - 1)->m_hidden : 0;
    case InfoHighlighted: return dataCell && GetCellTextStyle(cell(), nullptr) == TextHighlighted ? 1 : 0;
    case InfoEditable: return dataCell ? IsEditable(cell()) : 0;
    case InfoVersion: {
        CString version;
        Environment::SoftwareVersion(version);
        return AtomOf(version);
    }
    case InfoBuild: return AtomOf(kBuildStamp);
    case InfoSelectedCount: return m_selRows.GetSize();
    case InfoRowSelected:
        return low >= 1 && low <= NumRows() ? IsRowSelected(m_drawable.GetRows()[low - 1], nullptr) : 0;
    case InfoMakeVisible:
        // Both a column and a row are needed, so headings are refused. The two scrolls are
        // independent, and the answer is 1 even if the cell was in view already.
        if (!dataCell) {
            return 0;
        }
        MakeColVisible(&dc, m_drawable.GetCol(col - 1));
        MakeRowVisible(&dc, m_drawable.GetRows()[row - 1]);
        return 1;
    default: return 0;
    }
}

// "row;column;text": the value another program stores into a cell. It counts as a change of
// the table like any edit, so the host is told.
LRESULT TableInteractor::SetCellFromAtom(ATOM atom) {
    char buffer[kAtomText + 1] = {};
    // An atom that can't be read changes nothing and is not deleted.
    if (!GlobalGetAtomName(atom, buffer, sizeof buffer)) {
        return 0;
    }
    // Released as soon as the text has been copied, so that each later return, success or refusal,
    // leaves no reference behind. The sender must not use the atom again.
    GlobalDeleteAtom(atom);
    const char* p = buffer;
    int row = 0;
    int col = 0;
    // The tests run from left to right, since the column can be read only once p has passed the
    // row. "3;2;Oslo" gives row 3, column 2 and leaves p at "Oslo".
    if (!ReadNumber(p, row) || row < 1 || row > NumRows() || !ReadNumber(p, col) || col < 1 ||
        col > NumCols()) {
        return 0;
    }
    HideEditor();
    const CellDef cell = DataCell(col - 1, row - 1);
    if (!IsEditable(cell)) {
        return 0;
    }
    // What follows the second ';' is taken whole: it may contain more semicolons, and when nothing
    // follows the cell is set to an empty text.
    CString text(p);
    CString current;
    cell.m_col->Get(cell.m_row->m_data, current);
    // Storing the text the cell already has counts as success, but the host hears nothing of it
    // unless TS_COMMITUNCHANGED is set.
    if (current == text && !(m_styles & TS_COMMITUNCHANGED)) {
        return 1;
    }
    // The host is asked before the data is touched. A nonzero result from Set means that the value
    // was not taken, and the host is then not told of a change.
    if (!m_notify->OkToChangeCell(cell.m_row, cell.m_col, text) ||
        cell.m_col->Set(cell.m_row->m_data, text, 1, nullptr)) {
        return 0;
    }
    m_notify->CellChangedUpdate(cell.m_row, cell.m_col, (m_styles & TS_NOLOCKOUT) != 0, 0);
    // The new text may need more room than its column has, so the widths are checked before the
    // host hears that the table is modified.
    VerifyColSizes();
    m_notify->OnModified();
    return 1;
}

LRESULT TableInteractor::MoveColumnTo(int from, int to) {
    // The state serves as permission: if SetState refuses the column move, the column order stays
    // untouched.
    if (!SetState(StateColMove, FALSE)) {
        return 0;
    }
    if (from >= 1 && from <= NumCols() && to >= 1 && to <= NumCols()) {
        ColDefs& columns = m_drawable.GetDefTable()->GetColDefs();
        ColDef* column = columns.GetAt(from - 1);
        // The target is the position after removal. With A B C D, a move from 1 to 3 first leaves
        // B C D, then inserts A at index 2, giving B C A D.
        columns.RemoveAt(from - 1);
        columns.InsertAt(to - 1, column);
        // Row headings don't depend on the column order, so the area to repaint starts at their
        // right edge.
        CRect area(m_drawable.RowHeadWidth(), 0, m_drawable.m_boundingRect.right,
                   m_drawable.m_boundingRect.bottom);
        m_window.InvalidateRect(&area, TRUE);
    }
    // Reached with column numbers out of range as well; returning earlier would leave the table in
    // StateColMove.
    SetState(StateNone, TRUE);
    return 0;
}

// ---- List-view messages

LRESULT TableInteractor::ListView(int message, WPARAM wParam, LPARAM lParam) {
    // Rows count from 0 here, unlike in the "TableInfo" requests. Column 0 is the row headings, so
    // list column n is table column n - 1 and NumCols() itself is a valid number.
    switch (message) {
    case LVM_GETCOLUMN: {
        const int col = static_cast<int>(wParam);
        auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
        // A text wanted into no buffer is refused rather than written anywhere.
        if (col < 0 || col > NumCols() || !column ||
            ((column->mask & LVCF_TEXT) && (!column->pszText || column->cchTextMax <= 0))) {
            return 0;
        }
        const ColDef* def = col > 0 ? m_drawable.GetCol(col - 1) : nullptr;
        if (column->mask & LVCF_FMT) {
            static constexpr int kFormats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_RIGHT};
            // The alignment is clamped because it indexes the array of three formats. The
            // row-heading column has no ColDef and is reported as centred.
            column->fmt = def ? kFormats[std::clamp(def->m_alignment, 0, 2)] : LVCFMT_CENTER;
        }
        if (column->mask & LVCF_TEXT) {
            CopyOut(def ? def->Heading(1) : CString(), column->pszText, column->cchTextMax);
        }
        if (column->mask & LVCF_WIDTH) {
            column->cx = def ? def->m_size.cx : m_drawable.RowHeadWidth();
        }
        return 1;
    }
    case LVM_GETITEMTEXT: {
        const int row = static_cast<int>(wParam);
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        if (row < 0 || row >= NumRows() || !item || !item->pszText || item->cchTextMax <= 0) {
            return 0;
        }
        RowDef* def = m_drawable.GetRows()[row];
        CString text;
        if (item->iSubItem == 0) {
            text = def->m_label;
            if (text.IsEmpty()) {
                // The row arrives counted from 0, so 1 is added to give the same number that
                // InfoCellText answers for a row without a label.
                text.Format("%d", row + 1);
            }
        } else if (item->iSubItem >= 1 && item->iSubItem <= NumCols() &&
                   !m_drawable.GetDrawInfo()->GetCellText(def, m_drawable.GetCol(item->iSubItem - 1), text)) {
            // A cell that yields no text is answered as an empty string, so the caller's buffer is
            // still terminated.
            text.Empty();
        }
        CopyOut(text, item->pszText, item->cchTextMax);
        return text.GetLength();
    }
    case LVM_SETITEM: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (!item || item->iItem < 0 || item->iItem >= NumRows() || item->iSubItem < 0 ||
            item->iSubItem > NumCols() || !item->pszText) {
            return 0;
        }
        if (item->mask & LVIF_TEXT) {
            RowDef* row = m_drawable.GetRows()[item->iItem];
            if (item->iSubItem == 0) {
                row->m_label = item->pszText;
                RowHeadSizeChanged();
            } else {
                // A cell value goes through the editor as if it were typed, so CommitEdit decides
                // on it. The focus is set and the cell scrolled into view before ShowEditor, which
                // is not told which cell to edit.
                const CellDef cell(row, m_drawable.GetCol(item->iSubItem - 1), CellDef::Data, 0);
                HideEditor();
                SetPosFocus(cell);
                m_window.UpdateWindow();
                CClientDC dc(&m_window);
                MakeRowVisible(&dc, row);
                MakeColVisible(&dc, cell.m_col);
                ShowEditor(0, 0);
                m_editor.SetValue(item->pszText);
                m_editor.SetFocus(FALSE);
                CommitEdit(nullptr, FALSE);
            }
        }
        return (item->mask & LVIF_STATE) ? 0 : 1;
    }
    default: return 0;
    }
}

// ---- Print title

void TableInteractor::NcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
    const DefTable* def = m_drawable.GetDefTable();
    // Emptied before the tests, so that each early return leaves "no title band", which NcPaint
    // checks.
    m_titleArea.SetRectEmpty();
    if (!params || def->m_title.IsEmpty() || !m_window.GetSafeHwnd()) {
        return;
    }
    // On entry this is the proposed window rectangle, on return the client area. Lowering its top
    // is what sets the band aside.
    RECT& client = params->rgrc[0];
    CWindowDC dc(&m_window);
    CFont font;
    def->CreateFont(&dc, font, DefTable::FontHeadings);
    DCScope scope(&dc);
    scope.Select(&font);
    const int textHeight = dc.GetTextExtent(def->m_title).cy;
    // The band is a fifth taller than the text, plus 2 pixels: a text height of 20 gives 24 + 2 =
    // 26.
    const int band = textHeight * 6 / 5 + 2;
    // The rectangles come in the parent's client coordinates for a child window.
    CRect window;
    m_window.GetWindowRect(&window);
    if (CWnd* parent = m_window.GetParent(); parent && (m_window.GetStyle() & WS_CHILD)) {
        parent->ScreenToClient(&window);
    }
    // Kept because the next line overwrites client.top, while the band reaches from the old top to
    // the new one.
    const int top = client.top;
    // In a window lower than the band, the client area shrinks to nothing instead of turning
    // upside down.
    client.top = std::min(client.top + band, client.bottom);
    // Taking off the window's corner makes the rectangle relative to the window, the coordinates
    // that the CWindowDC in NcPaint draws in.
    m_titleArea = CRect(client.left - window.left, top - window.top, client.right - window.left,
                        client.top - window.top);
}

// Draws into the area stored by the last NcCalcSize, so a new title needs a fresh frame
// calculation before it is painted.
void TableInteractor::NcPaint() {
    const DefTable* def = m_drawable.GetDefTable();
    if (m_titleArea.IsRectEmpty() || def->m_title.IsEmpty()) {
        return;
    }
    CWindowDC dc(&m_window);
    const TableWindowLook& look = def->m_look;
    CFont font;
    def->CreateFont(&dc, font, DefTable::FontHeadings);
    DCScope scope(&dc);
    scope.Select(&font);
    const int textHeight = dc.GetTextExtent(def->m_title).cy;
    dc.SetBkColor(look.systemColors ? GetSysColor(COLOR_WINDOW) : look.titleBk);
    dc.SetTextColor(look.titleText);
    dc.SetBkMode(OPAQUE);
    scope.TextAlign(TA_CENTER | TA_TOP);
    // ETO_OPAQUE fills the whole band with the background colour, so no separate erase is needed.
    // The text starts a tenth of its height plus 1 below the top, 3 pixels for a height of 20.
    dc.ExtTextOut(m_titleArea.CenterPoint().x, m_titleArea.top + textHeight / 10 + 1,
                  ETO_OPAQUE | ETO_CLIPPED, &m_titleArea, def->m_title, nullptr);
    CBrush black(RGB(0, 0, 0));
    // Drawn last, as the opaque fill would cover a frame drawn earlier.
    dc.FrameRect(&m_titleArea, &black);
}

void TableInteractor::PrintTitleChanged(BOOL changed) {
    if (changed && m_window.GetSafeHwnd()) {
        // Position, size and order stay as they are; SWP_FRAMECHANGED makes Windows send
        // WM_NCCALCSIZE all the same, and that lets NcCalcSize add, resize or remove the band.
        m_window.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        NcPaint();
    }
}

void TableInteractor::SetPrintTitle(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The drawable formats and keeps the title and reports whether it differs; with an unchanged
    // title the window is left alone.
    const BOOL changed = m_drawable._SetPrintTitle(format, args);
    va_end(args);
    PrintTitleChanged(changed);
}

void TableInteractor::SetPrintTitle(UINT formatId, ...) {
    CString format;
    // The resource string serves as the format, and the arguments after the id must match its
    // placeholders.
    format.LoadString(formatId);
    va_list args;
    va_start(args, formatId);
    const BOOL changed = m_drawable._SetPrintTitle(format, args);
    va_end(args);
    PrintTitleChanged(changed);
}
