/*
 * Turns the table's questions and events into WM_NOTIFY records for the control's parent. A hook
 * takes a zeroed record from Record, fills words whose meaning depends on the code, and passes it
 * to Send; the parent answers by overwriting words of that same record, and the hooks ignore what
 * SendMessage returns. When nobody answers, or there is no window, the result is therefore
 * whatever the reply word held beforehand. Hooks that must be heard while the parent's
 * notifications are locked out pass noLockout as true.
 */
#include "table/TableNotifiable.h"

#include "platform/mfc/CObArray.h"
#include "table/CellDef.h"

namespace {

// Takes pointers to const as well; the integer does not carry the constness on to the host.
template <class T> LPARAM Word(T* pointer) {
    return reinterpret_cast<LPARAM>(pointer);
}

} // namespace

TableNotifiable::TableNotifiable(CWnd* window) : m_pControl(window) {}

TableNotifyInfo TableNotifiable::Record(UINT code) const {
    // The zeroing matters: hooks that preset no reply word count on reading 0 when the host leaves
    // it alone.
    TableNotifyInfo info{};
    info.hdr.hwndFrom = m_pControl ? m_pControl->GetSafeHwnd() : nullptr;
    info.hdr.idFrom = m_pControl ? static_cast<UINT_PTR>(m_pControl->GetDlgCtrlID()) : 0;
    info.hdr.code = code;
    return info;
}

// SendMessage returns only after the parent has handled the record, so records and strings on a
// hook's stack stay valid throughout. The host must not keep their addresses.
LRESULT TableNotifiable::Send(TableNotifyInfo& info, bool noLockout) const {
    if (!m_pControl || !m_pControl->GetSafeHwnd()) {
        return 0;
    }
    if (noLockout) {
        return SendNotifyNoLockout(info.hdr);
    }
    CWnd* parent = m_pControl->GetParent();
    return parent ? parent->SendMessage(WM_NOTIFY, info.hdr.idFrom, Word(&info.hdr)) : 0;
}

// Takes the header by reference because the host reaches the words through its address; a copy
// would cut them off.
LRESULT TableNotifiable::SendNotifyNoLockout(NMHDR& hdr) const {
    CWnd* parent = m_pControl ? m_pControl->GetParent() : nullptr;
    if (!parent) {
        return 0;
    }
    const HWND lockout = zvr::mfc::NotifyLockoutWindow();
    // Only a lockout of this very parent is in the way; one set for another window is left
    // standing.
    if (lockout != parent->GetSafeHwnd()) {
        return parent->SendMessage(WM_NOTIFY, hdr.idFrom, Word(&hdr));
    }
    // Validation asked during the parent's UpdateData must still reach it.
    zvr::mfc::SetNotifyLockoutWindow(nullptr);
    const LRESULT result = parent->SendMessage(WM_NOTIFY, hdr.idFrom, Word(&hdr));
    // Put back at once, so that the rest of the parent's data exchange runs under the lockout it
    // set.
    zvr::mfc::SetNotifyLockoutWindow(lockout);
    return result;
}

// ---- Virtual hooks

BOOL TableNotifiable::OkToDeleteRow(RowDef* row, int) {
    TableNotifyInfo info = Record(TN_OKTODELETEROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    Send(info, false);
    return info.words[TableNotifyInfo::W10] != 0;
}

// Returns nothing, so the host cannot refuse here; it can only act on the row and the index it is
// shown.
void TableNotifiable::OkToInsertRow(int index, RowDef* row) {
    TableNotifyInfo info = Record(TN_OKTOINSERTROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W10] = index;
    Send(info, false);
}

// The reply has a word of its own, W1C, and starts as a refusal. Text the host puts in the string
// is dropped on return.
BOOL TableNotifiable::CanCopyRow(RowDef* row, CArchive* ar) {
    CString text;
    TableNotifyInfo info = Record(TN_CANCOPYROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W10] = Word(ar);
    info.words[TableNotifyInfo::W14] = Word(&text);
    info.words[TableNotifyInfo::W18] = -1;
    Send(info, false);
    return info.words[TableNotifyInfo::W1C] != 0;
}

BOOL TableNotifiable::CanPasteRow(RowDef* row, CArchive* ar, const char* className, int index) {
    CString name(className ? className : "");
    TableNotifyInfo info = Record(TN_CANPASTEROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W10] = Word(ar);
    info.words[TableNotifyInfo::W14] = Word(&name);
    info.words[TableNotifyInfo::W18] = index;
    Send(info, false);
    return info.words[TableNotifyInfo::W1C] != 0;
}

// The host works on a copy and may rewrite it. The copy goes back to the caller even when the
// change is refused, so text can differ after a FALSE. The preset 1 accepts the change if the host
// is silent.
BOOL TableNotifiable::OkToChangeCell(RowDef* row, ColDef* column, CString& text) {
    CString copy = text;
    TableNotifyInfo info = Record(TN_OKTOCHANGECELL);
    info.words[TableNotifyInfo::W0C] = Word(column);
    info.words[TableNotifyInfo::W10] = Word(row);
    info.words[TableNotifyInfo::W14] = Word(&copy);
    info.words[TableNotifyInfo::W20] = 1;
    Send(info, true);
    text = copy;
    return info.words[TableNotifyInfo::W20] != 0;
}

// The caller picks the route: a nonzero noLockout gets the record through during the parent's data
// exchange. The string only gives the host a valid pointer in W14; what it writes there is lost.
void TableNotifiable::CellChangedUpdate(RowDef* row, ColDef* column, int noLockout, int) {
    CString empty;
    TableNotifyInfo info = Record(TN_CELLCHANGEDUPDATE);
    info.words[TableNotifyInfo::W0C] = Word(column);
    info.words[TableNotifyInfo::W10] = Word(row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    Send(info, noLockout != 0);
}

BOOL TableNotifiable::OkToEditCell(RowDef* row, ColDef* column) const {
    CString empty;
    TableNotifyInfo info = Record(TN_OKTOEDITCELL);
    info.words[TableNotifyInfo::W0C] = Word(column);
    info.words[TableNotifyInfo::W10] = Word(row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    info.words[TableNotifyInfo::W20] = 1;
    Send(info, true);
    return info.words[TableNotifyInfo::W20] != 0;
}

// Preset to 1: a cell counts as filled unless the host clears the word.
BOOL TableNotifiable::CellHasData(const CellDef& cell) const {
    CString empty;
    TableNotifyInfo info = Record(TN_CELLHASDATA);
    info.words[TableNotifyInfo::W0C] = Word(cell.m_col);
    info.words[TableNotifyInfo::W10] = Word(cell.m_row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    info.words[TableNotifyInfo::W20] = 1;
    Send(info, true);
    return info.words[TableNotifyInfo::W20] != 0;
}

// The host is not told of this event.
void TableNotifiable::EditorClosed() const {}

// No preset here, unlike CellHasData: a cell is highlighted only when the host says so.
BOOL TableNotifiable::IsDataHighlighted(const CellDef& cell) const {
    CString empty;
    TableNotifyInfo info = Record(TN_ISDATAHIGHLIGHTED);
    info.words[TableNotifyInfo::W0C] = Word(cell.m_col);
    info.words[TableNotifyInfo::W10] = Word(cell.m_row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    Send(info, true);
    return info.words[TableNotifyInfo::W20] != 0;
}

// The host fills the caller's own list in place, so there is no reply word to read.
void TableNotifiable::LoadEnumList(const ColDef* column, const RowDef* row, CStringArray& list) {
    TableNotifyInfo info = Record(TN_LOADENUMLIST);
    info.words[TableNotifyInfo::W0C] = Word(column);
    info.words[TableNotifyInfo::W10] = Word(row);
    info.words[TableNotifyInfo::W14] = Word(&list);
    Send(info, true);
}

// ---- Plain hooks

void TableNotifiable::BeginDrag(int code) {
    // Any code other than the right drag is reported as a left drag.
    TableNotifyInfo info = Record(code == TN_BEGINRIGHTDRAG ? TN_BEGINRIGHTDRAG : TN_BEGINLEFTDRAG);
    Send(info, false);
}

// The index travels in W14, not W10 as for an insertion, because W10 carries the reply, which
// starts as a refusal.
BOOL TableNotifiable::OkToMoveRow(RowDef* row, int index) {
    TableNotifyInfo info = Record(TN_OKTOMOVEROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W14] = index;
    Send(info, false);
    return info.words[TableNotifyInfo::W10] != 0;
}

BOOL TableNotifiable::OkToDeleteCol(ColDef* column) {
    TableNotifyInfo info = Record(TN_OKTODELETECOL);
    info.words[TableNotifyInfo::W0C] = Word(column);
    Send(info, false);
    return info.words[TableNotifyInfo::W18] != 0;
}

// An untouched word means consent for selecting and deselecting alike: with select 1 a host
// refuses by writing 0, with select 0 by writing anything else.
BOOL TableNotifiable::OkToSelectRow(RowDef* row, int select) {
    TableNotifyInfo info = Record(TN_OKTOSELECTROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W10] = select;
    Send(info, true);
    // The host refuses by changing the word.
    return info.words[TableNotifyInfo::W10] == select;
}

void TableNotifiable::OnRowSelectChange(RowDef* row, int selected, eRowSelectReasons reason) {
    TableNotifyInfo info = Record(TN_ONROWSELECTCHANGE);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W10] = selected;
    info.words[TableNotifyInfo::W18] = reason;
    Send(info, true);
}

void TableNotifiable::OkToAppendRow(RowDef* row) {
    TableNotifyInfo info = Record(TN_OKTOAPPENDROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    Send(info, false);
}

BOOL TableNotifiable::ColHeadClicked(ColDef* column, int flags) {
    TableNotifyInfo info = Record(TN_COLHEADCLICKED);
    info.words[TableNotifyInfo::W0C] = Word(column);
    // The added bit keeps the outgoing value from ever equalling the reply 1: flags of 1 go out as
    // 0x4000001. Without it, such a click would look handled though no host had answered.
    info.words[TableNotifyInfo::W18] = flags | 0x4000000;
    Send(info, false);
    return info.words[TableNotifyInfo::W18] == 1;
}

void TableNotifiable::DoubleClick(CellDef& cell) {
    CString empty;
    TableNotifyInfo info = Record(TN_DOUBLECLICK);
    info.words[TableNotifyInfo::W0C] = Word(cell.m_col);
    info.words[TableNotifyInfo::W10] = Word(cell.m_row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    Send(info, false);
}

void TableNotifiable::OnTableStateChanged(int) {
    TableNotifyInfo info = Record(TN_ONTABLESTATECHANGED);
    Send(info, true);
}

// Takes the plain route, which leaves a lockout in place, so changes made during the parent's own
// data exchange are not forced on it.
void TableNotifiable::OnModified() {
    TableNotifyInfo info = Record(TN_ONMODIFIED);
    Send(info, false);
}

void TableNotifiable::OnColMoved(ColDef*) {
    TableNotifyInfo info = Record(TN_ONCOLMOVED);
    Send(info, false);
}

void TableNotifiable::OnRowMoved(RowDef*) {
    TableNotifyInfo info = Record(TN_ONROWMOVED);
    Send(info, false);
}

// Goes past the lockout, so a size change during the parent's data exchange is still reported.
void TableNotifiable::OnTableSized() {
    TableNotifyInfo info = Record(TN_ONTABLESIZED);
    Send(info, true);
}

void TableNotifiable::OnChangeProperties() {
    TableNotifyInfo info = Record(TN_ONCHANGEPROPERTIES);
    Send(info, false);
}

int TableNotifiable::ExecutePopupMenu(CPoint point, CMenu& menu) {
    TableNotifyInfo info = Record(TN_EXECUTEPOPUPMENU);
    info.words[TableNotifyInfo::W0C] = Word(&menu);
    // Stays -1 when the host does not run the menu itself, which keeps that case apart from a
    // reply of 0.
    info.words[TableNotifyInfo::W10] = -1;
    info.words[TableNotifyInfo::W14] = point.x;
    info.words[TableNotifyInfo::W18] = point.y;
    Send(info, false);
    return static_cast<int>(info.words[TableNotifyInfo::W10]);
}

void TableNotifiable::OnColSelectChange(ColDef* column) {
    TableNotifyInfo info = Record(TN_ONCOLSELECTCHANGE);
    info.words[TableNotifyInfo::W0C] = Word(column);
    Send(info, true);
}

// A cell is faulted only if the host sets W20; silence means no fault.
BOOL TableNotifiable::IsDataFaulted(RowDef* row, ColDef* column) const {
    CString empty;
    TableNotifyInfo info = Record(TN_ISDATAFAULTED);
    info.words[TableNotifyInfo::W0C] = Word(column);
    info.words[TableNotifyInfo::W10] = Word(row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    Send(info, true);
    return info.words[TableNotifyInfo::W20] != 0;
}

BOOL TableNotifiable::OnAutoRowChanged(const RowDef* row) {
    TableNotifyInfo info = Record(TN_ONAUTOROWCHANGED);
    info.words[TableNotifyInfo::W0C] = Word(row);
    // Silence accepts the changed row; the host has to write 0 to object.
    info.words[TableNotifyInfo::W10] = 1;
    Send(info, false);
    return info.words[TableNotifyInfo::W10] != 0;
}

BOOL TableNotifiable::RenderData(FORMATETC* format, CFile* file) {
    TableNotifyInfo info = Record(TN_RENDERDATA);
    info.words[TableNotifyInfo::W24] = Word(format);
    info.words[TableNotifyInfo::W28] = Word(file);
    Send(info, false);
    return info.words[TableNotifyInfo::W2C] != 0;
}

// The answer comes back in W14, 0 if the host is silent. OnDrop uses the same word to send the
// effect, and has its reply in W2C.
DWORD TableNotifiable::WillAccept(CWnd* window, COleDataObject* data, CPoint point) {
    TableNotifyInfo info = Record(TN_WILLACCEPT);
    info.words[TableNotifyInfo::W10] = Word(data);
    info.words[TableNotifyInfo::W18] = Word(window);
    info.words[TableNotifyInfo::W1C] = point.x;
    info.words[TableNotifyInfo::W20] = point.y;
    Send(info, false);
    return static_cast<DWORD>(info.words[TableNotifyInfo::W14]);
}

void TableNotifiable::RegisterDataFormats(COleDataSource* source) {
    TableNotifyInfo info = Record(TN_REGISTERDATAFORMATS);
    info.words[TableNotifyInfo::W0C] = Word(source);
    Send(info, false);
}

BOOL TableNotifiable::OnDrop(COleDataObject* data, DWORD effect, CPoint point) {
    TableNotifyInfo info = Record(TN_ONDROP);
    info.words[TableNotifyInfo::W10] = Word(data);
    info.words[TableNotifyInfo::W14] = static_cast<LPARAM>(effect);
    info.words[TableNotifyInfo::W1C] = point.x;
    info.words[TableNotifyInfo::W20] = point.y;
    Send(info, false);
    return info.words[TableNotifyInfo::W2C] != 0;
}

// Both ranges are left as the caller passed them, so they must not be read after the FALSE.
BOOL TableNotifiable::GetScrollRanges(Range&, Range&) const {
    return FALSE; // a control host never scrolls the table itself
}

// Null when the host supplies no object. The host must store a CObject pointer, since the cast
// back from the word makes no adjustment for a derived type.
CObject* TableNotifiable::CreateNewRowDataObject() {
    TableNotifyInfo info = Record(TN_CREATENEWROWDATAOBJECT);
    Send(info, false);
    return reinterpret_cast<CObject*>(info.words[TableNotifyInfo::W0C]);
}
