/*
 * Moves elements between a tree and a table by drag and drop, and keeps the one list of summary
 * function texts that such tables share. Tree items carry CObject pointers as their data, and
 * Usable() filters them for both selection and dragging. A drag starts in BeginDrag(),
 * WillAccept() answers while it hovers over a table, and Dropped() reads the elements back; the
 * kind given to each decides the data they exchange. EndLabelEdit() changes a text in the list it
 * is given, and columns made by SumColumns() refer to the shared list instead of holding texts of
 * their own.
 */
#include "sheets/pages/list/common/PgTreePick.h"

#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/dialogs/CTreeCtrl.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "sheets/fields/RptDataSource.h"
#include "table/drawing/TableDrawable.h"
#include "table/windows/TableControl.h"

#include <memory>

namespace {

constexpr UINT kSumFuncTexts = 1374; // the host's texts of the summary functions, one a line

} // namespace

// The class test comes first, so an object of another kind is refused before its flag matters.
// IsKindOf() is called on the object itself, so item data must be null or point to a live CObject.
CObject* PgTreePick::Usable(CObject* object, RptGrpList::Kind kind) {
    if (!object || !object->IsKindOf(RptGrpList::ElementClass(kind)))
        return nullptr;
    if (const auto* column = dynamic_cast<const FieldCol*>(object))
        return column->m_usable ? object : nullptr;
    if (const auto* field = dynamic_cast<const FieldSum*>(object))
        return field->m_usable ? object : nullptr;
    return object; // a summary function is always usable
}

CObject* PgTreePick::Selected(CTreeCtrl& tree, RptGrpList::Kind kind) {
    HTREEITEM item = tree.GetSelectedItem();
    return item ? Usable(reinterpret_cast<CObject*>(tree.GetItemData(item)), kind) : nullptr;
}

// The dragged object is the item's lParam from the notification, not the tree's selection, which
// may still be on another item.
void PgTreePick::BeginDrag(NMHDR* record, RptGrpList::Kind kind) {
    const auto* drag = reinterpret_cast<const NMTREEVIEW*>(record);
    CObject* item = Usable(reinterpret_cast<CObject*>(drag->itemNew.lParam), kind);
    if (!item)
        return;
    // The list and the source live on the stack. That is enough because DoDragDrop() returns after
    // the drag has ended, so both outlast the drop.
    CObArray items;
    items.Add(item);
    RptDataSource source(&items, static_cast<WORD>(RptGrpList::Format(kind)));
    source.DelayRenderFileData(static_cast<CLIPFORMAT>(RptGrpList::Format(kind)));
    source.DoDragDrop(DROPEFFECT_COPY);
}

namespace {

// The table passes the data object as a pointer in word W10 of its notification; it may be null,
// which both callers check.
COleDataObject* DroppedData(const TableNotifyInfo& record) {
    return reinterpret_cast<COleDataObject*>(record.words[TableNotifyInfo::W10]);
}

} // namespace

void PgTreePick::WillAccept(TableNotifyInfo& record, RptGrpList::Kind kind, bool open) {
    COleDataObject* data = DroppedData(record);
    const bool takes = open && data && RptGrpList::Offers(*data, kind);
    // The answer goes back to the table in W14. It is written in both cases, so a refusal replaces
    // whatever effect the record held before.
    record.words[TableNotifyInfo::W14] = takes ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// On false `at` is left as it was, so a caller must test the result before using the point.
bool PgTreePick::Dropped(TableNotifyInfo& record, TableControl& table, RptGrpList::Kind kind, MObArray& read,
                         CPoint& at) {
    COleDataObject* data = DroppedData(record);
    if (!data || !RptGrpList::Read(*data, kind, read) || read.GetSize() == 0)
        return false;
    at = CPoint((int)record.words[TableNotifyInfo::W1C], (int)record.words[TableNotifyInfo::W20]);
    CClientDC dc(&table);
    // The drawable sets up the device context before the conversion. Without it DPtoLP() would
    // convert with the context's default mapping, in which device and logical units are the same.
    table.GetDrawable()->OnPrepareDC(&dc, nullptr);
    dc.DPtoLP(&at);
    return true;
}

namespace {

// The texts of the summary functions, from the host's strings while empty. The function column of every
// table made by SumColumns() shares them, so it reads a renamed function by its new text.
const std::shared_ptr<EnumDefs>& SumFunctionTexts() {
    // Made once and kept for the whole run. Texts are loaded only while the list is empty, so a
    // later call does not overwrite a renamed function, and a load that brought nothing is tried
    // again.
    static const auto texts = std::make_shared<EnumDefs>();
    if (texts->IsEmpty())
        texts->LoadFromResource(kSumFuncTexts);
    return texts;
}

} // namespace

EnumDefs& PgTreePick::SumFunctions() {
    return *SumFunctionTexts();
}

// Works on a copy of `fields`; when `functionField` is not among them, the copy is returned
// without shared texts.
FieldDefs PgTreePick::SumColumns(const FieldDefs& fields, UINT functionField) {
    FieldDefs columns(fields);
    if (FieldDef* function = columns.GetDef(functionField))
        function->ShareEnumDefs(SumFunctionTexts());
    return columns;
}

LRESULT PgTreePick::EndLabelEdit(NMHDR* record, EnumDefs& functions) {
    const auto* edit = reinterpret_cast<const NMTVDISPINFO*>(record);
    const auto* sum = dynamic_cast<const SumDef*>(reinterpret_cast<CObject*>(edit->item.lParam));
    // The tree control sends a null text for a cancelled edit. The entry is found by the
    // function's type, so the rename reaches all summaries of that type and leaves the SumDef
    // itself alone.
    EnumDef* entry = sum && edit->item.pszText ? functions.Find(sum->GetType()) : nullptr;
    if (!entry) {
        MessageBeep(0);
        return 0;
    }
    entry->m_text = edit->item.pszText;
    // A nonzero result tells the tree control to keep the edited label.
    return -1;
}
