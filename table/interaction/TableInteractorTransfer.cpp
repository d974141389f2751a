// The table's clipboard and drag data: the formats it offers and renders, the "Row Contents" record
// that carries rows between tables, copy, cut and paste, tab-separated text pasted as rows, and drops.
//
// "Row Contents", through an archive:
//   computer name   archive string   the computer that copied
//   process id      32 bits          the process that copied
//   source table    32 bits          the identity of the copying table
//   row count       32 bits signed   rows that follow
//   class name      archive string   the run-time class of the first row's host object
//   rows            the host's own   written and read by the host's row hooks
#include "foundation/ClipboardFormats.h"
#include "platform/framework/fields/FieldDef.h"
#include "platform/framework/ui/Environment.h"
#include "platform/mfc/collections/CMapWordToPtr.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/objects/CFile.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/win32/kernel/Kernel.h"
#include "table/drawing/TableDrawable.h"
#include "table/export/TableExport.h"
#include "table/interaction/TableInteractor.h"
#include "table/windows/TableDataSource.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kArchiveBuffer = 4096;
constexpr int kScrollBand = 5; // pixels inside the client edge, besides the frame pen, where a drag scrolls
// Given to the archive exception as its file name, so that an error message can name the data
// concerned.
const char* const kRowContentsName = "Table Row Contents";

CLIPFORMAT Format(ClipboardFormats::Format format) {
    return static_cast<CLIPFORMAT>(ClipboardFormats::Id(format));
}

// Callers rely on this not returning: they neither test for failure nor clean up after it. The
// exception passes through the copy and paste methods to whoever called them.
[[noreturn]] void RefuseRows() {
    AfxThrowArchiveException(CArchiveException::badSchema, kRowContentsName);
}

// How a table is known in the record: 32 bits, as the record has room for.
DWORD Identity(const TableInteractor* table) {
    // On a 64-bit build this keeps the low half of the address. When the paste checks it, computer
    // and process have already matched.
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(table));
}

// The lines of a text, without carriage returns and without empty lines.
std::vector<std::string> Lines(const CString& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            // Skipping empty lines also absorbs blank rows and a trailing line break:
            // "a\r\n\r\nb\r\n" gives "a" and "b". A line of nothing but tabs is not empty and
            // stays.
            if (!line.empty()) {
                lines.push_back(line);
            }
            line.clear();
        } else if (*p != '\r') {
            line += *p;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Fields(const CString& line) {
    // Starting with one field makes the count one more than the number of tabs. "a\t\tb" gives
    // "a", "" and "b"; the empty field must stay, because a field's place decides its column.
    std::vector<std::string> fields(1);
    for (const char* p = line; *p; ++p) {
        if (*p == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += *p;
        }
    }
    return fields;
}

// The host objects and rows made from pasted text, deleted however the paste ends.
struct TemporaryRows {
    RowDefs rows{0};
    ~TemporaryRows() {
        for (int i = 0; i < rows.GetSize(); ++i) {
            // The data pointer has to be cast back to CObject, whose virtual destructor then
            // destroys the host's actual class.
            delete static_cast<CObject*>(rows[i]->m_data);
            delete rows[i];
        }
    }
};

// An edit box with no text selected leaves the copy to the table, which copies the cell whole.
bool EditorHasSelection(CWnd* editor, int type) {
    if (type != TableEntry::EntryEdit) {
        return true;
    }
    DWORD start = 0, end = 0;
    editor->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start != end;
}

} // namespace

// ---- Offering and rendering

void TableInteractor::RegisterDataFormats(COleDataSource* source, int withFile) {
    // The file is written now, while the selection exists, and offered as a file drop. If it
    // cannot be created, the other formats are still offered.
    if (withFile) {
        char dir[MAX_PATH] = {};
        ::GetTempPath(MAX_PATH, dir);
        const CString path = CString(dir) + "Table.txt";
        CFile file;
        if (file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) {
            TableExport(m_drawable, m_selRows, CopiedCells()).CopySelToTextFile(&file);
            file.Close();
            // A DROPFILES block naming the file, then the name's zero and the list's closing zero.
            const SIZE_T size = sizeof(DROPFILES) + path.GetLength() + 2;
            // The zero-filled block supplies both closing zeros, so only header and name are
            // copied in. For a path of 17 characters the size is 20 + 17 + 2 = 39 bytes.
            if (HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size)) {
                auto* bytes = static_cast<BYTE*>(::GlobalLock(block));
                // The first member is the offset of the name, directly behind the header; the last
                // FALSE says the name is in single-byte characters.
                const DROPFILES files{sizeof(DROPFILES), {0, 0}, FALSE, FALSE};
                std::memcpy(bytes, &files, sizeof files);
                std::memcpy(bytes + sizeof files, static_cast<LPCTSTR>(path), path.GetLength());
                ::GlobalUnlock(block);
                // The data source takes over the block, so it is not freed here.
                source->CacheGlobalData(CF_HDROP, block);
            }
        }
    }
    // These two formats carry no data. They let AcceptDrop and OnDrop recognise a row or column
    // drag that this table began.
    if (m_state == StateRowDrag) {
        source->DelayRenderData(Format(ClipboardFormats::TableRows));
    } else if (m_state == StateColMove) {
        source->DelayRenderData(Format(ClipboardFormats::TableColumns));
    }
    source->DelayRenderData(Format(ClipboardFormats::Wk1));
    source->DelayRenderData(Format(ClipboardFormats::RichTextFormat));
    source->DelayRenderData(CF_TEXT);
    if ((m_styles & (TS_ROWCONTENTS | TS_FOREIGNROWS)) && m_selRows.GetSize() > 0) {
        source->DelayRenderData(Format(ClipboardFormats::RowContents));
    }
    m_notify->RegisterDataFormats(source);
}

BOOL TableInteractor::RenderData(FORMATETC* format, CFile* file) {
    // The host comes first, so it can replace the table's rendering of a format as well as render
    // those it registered itself.
    if (m_notify->RenderData(format, file)) {
        return TRUE;
    }
    const CLIPFORMAT cf = format->cfFormat;
    TableExport exporter(m_drawable, m_selRows, CopiedCells());
    if (cf == CF_TEXT) {
        exporter.CopySelToTextFile(file);
        return TRUE;
    }
    if (cf == Format(ClipboardFormats::Wk1)) {
        exporter.CopySelToWk1File(file);
        return TRUE;
    }
    if (cf == Format(ClipboardFormats::RichTextFormat)) {
        exporter.CopySelToRtfFile(file);
        return TRUE;
    }
    if (cf == Format(ClipboardFormats::RowContents)) {
        return CopyRowDefsTocfRowContentsFile(m_selRows, file);
    }
    return FALSE; // "Table Rows" and "Table Columns" only mark a drag of this table's own
}

// ---- "Row Contents"

BOOL TableInteractor::CopyRowDefsTocfRowContentsFile(RowDefs& rows, CFile* file) {
    // The order of writing must match the order of reading in PastecfRowContentsFile, since the
    // record carries no field tags.
    CArchive ar(file, CArchive::store, kArchiveBuffer);
    CString computer;
    Environment::ComputerName(computer);
    ar << computer;
    ar << static_cast<DWORD>(::GetCurrentProcessId());
    ar << Identity(this);
    ar << static_cast<LONG>(rows.GetSize());
    for (int i = 0; i < rows.GetSize(); ++i) {
        // The class name is written with the first row, so a record of zero rows ends after the
        // count. The reader likewise expects the name only once it reaches a row.
        if (i == 0) {
            const auto* object = static_cast<const CObject*>(rows[i]->m_data);
            ar << CString(object ? object->GetRuntimeClass()->m_lpszClassName : "");
        }
        // Despite its name this call also has the host write the row into the archive. A refusal
        // abandons the whole record.
        if (!m_notify->CanCopyRow(rows[i], &ar)) {
            RefuseRows();
        }
    }
    // Closing flushes the archive's buffer, so that the file is complete before a caller rewinds
    // and reads it.
    ar.Close();
    return TRUE;
}

// Inserts or overwrites rows from a record. The state decides where they go: at the end, at the
// topmost selected row, or at the row being edited. In other states nothing is read.
void TableInteractor::PastecfRowContentsFile(CFile* file) {
    int position = 0;
    switch (m_state) {
    case StateNone: position = NumRows(); break;
    case StateRowSelect: {
        position = NumRows();
        for (int i = 0; i < m_selRows.GetSize(); ++i) {
            // The selection is in order of selection, not of the table, so the lowest index is
            // searched for. Selected rows 7, 3 and 5 give position 3; an empty selection leaves
            // the end.
            position = std::min(position, RowIndex(m_selRows[i]));
        }
        break;
    }
    case StateEditing: {
        // The row is fetched before the edit is committed and the editor hidden.
        RowDef* edited = m_editor.GetRowDef();
        CommitEdit(nullptr, FALSE);
        HideEditor();
        position = edited ? std::max(RowIndex(edited), 0) : NumRows();
        break;
    }
    default: return;
    }
    CArchive ar(file, CArchive::load, kArchiveBuffer);
    // With this style, rows from another table, process or computer are accepted. The three origin
    // fields are still read, because the archive must advance past them.
    const BOOL foreign = (m_styles & TS_FOREIGNROWS) != 0;
    CString computer, here;
    Environment::ComputerName(here);
    ar >> computer;
    if (!foreign && std::strcmp(computer, here) != 0) {
        RefuseRows();
    }
    DWORD process = 0, table = 0;
    ar >> process;
    if (!foreign && process != ::GetCurrentProcessId()) {
        RefuseRows();
    }
    ar >> table;
    if (!foreign && table != Identity(this)) {
        RefuseRows();
    }
    LONG count = 0;
    ar >> count;
    CString className;
    bool haveClass = false;
    for (LONG i = 0; i < count; ++i) {
        if (!haveClass) {
            ar >> className;
            haveClass = true;
            // The incoming class must match that of the table's first row. An empty table, or a
            // first row without an object, accepts any class. This is settled before the first row
            // is pasted, so a mismatch changes no rows.
            const auto* first =
                NumRows() > 0 ? static_cast<const CObject*>(m_drawable.GetRows()[0]->m_data) : nullptr;
            if (first && std::strcmp(first->GetRuntimeClass()->m_lpszClassName, className) != 0) {
                RefuseRows();
            }
        }
        RowDef* overwritten = nullptr;
        int selectedAt = -1;
        // A selected row at the target position is handed to the host to be overwritten; otherwise
        // it gets null. With rows 3 and 4 selected and three rows pasted, the first two meet rows
        // 3 and 4, and the third goes to position 5 with null, provided row 5 is not selected.
        if (position < NumRows() && IsRowSelected(m_drawable.GetRows()[position], &selectedAt)) {
            overwritten = m_drawable.GetRows()[position];
        }
        // The host reads its row from the archive in this call, so it must consume exactly what
        // CanCopyRow wrote, or the following rows are misread.
        if (!m_notify->CanPasteRow(overwritten, &ar, className, position)) {
            RefuseRows();
        }
        if (overwritten) {
            InvalidateRow(overwritten->m_data, TRUE);
            IsRowSelected(overwritten, &selectedAt);
            if (selectedAt >= 0) {
                RemoveSelected(selectedAt);
            }
        }
        ++position;
    }
    ar.Close();
}

// ---- Copy, cut and paste

BOOL TableInteractor::CanCopyToClipboard() const {
    if (m_selRows.GetSize() > 0 || CopiedCells().left >= 0 || m_editor.IsVisible()) {
        return TRUE;
    }
    for (int i = 0; i < NumCols(); ++i) {
        if (m_drawable.GetCol(i)->m_selected) {
            return TRUE;
        }
    }
    return FALSE;
}

// While a data cell is being edited and no range is selected, the focus cell stands in as a range
// of one cell. Otherwise this is the selected range, with a negative left if there is none.
CRect TableInteractor::CopiedCells() const {
    if (m_cellRange.left >= 0 || m_state != StateEditing || m_focus.m_position != CellDef::Data) {
        return m_cellRange;
    }
    const int column = m_focus.m_col->m_index, row = RowIndex(m_focus.m_row);
    return CRect(column, row, column, row);
}

BOOL TableInteractor::CanCutToClipboard() {
    if (!CanCopyToClipboard() || !m_window.IsWindowEnabled()) {
        return FALSE;
    }
    // The tests follow the kinds of selection: rows need the style that permits deleting them, no
    // range leaves the matter to a text editor, and a range must be a single cell.
    if (m_selRows.GetSize() > 0) {
        return (m_styles & TS_DELETEROWS) != 0;
    }
    if (m_cellRange.left < 0) {
        return m_editor.CurrentEditorType() == TableEntry::EntryEdit;
    }
    if (m_cellRange.left != m_cellRange.right || m_cellRange.top != m_cellRange.bottom) {
        return FALSE;
    }
    const CellDef cell = DataCell(m_cellRange.left, m_cellRange.top);
    if (!IsEditable(cell)) {
        return FALSE;
    }
    // No editor need be open on the cell, so the editor it would get is worked out here: just a
    // cell edited as text can be cut.
    CClientDC dc(&m_window);
    TableEntryShow show(&cell, 0, 0);
    MStringArray list;
    return PrepareShow(show, dc, list, cell) &&
           TableEntry::GetEntryType(cell.m_col->GetFieldDef(), show) == TableEntry::EntryEdit;
}

void TableInteractor::CopyToClipboard(int cut) {
    // A cut goes to a visible editor in any case. A copy goes there unless it is an edit box with
    // no text selected, and then the table copies the whole cell.
    if (m_editor.IsVisible() &&
        (cut || EditorHasSelection(m_editor.CurrentEditor(), m_editor.CurrentEditorType()))) {
        CWnd* editor = m_editor.CurrentEditor();
        switch (m_editor.CurrentEditorType()) {
        case TableEntry::EntryEdit:
        case TableEntry::EntryCombo: editor->SendMessage(cut ? WM_CUT : WM_COPY); break;
        case TableEntry::EntryCheck: {
            CString text;
            m_editor.GetValue(text);
            // The extra byte is for the closing zero that CF_TEXT requires. For a check box a cut
            // does the same as a copy: the value stays.
            HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.GetLength() + 1);
            if (block && ::OpenClipboard(m_window.GetSafeHwnd())) {
                std::memcpy(::GlobalLock(block), static_cast<LPCTSTR>(text), text.GetLength() + 1);
                ::GlobalUnlock(block);
                ::EmptyClipboard();
                if (::SetClipboardData(CF_TEXT, block)) {
                    // Once SetClipboardData succeeds the system owns the block. Clearing the
                    // pointer keeps it from being freed below; in the failure cases it is still
                    // ours and is freed.
                    block = nullptr;
                }
                ::CloseClipboard();
            }
            if (block) {
                ::GlobalFree(block);
            }
            break;
        }
        default: break; // a button has no value to copy
        }
        return;
    }
    (new TableDataSource(*this))->SetClipboard();
    COleDataSource::FlushClipboard(); // every format now, while the selection is still there
    if (!cut) {
        return;
    }
    if (m_selRows.GetSize() > 0) {
        DeleteSelRows(TRUE);
    } else if (m_cellRange.left >= 0) {
        // Empties just the top left cell, which is the entire range once CanCutToClipboard has
        // agreed to the cut.
        SetValue(DataCell(m_cellRange.left, m_cellRange.top), "", nullptr, FALSE, TRUE);
    }
}

BOOL TableInteractor::CanPasteFromClipboard() {
    if (!m_window.IsWindowEnabled() || (m_styles & TS_NOPASTE)) {
        return FALSE;
    }
    // Copied rows need one of three styles and a state that gives a clear target: no selection,
    // editing, or selected rows without gaps. If these fail, the text format is tried below.
    if (::IsClipboardFormatAvailable(Format(ClipboardFormats::RowContents)) &&
        (m_styles & (TS_ROWCONTENTS | TS_FOREIGNROWS | TS_INSERTROWS))) {
        Range range;
        if (m_state == StateNone || m_state == StateEditing ||
            (m_state == StateRowSelect && (m_selRows.GetSize() == 0 || HasContiguousRowSelection(range)))) {
            return TRUE;
        }
    }
    if (!::IsClipboardFormatAvailable(CF_TEXT)) {
        return FALSE;
    }
    COleDataObject data;
    data.AttachClipboard();
    std::unique_ptr<CFile> file(data.GetFileData(CF_TEXT));
    CString text;
    // Text with tabs would become rows, so it needs the insert style. Other text can only go into
    // an open editor on an editable cell.
    if (file && GetTabDelimitedStringFromFile(file.get(), text)) {
        return (m_styles & TS_INSERTROWS) != 0;
    }
    return m_editor.IsVisible() && IsEditable(m_editor.GetCell());
}

void TableInteractor::PasteFromClipboard() {
    COleDataObject data;
    data.AttachClipboard();
    // The record is preferred to text, because copied rows usually arrive in both forms and the
    // record holds the host's own data.
    if (data.IsDataAvailable(Format(ClipboardFormats::RowContents))) {
        if (std::unique_ptr<CFile> file(data.GetFileData(Format(ClipboardFormats::RowContents))); file) {
            PastecfRowContentsFile(file.get());
        }
        return;
    }
    std::unique_ptr<CFile> file(data.GetFileData(CF_TEXT));
    if (!file) {
        return;
    }
    CString text;
    if (GetTabDelimitedStringFromFile(file.get(), text)) {
        PasteTabDelimitedString(text);
    } else if (m_editor.IsVisible()) {
        m_editor.CurrentEditor()->SendMessage(WM_PASTE);
    }
}

// On an empty selection the range is not touched; otherwise it receives the lowest and highest
// index, even when the result is FALSE.
BOOL TableInteractor::HasContiguousRowSelection(Range& range) const {
    const int count = m_selRows.GetSize();
    if (count == 0) {
        return FALSE;
    }
    range.first = NumRows();
    range.last = -1;
    for (int i = 0; i < count; ++i) {
        const int index = RowIndex(m_selRows[i]);
        range.first = std::min(range.first, index);
        range.last = std::max(range.last, index);
    }
    // Since no row is listed twice, the span equals the count exactly when there are no gaps. Rows
    // 3, 5, 4 give 5 - 3 + 1 = 3 and pass; rows 3 and 5 give 3 against a count of 2 and fail.
    return range.last - range.first + 1 == count;
}

// ---- Tab-separated text as rows

BOOL TableInteractor::PasteTabDelimitedFile(CFile* file) {
    CString text;
    if (!GetTabDelimitedStringFromFile(file, text)) {
        return FALSE;
    }
    PasteTabDelimitedString(text);
    return TRUE;
}

// Succeeds for zero-terminated text with at least one tab before the zero. On failure the text is
// left empty.
BOOL TableInteractor::GetTabDelimitedStringFromFile(CFile* file, CString& text) {
    text.Empty();
    file->SeekToBegin();
    std::string bytes(file->GetLength(), '\0');
    // Shortened to what was really read, so that the filler zeros of a short read are not taken
    // for the terminator.
    bytes.resize(file->Read(bytes.data(), static_cast<UINT>(bytes.size())));
    const size_t end = bytes.find('\0');
    // A missing tab is found at npos, which is never below end, so the one comparison covers both
    // no tab and a tab behind the terminator. For "a\tb" plus zero, the tab is at 1 and end is 3.
    if (end == std::string::npos || bytes.find('\t') >= end) {
        return FALSE;
    }
    text = bytes.substr(0, end).c_str();
    return TRUE;
}

void TableInteractor::PasteTabDelimitedString(const CString& text) {
    const std::vector<std::string> lines = Lines(text);
    // The first line holds the column names, so at least one more is needed to make a row.
    if (lines.size() < 2) {
        return;
    }
    CMapWordToPtr fields;
    ExtractFieldDefsFromRowString(fields, lines[0].c_str());
    if (fields.IsEmpty()) {
        return;
    }
    TemporaryRows made;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (RowDef* row = CreateRowDefFromRowString(fields, lines[i].c_str())) {
            made.rows.Add(row);
        }
    }
    // Through the record, so that pasted text meets the host's row hooks as copied rows do.
    CMemFile record(1024);
    // The record bears this table's own identity, so the origin checks pass even without the style
    // for foreign rows. The temporary rows are needed until it is written and are deleted on
    // return.
    CopyRowDefsTocfRowContentsFile(made.rows, &record);
    // Writing left the position at the end of the record, and reading has to begin at its start.
    record.SeekToBegin();
    PastecfRowContentsFile(&record);
}

// Maps a field's place in the heading line to the field of the column with exactly that name. For
// "Name\tAge\tX" and columns Age and Name, 0 maps to Name and 1 to Age, while 2 gets no entry and
// its values are ignored.
void TableInteractor::ExtractFieldDefsFromRowString(CMapWordToPtr& map, const CString& line) {
    const std::vector<std::string> names = Fields(line);
    const ColDefs& columns = m_drawable.GetDefTable()->GetColDefs();
    // The map's keys are 16 bits wide; going further would wrap round and overwrite the first
    // entries.
    for (size_t at = 0; at < names.size() && at <= 0xFFFF; ++at) {
        for (int c = 0; c < columns.GetSize(); ++c) {
            CString name;
            columns.GetAt(c)->GetName(name, 1);
            if (names[at] == static_cast<LPCTSTR>(name)) {
                map.SetAt(static_cast<WORD>(at), const_cast<FieldDef*>(columns.GetAt(c)->GetFieldDef()));
                break;
            }
        }
    }
}

RowDef* TableInteractor::CreateRowDefFromRowString(const CMapWordToPtr& map, const CString& line) {
    CObject* object = m_notify->CreateNewRowDataObject();
    if (!object) {
        return nullptr;
    }
    const std::vector<std::string> values = Fields(line);
    for (size_t at = 0; at < values.size() && at <= 0xFFFF; ++at) {
        void* field = nullptr;
        // An empty value is not set, so the new object keeps what the host gave it. Values beyond
        // the headings, or under an unknown one, are passed over.
        if (!values[at].empty() && map.Lookup(static_cast<WORD>(at), field) && field) {
            static_cast<FieldDef*>(field)->Set(object, values[at].c_str(), 1, nullptr);
        }
    }
    // The row carries the new object along, and TemporaryRows deletes both.
    return new RowDef(object, 1, 0);
}

// ---- Drops

int TableInteractor::IsInScrollingArea(CPoint point) {
    CRect client;
    m_window.GetClientRect(&client);
    CRect inner = client;
    // With a pen 1 wide the band is 6, so in a client area 200 wide the inner part runs from 6 to
    // 194 and a point at x = 3 lies in the left band.
    const int band = kScrollBand + m_drawable.GetDefTable()->PenAt(0).lopnWidth.x;
    inner.DeflateRect(band, band);
    if (!client.PtInRect(point) || inner.PtInRect(point)) {
        return 0;
    }
    int code = 0;
    if (point.x < inner.left && HScrollPos() > 0) {
        code = 1;
    } else if (point.x >= inner.right && HScrollPos() < ScrollMax(SB_HORZ, nullptr)) {
        code = 4;
    }
    // In a corner the vertical direction replaces the horizontal one, so codes are not combined.
    if (point.y < inner.top && FirstVisibleRow() > 0) {
        code = 2;
    } else if (point.y >= inner.bottom && FirstVisibleRow() < ScrollMax(SB_VERT, nullptr)) {
        code = 8;
    }
    return code;
}

DROPEFFECT TableInteractor::AcceptDrop(CWnd* window, COleDataObject* data, CPoint point) {
    DROPEFFECT effect = DROPEFFECT_NONE;
    // The state is tested along with the format, so a marker from a drag that another table began
    // is not taken for this table's own. The host's effects are then added.
    if ((m_state == StateRowDrag && data->IsDataAvailable(Format(ClipboardFormats::TableRows))) ||
        (m_state == StateColMove && data->IsDataAvailable(Format(ClipboardFormats::TableColumns)))) {
        effect = DROPEFFECT_COPY;
    }
    return effect | m_notify->WillAccept(window, data, point);
}

BOOL TableInteractor::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) {
    if (m_state == StateRowDrag && data->IsDataAvailable(Format(ClipboardFormats::TableRows))) {
        return DropRows(point);
    }
    if (m_state == StateColMove && data->IsDataAvailable(Format(ClipboardFormats::TableColumns))) {
        DropColumn(point);
    }
    return m_notify->OnDrop(data, effect, point);
}

BOOL TableInteractor::DropRows(CPoint point) {
    CellDef cell;
    PointToCell(point, cell);
    if (cell.m_position == CellDef::NoArea || cell.m_position == CellDef::NotMeasured) {
        return FALSE;
    }
    const RowDefs& rows = m_drawable.GetRows();
    RowDef* after = nullptr; // null: the top
    // Below the last row the rows go to the end, on the column headings to the top.
    if (!cell.m_row) {
        const bool onHeading = cell.m_position == CellDef::ColHeading || cell.m_position == CellDef::Corner;
        after = onHeading || rows.GetSize() == 0 ? nullptr : rows[rows.GetSize() - 1];
    } else {
        // The target counts among the rows that stay, as seen from where the drag began.
        const int start = m_pressedCell.m_row ? RowIndex(m_pressedCell.m_row) : RowIndex(cell.m_row);
        int above = 0;
        for (int i = 0; i < m_selRows.GetSize(); ++i) {
            above += RowIndex(m_selRows[i]) < start ? 1 : 0;
        }
        // Steps counts the staying rows to pass, so the pressed row takes the target's index. With
        // rows 0 to 5, rows 1 and 2 selected and 2 pressed, dropping on 4 gives above = 1 and
        // steps = 3; the staying rows 0, 3, 4 lead to row 4, and the result is 0, 3, 4, 1, 2, 5.
        int steps = RowIndex(cell.m_row) - above;
        for (int i = 0; i < rows.GetSize() && steps > 0; ++i) {
            if (!IsRowSelected(rows[i], nullptr)) {
                after = rows[i];
                --steps;
            }
        }
    }
    // A copy, so that the loop does not depend on the selection staying unchanged while rows move.
    std::vector<RowDef*> moving;
    for (int i = 0; i < m_selRows.GetSize(); ++i) {
        moving.push_back(m_selRows[i]);
    }
    for (RowDef* row : moving) {
        if (!MoveRow(row, after)) {
            return FALSE;
        }
        // Each row goes behind the one just moved, which keeps them in the order of selection. If
        // a move fails, the earlier ones stand.
        after = row;
    }
    return TRUE;
}

void TableInteractor::DropColumn(CPoint point) {
    CellDef cell;
    PointToCell(point, cell);
    ColDef* moved = m_pressedCell.m_col;
    if (!cell.m_col || !moved || cell.m_col == moved) {
        return;
    }
    ColDefs& columns = m_drawable.GetDefTable()->GetColDefs();
    int from = -1, to = -1;
    for (int i = 0; i < columns.GetSize(); ++i) {
        from = columns.GetAt(i) == moved ? i : from;
        to = columns.GetAt(i) == cell.m_col ? i : to;
    }
    if (from < 0 || to < 0) {
        return;
    }
    columns.RemoveAt(from);
    // The target index was taken before the removal, so the column takes the target's old place.
    // In A B C D, moving A onto C gives B C A D, and moving D onto B gives A D B C.
    columns.InsertAt(to, moved);
    m_notify->OnColMoved(moved);
    CRect headings;
    m_window.GetClientRect(&headings);
    m_window.InvalidateRect(&headings);
}
