#include "sheets/pages/list/common/PgTreePick.h"

#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/dialogs/CTreeCtrl.h"
#include "sheets/fields/RptDataSource.h"

namespace {

constexpr UINT kSumFuncTexts = 1374; // the host's texts of the summary functions, one a line

} // namespace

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

void PgTreePick::BeginDrag(NMHDR* record, RptGrpList::Kind kind) {
    const auto* drag = reinterpret_cast<const NMTREEVIEW*>(record);
    CObject* item = Usable(reinterpret_cast<CObject*>(drag->itemNew.lParam), kind);
    if (!item)
        return;
    CObArray items;
    items.Add(item);
    RptDataSource source(&items, static_cast<WORD>(RptGrpList::Format(kind)));
    source.DelayRenderFileData(static_cast<CLIPFORMAT>(RptGrpList::Format(kind)));
    source.DoDragDrop(DROPEFFECT_COPY);
}

EnumDefs& PgTreePick::SumFunctions() {
    static EnumDefs texts;
    if (texts.IsEmpty())
        texts.LoadFromResource(kSumFuncTexts);
    return texts;
}

LRESULT PgTreePick::EndLabelEdit(NMHDR* record, EnumDefs& functions) {
    const auto* edit = reinterpret_cast<const NMTVDISPINFO*>(record);
    const auto* sum = dynamic_cast<const SumDef*>(reinterpret_cast<CObject*>(edit->item.lParam));
    EnumDef* entry = sum && edit->item.pszText ? functions.Find(sum->GetType()) : nullptr;
    if (!entry) {
        MessageBeep(0);
        return 0;
    }
    entry->m_text = edit->item.pszText;
    return -1;
}
