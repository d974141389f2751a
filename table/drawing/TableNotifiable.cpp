/*
 * Carries a table's questions and events to its host by one of two routes, fixed at construction.
 * A window that implements TableHost is called directly through m_pView; any other window is kept
 * in m_pControl, and its parent is sent WM_NOTIFY. On the second route a hook starts a record with
 * Record, puts its arguments into the words, passes it to Send and, if it asked something, reads
 * the answer from a word rather than from the message result. Whatever the answer word holds
 * before sending is thus the answer when nobody replies, so those starting values are part of each
 * hook's behaviour.
 */
#include "table/drawing/TableNotifiable.h"

#include "platform/datamodel/definitions/tables/ColDef.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/mfc/collections/CObArray.h"
#include "table/drawing/CellDef.h"
#include "table/drawing/RowDef.h"
#include "table/drawing/TableHost.h"

namespace {

// Gives a pointer the integer form the record's words hold. SendMessage returns only after the
// parent has handled the message, so the address of a local record or string stays good for the
// whole call, but a parent must not keep it.
template <class T> LPARAM Word(T* pointer) {
    return reinterpret_cast<LPARAM>(pointer);
}

// What a view's cell hooks receive: the column's field and the row's host object.
const FieldDef* FieldOf(const ColDef* column) {
    // A null column yields a null field, and a null row a null host object, so a view's hooks can
    // receive null for either.
    return column ? column->GetFieldDef() : nullptr;
}

void* DataOf(const RowDef* row) {
    return row ? row->m_data : nullptr;
}

} // namespace

// The cast looks at the window's run-time class, so a window qualifies only by deriving from both
// CWnd and TableHost. A null window fails the cast too and leaves both routes without a target;
// Send then returns 0.
TableNotifiable::TableNotifiable(CWnd* window) : m_pView(dynamic_cast<TableHost*>(window)) {
    if (!m_pView) {
        m_pControl = window;
    }
}

TableNotifyInfo TableNotifiable::Record(UINT code) const {
    // The braces zero every word, so a question whose answer word is not set beforehand comes back
    // as zero, meaning no, unless the parent writes to it.
    TableNotifyInfo info{};
    info.hdr.hwndFrom = m_pControl ? m_pControl->GetSafeHwnd() : nullptr;
    info.hdr.idFrom = m_pControl ? static_cast<UINT_PTR>(m_pControl->GetDlgCtrlID()) : 0;
    info.hdr.code = code;
    return info;
}

// With no control, no window handle or no parent, this returns 0 and leaves the record untouched,
// so the hook reads back its own starting value. noLockout is for messages that must arrive even
// while the parent is in UpdateData.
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

LRESULT TableNotifiable::SendNotifyNoLockout(NMHDR& hdr) const {
    CWnd* parent = m_pControl ? m_pControl->GetParent() : nullptr;
    if (!parent) {
        return 0;
    }
    // During UpdateData MFC records the dialog as the lockout window, and that dialog ignores
    // control notifications. If the lockout names another window or none, nothing needs lifting
    // and the message goes straight out.
    const HWND lockout = zvr::mfc::NotifyLockoutWindow();
    if (lockout != parent->GetSafeHwnd()) {
        return parent->SendMessage(WM_NOTIFY, hdr.idFrom, Word(&hdr));
    }
    // Validation asked during the parent's UpdateData must still reach it.
    zvr::mfc::SetNotifyLockoutWindow(nullptr);
    const LRESULT result = parent->SendMessage(WM_NOTIFY, hdr.idFrom, Word(&hdr));
    // Put back before returning, so that the rest of the parent's UpdateData goes on ignoring
    // ordinary notifications.
    zvr::mfc::SetNotifyLockoutWindow(lockout);
    return result;
}

// ---- Virtual hooks

BOOL TableNotifiable::OkToDeleteRow(RowDef* row, int n) {
    if (m_pView) {
        return m_pView->OkToDeleteRow(row, n);
    }
    // Only a view is given n. The parent must set W10 to nonzero to allow the deletion; left
    // alone, it stays zero and the row is kept.
    TableNotifyInfo info = Record(TN_OKTODELETEROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    Send(info, false);
    return info.words[TableNotifyInfo::W10] != 0;
}

// Tells the host about the row and its index but takes no answer on either route, so a host cannot
// refuse the insertion here.
void TableNotifiable::OkToInsertRow(int index, RowDef* row) {
    if (m_pView) {
        m_pView->OkToInsertRow(index, row);
        return;
    }
    TableNotifyInfo info = Record(TN_OKTOINSERTROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W10] = index;
    Send(info, false);
}

BOOL TableNotifiable::CanCopyRow(RowDef* row, CArchive* ar) {
    if (m_pView) {
        return m_pView->CanCopyRow(row, ar);
    }
    CString text;
    TableNotifyInfo info = Record(TN_CANCOPYROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W10] = Word(ar);
    info.words[TableNotifyInfo::W14] = Word(&text);
    // Copying has no insertion index; CanPasteRow passes its index in this same word. The answer
    // comes back in W1C, where zero means no.
    info.words[TableNotifyInfo::W18] = -1;
    Send(info, false);
    return info.words[TableNotifyInfo::W1C] != 0;
}

BOOL TableNotifiable::CanPasteRow(RowDef* row, CArchive* ar, const char* className, int index) {
    if (m_pView) {
        return m_pView->CanPasteRow(row, ar, className, index);
    }
    // A null class name reaches the parent as an empty string, so W14 always points to a valid
    // CString.
    CString name(className ? className : "");
    TableNotifyInfo info = Record(TN_CANPASTEROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W10] = Word(ar);
    info.words[TableNotifyInfo::W14] = Word(&name);
    info.words[TableNotifyInfo::W18] = index;
    Send(info, false);
    return info.words[TableNotifyInfo::W1C] != 0;
}

// Asks whether an edited text may be stored, and lets the host rewrite it. A view works on the
// caller's text itself, a parent on a copy. The answer word starts at 1, so a parent that ignores
// the message accepts the edit.
BOOL TableNotifiable::OkToChangeCell(RowDef* row, ColDef* column, CString& text) {
    if (m_pView) {
        return m_pView->CellEdited(FieldOf(column), DataOf(row), text);
    }
    CString copy = text;
    TableNotifyInfo info = Record(TN_OKTOCHANGECELL);
    info.words[TableNotifyInfo::W0C] = Word(column);
    info.words[TableNotifyInfo::W10] = Word(row);
    info.words[TableNotifyInfo::W14] = Word(&copy);
    info.words[TableNotifyInfo::W20] = 1;
    Send(info, true);
    // Copied back whatever the answer: if the parent changes the text and also clears W20, the
    // caller gets the changed text together with FALSE.
    text = copy;
    return info.words[TableNotifyInfo::W20] != 0;
}

// noLockout matters only on the notification route, where the caller decides whether the message
// must get through during the parent's UpdateData.
void TableNotifiable::CellChangedUpdate(RowDef* row, ColDef* column, int noLockout, int) {
    if (m_pView) {
        m_pView->CellChangedUpdate(FieldOf(column), DataOf(row));
        return;
    }
    CString empty;
    TableNotifyInfo info = Record(TN_CELLCHANGEDUPDATE);
    info.words[TableNotifyInfo::W0C] = Word(column);
    info.words[TableNotifyInfo::W10] = Word(row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    Send(info, noLockout != 0);
}

BOOL TableNotifiable::OkToEditCell(RowDef* row, ColDef* column) const {
    if (m_pView) {
        return m_pView->OkToEditCell(FieldOf(column), DataOf(row));
    }
    CString empty;
    TableNotifyInfo info = Record(TN_OKTOEDITCELL);
    info.words[TableNotifyInfo::W0C] = Word(column);
    info.words[TableNotifyInfo::W10] = Word(row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    // Editing is allowed unless the parent clears this word.
    info.words[TableNotifyInfo::W20] = 1;
    Send(info, true);
    return info.words[TableNotifyInfo::W20] != 0;
}

// A view is not asked: its cells always count as having data. On the other route the word starts
// at 1, so a parent has to clear it to report an empty cell.
BOOL TableNotifiable::CellHasData(const CellDef& cell) const {
    if (m_pView) {
        return TRUE;
    }
    CString empty;
    TableNotifyInfo info = Record(TN_CELLHASDATA);
    info.words[TableNotifyInfo::W0C] = Word(cell.m_col);
    info.words[TableNotifyInfo::W10] = Word(cell.m_row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    info.words[TableNotifyInfo::W20] = 1;
    Send(info, true);
    return info.words[TableNotifyInfo::W20] != 0;
}

// Only a view hears of this; for a control nothing is sent.
void TableNotifiable::EditorClosed() const {
    if (m_pView) {
        m_pView->EditorClosed();
    }
}

BOOL TableNotifiable::IsDataHighlighted(const CellDef& cell) const {
    if (m_pView) {
        return m_pView->IsDataHighlighted(cell);
    }
    // W20 is left at zero here, unlike in OkToEditCell, so a cell is highlighted only if the
    // parent says so.
    CString empty;
    TableNotifyInfo info = Record(TN_ISDATAHIGHLIGHTED);
    info.words[TableNotifyInfo::W0C] = Word(cell.m_col);
    info.words[TableNotifyInfo::W10] = Word(cell.m_row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    Send(info, true);
    return info.words[TableNotifyInfo::W20] != 0;
}

// A parent adds its choices straight to the caller's list through W14. A view goes through
// ViewEnumList, because its hook differs with the field's type.
void TableNotifiable::LoadEnumList(const ColDef* column, const RowDef* row, CStringArray& list) {
    if (m_pView) {
        ViewEnumList(column, row, list);
        return;
    }
    TableNotifyInfo info = Record(TN_LOADENUMLIST);
    info.words[TableNotifyInfo::W0C] = Word(column);
    info.words[TableNotifyInfo::W10] = Word(row);
    info.words[TableNotifyInfo::W14] = Word(&list);
    Send(info, true);
}

// Fields with a length and an optional enumeration take the view's texts; enumerations its choices.
void TableNotifiable::ViewEnumList(const ColDef* column, const RowDef* row, CStringArray& list) {
    // A null column gives a null field and returns here, which is what makes reading
    // column->m_ownerList below valid.
    const FieldDef* field = FieldOf(column);
    if (!field) {
        return;
    }
    switch (field->Type()) {
    case FieldDef::String:
    case FieldDef::Text: m_pView->LoadOwnerCombo(field, column->m_ownerList, DataOf(row), list); break;
    case FieldDef::Enumeration: {
        // The view fills a list of enumeration entries, and only their texts are passed on, in the
        // same order. The caller's list is emptied first, so old entries never mix with the new
        // ones; for field types handled by the default case it is left as it was.
        EnumDefs choices;
        m_pView->LoadOwnerCombo(field, column->m_ownerList, DataOf(row), choices);
        list.RemoveAll();
        for (int i = 0; i < choices.GetSize(); ++i) {
            list.Add(choices.GetAt(i).m_text);
        }
        break;
    }
    default: break;
    }
}

// ---- Plain hooks

void TableNotifiable::BeginDrag(int code) {
    // Any code other than TN_BEGINRIGHTDRAG counts as a left drag, on both routes.
    if (m_pView) {
        code == TN_BEGINRIGHTDRAG ? m_pView->BeginRightDrag() : m_pView->BeginLeftDrag();
        return;
    }
    TableNotifyInfo info = Record(code == TN_BEGINRIGHTDRAG ? TN_BEGINRIGHTDRAG : TN_BEGINLEFTDRAG);
    Send(info, false);
}

BOOL TableNotifiable::OkToMoveRow(RowDef* row, int index) {
    if (m_pView) {
        return m_pView->OkToMoveRow(row, index);
    }
    // The answer is read from W10, so the index travels in W14. An unanswered request refuses the
    // move.
    TableNotifyInfo info = Record(TN_OKTOMOVEROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W14] = index;
    Send(info, false);
    return info.words[TableNotifyInfo::W10] != 0;
}

BOOL TableNotifiable::OkToDeleteCol(ColDef* column) {
    if (m_pView) {
        return m_pView->OkToDeleteCol(column);
    }
    // The answer word here is W18, not W10 as for rows; it starts at zero, so the column stays
    // unless the parent agrees.
    TableNotifyInfo info = Record(TN_OKTODELETECOL);
    info.words[TableNotifyInfo::W0C] = Word(column);
    Send(info, false);
    return info.words[TableNotifyInfo::W18] != 0;
}

BOOL TableNotifiable::OkToSelectRow(RowDef* row, int select) {
    if (m_pView) {
        return m_pView->OkToSelectRow(row, select);
    }
    TableNotifyInfo info = Record(TN_OKTOSELECTROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    // The requested state doubles as the answer. With select 1, a parent that leaves the word
    // alone agrees and one that writes 0 refuses; with select 0, leaving it at 0 agrees and
    // writing 1 refuses.
    info.words[TableNotifyInfo::W10] = select;
    Send(info, true);
    // The host refuses by changing the word.
    return info.words[TableNotifyInfo::W10] == select;
}

// A view gets one of two separate calls and no reason; a parent gets the new state in W10 and the
// reason in W18.
void TableNotifiable::OnRowSelectChange(RowDef* row, int selected, eRowSelectReasons reason) {
    if (m_pView) {
        selected ? m_pView->RowSelected(row) : m_pView->RowDeselected(row);
        return;
    }
    TableNotifyInfo info = Record(TN_ONROWSELECTCHANGE);
    info.words[TableNotifyInfo::W0C] = Word(row);
    info.words[TableNotifyInfo::W10] = selected;
    info.words[TableNotifyInfo::W18] = reason;
    Send(info, true);
}

void TableNotifiable::OkToAppendRow(RowDef* row) {
    if (m_pView) {
        m_pView->OkToAppendRow(row);
        return;
    }
    TableNotifyInfo info = Record(TN_OKTOAPPENDROW);
    info.words[TableNotifyInfo::W0C] = Word(row);
    Send(info, false);
}

// Unlike the other yes-or-no hooks, only an answer of exactly 1 counts as yes.
BOOL TableNotifiable::ColHeadClicked(ColDef* column, int flags) {
    if (m_pView) {
        return m_pView->ColHeadClicked(column, flags);
    }
    TableNotifyInfo info = Record(TN_COLHEADCLICKED);
    info.words[TableNotifyInfo::W0C] = Word(column);
    // Flags and answer share this word, and the added bit keeps them apart. With flags 1 the word
    // goes out as 0x4000001, so an untouched record compares unequal to 1 and gives FALSE; only a
    // parent that writes 1 gives TRUE.
    info.words[TableNotifyInfo::W18] = flags | 0x4000000;
    Send(info, false);
    return info.words[TableNotifyInfo::W18] == 1;
}

// A view receives the column's field and the row's host object, while a parent receives the column
// and row themselves.
void TableNotifiable::DoubleClick(CellDef& cell) {
    if (m_pView) {
        m_pView->DoubleClick(FieldOf(cell.m_col), DataOf(cell.m_row));
        return;
    }
    CString empty;
    TableNotifyInfo info = Record(TN_DOUBLECLICK);
    info.words[TableNotifyInfo::W0C] = Word(cell.m_col);
    info.words[TableNotifyInfo::W10] = Word(cell.m_row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    Send(info, false);
}

void TableNotifiable::OnTableStateChanged(int state) {
    if (m_pView) {
        // The states are single bits, so a value may combine several: 5 is StateColSelect with
        // StateEditing. The enum's fixed int type makes such a cast valid.
        m_pView->OnTableStateChanged(static_cast<eTableStates>(state));
        return;
    }
    TableNotifyInfo info = Record(TN_ONTABLESTATECHANGED);
    Send(info, true);
}

void TableNotifiable::OnModified() {
    if (m_pView) {
        m_pView->OnModified();
        return;
    }
    TableNotifyInfo info = Record(TN_ONMODIFIED);
    Send(info, false);
}

// Only a view is handed the column; a parent's record carries just the code.
void TableNotifiable::OnColMoved(ColDef* column) {
    if (m_pView) {
        m_pView->OnColMoved(column);
        return;
    }
    TableNotifyInfo info = Record(TN_ONCOLMOVED);
    Send(info, false);
}

void TableNotifiable::OnRowMoved(RowDef* row) {
    if (m_pView) {
        m_pView->OnRowMoved(row);
        return;
    }
    TableNotifyInfo info = Record(TN_ONROWMOVED);
    Send(info, false);
}

void TableNotifiable::OnTableSized() {
    if (m_pView) {
        m_pView->OnTableSized();
        return;
    }
    TableNotifyInfo info = Record(TN_ONTABLESIZED);
    Send(info, true);
}

void TableNotifiable::OnChangeProperties() {
    if (m_pView) {
        m_pView->OnPropertiesChanged();
        return;
    }
    TableNotifyInfo info = Record(TN_ONCHANGEPROPERTIES);
    Send(info, false);
}

int TableNotifiable::ExecutePopupMenu(CPoint point, CMenu& menu) {
    if (m_pView) {
        return m_pView->ExecutePopupMenu(point, menu);
    }
    TableNotifyInfo info = Record(TN_EXECUTEPOPUPMENU);
    info.words[TableNotifyInfo::W0C] = Word(&menu);
    // The answer word starts at -1, which is also what the caller gets when the parent does not
    // handle the menu.
    info.words[TableNotifyInfo::W10] = -1;
    info.words[TableNotifyInfo::W14] = point.x;
    info.words[TableNotifyInfo::W18] = point.y;
    Send(info, false);
    return static_cast<int>(info.words[TableNotifyInfo::W10]);
}

void TableNotifiable::OnColSelectChange(ColDef* column) {
    if (m_pView) {
        m_pView->OnColSelectChange(column);
        return;
    }
    TableNotifyInfo info = Record(TN_ONCOLSELECTCHANGE);
    info.words[TableNotifyInfo::W0C] = Word(column);
    Send(info, true);
}

BOOL TableNotifiable::IsDataFaulted(RowDef* row, ColDef* column) const {
    if (m_pView) {
        // The view's hook takes a cell, so one is built from the row and column for the length of
        // the call.
        return m_pView->IsDataFaulted(CellDef(row, column, CellDef::Data, 0));
    }
    CString empty;
    TableNotifyInfo info = Record(TN_ISDATAFAULTED);
    info.words[TableNotifyInfo::W0C] = Word(column);
    info.words[TableNotifyInfo::W10] = Word(row);
    info.words[TableNotifyInfo::W14] = Word(&empty);
    Send(info, true);
    return info.words[TableNotifyInfo::W20] != 0;
}

BOOL TableNotifiable::OnAutoRowChanged(const RowDef* row) {
    if (m_pView) {
        return m_pView->OnAutoRowChanged(row);
    }
    TableNotifyInfo info = Record(TN_ONAUTOROWCHANGED);
    info.words[TableNotifyInfo::W0C] = Word(row);
    // Starts as yes, so the change stands unless the parent clears the word.
    info.words[TableNotifyInfo::W10] = 1;
    Send(info, false);
    return info.words[TableNotifyInfo::W10] != 0;
}

BOOL TableNotifiable::RenderData(FORMATETC* format, CFile* file) {
    if (m_pView) {
        return m_pView->RenderData(format, file);
    }
    // The format and file use W24 and W28, and W2C brings the answer. It starts at zero, so data
    // counts as rendered only if the parent says so.
    TableNotifyInfo info = Record(TN_RENDERDATA);
    info.words[TableNotifyInfo::W24] = Word(format);
    info.words[TableNotifyInfo::W28] = Word(file);
    Send(info, false);
    return info.words[TableNotifyInfo::W2C] != 0;
}

// The parent writes the drop effect it accepts into W14. Zero is DROPEFFECT_NONE, so a parent that
// does not answer turns the drag away.
DWORD TableNotifiable::WillAccept(CWnd* window, COleDataObject* data, CPoint point) {
    if (m_pView) {
        return m_pView->WillAccept(window, data, point);
    }
    TableNotifyInfo info = Record(TN_WILLACCEPT);
    info.words[TableNotifyInfo::W10] = Word(data);
    info.words[TableNotifyInfo::W18] = Word(window);
    info.words[TableNotifyInfo::W1C] = point.x;
    info.words[TableNotifyInfo::W20] = point.y;
    Send(info, false);
    return static_cast<DWORD>(info.words[TableNotifyInfo::W14]);
}

void TableNotifiable::RegisterDataFormats(COleDataSource* source) {
    if (m_pView) {
        m_pView->RegisterDataFormats(source);
        return;
    }
    TableNotifyInfo info = Record(TN_REGISTERDATAFORMATS);
    info.words[TableNotifyInfo::W0C] = Word(source);
    Send(info, false);
}

BOOL TableNotifiable::OnDrop(COleDataObject* data, DWORD effect, CPoint point) {
    if (m_pView) {
        return m_pView->OnDrop(data, effect, point);
    }
    // Data and point sit in the same words as in WillAccept, but W14 now carries the effect to the
    // parent and the answer comes from W2C, zero meaning the drop was not handled.
    TableNotifyInfo info = Record(TN_ONDROP);
    info.words[TableNotifyInfo::W10] = Word(data);
    info.words[TableNotifyInfo::W14] = static_cast<LPARAM>(effect);
    info.words[TableNotifyInfo::W1C] = point.x;
    info.words[TableNotifyInfo::W20] = point.y;
    Send(info, false);
    return info.words[TableNotifyInfo::W2C] != 0;
}

BOOL TableNotifiable::GetScrollRanges(Range& rows, Range& pixels) const {
    // A control host never scrolls the table itself.
    return m_pView ? m_pView->GetScrollRanges(rows, pixels) : FALSE;
}

// The parent hands back its new object as a pointer in W0C. If it does not answer, the word is
// still zero and the caller gets null, so the result must be checked before use.
CObject* TableNotifiable::CreateNewRowDataObject() {
    if (m_pView) {
        return m_pView->CreateNewRowDataObject();
    }
    TableNotifyInfo info = Record(TN_CREATENEWROWDATAOBJECT);
    Send(info, false);
    return reinterpret_cast<CObject*>(info.words[TableNotifyInfo::W0C]);
}
