/*
 * Ties a table control to a list of objects, a row's data pointer being the list element itself.
 * Attach must succeed before anything else reaches the table, and SetList then chooses the list.
 * Page commands go through Insert, Append and RemoveSelected, while the table's own deleting,
 * moving, appending and dropping arrive as notification records, for which the methods change the
 * list and write the table's answer into the record.
 */
#include "sheets/pages/list/common/PgListTable.h"

#include "sheets/MPreviewPage.h"
#include "sheets/pages/list/common/PgTreePick.h"

#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/types/MObArray.h"
#include "platform/framework/ui/MImageList.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "table/drawing/TableDrawable.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The rows' insertion flag the pages pass: a row of its own, not one of a group.
constexpr int kRowFlags = 1;

} // namespace

BOOL PgListTable::Attach(CWnd& page, UINT itemId, const FieldDefs& columns, UINT styles, UINT states,
                         BOOL images) {
    // FromHandlePermanent finds a window that already has a C++ object, so the item needs its
    // TableControl before this call; m_table then takes the item over.
    auto* item =
        DYNAMIC_DOWNCAST(TableControl, CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, (int)itemId)));
    if (!item || !m_table.ReclassTable(item, TRUE))
        return FALSE;
    if (images)
        Table().SetImageList(MImageList::GetList(MImageList::Small), FALSE);
    Table().SetCols(&columns);
    Table().SetAllowedStates(states);
    Table().SetStyles(Table().GetStyles() | styles);
    return TRUE;
}

// The previous list is not freed here, and passing null leaves no row pointing at an element.
void PgListTable::SetList(MObArray* list) {
    m_list = list;
    Table().RemoveAllRows();
    for (int i = 0; m_list && i < m_list->GetSize(); ++i)
        Table().InsertRow(i, m_list->GetAt(i), kRowFlags, Image(m_list->GetAt(i)));
}

int PgListTable::Image(const CObject* element) {
    if (const auto* field = dynamic_cast<const FieldSum*>(element))
        return field->m_dbClass;
    if (const auto* column = dynamic_cast<const FieldCol*>(element))
        return column->m_dbClass;
    return 0;
}

void PgListTable::Insert(int index, CObject* element) {
    // The same limited index serves list and table: with three elements, 9 becomes 3 and -1
    // becomes 0. A list must have been set.
    index = std::clamp(index, 0, (int)m_list->GetSize());
    m_list->InsertAt(index, element);
    Table().InsertRow(index, element, kRowFlags, Image(element));
}

void PgListTable::Append(CObject* element) {
    Insert(m_list->GetSize(), element);
}

int PgListTable::SelectedCount() const {
    return Table().SelectedRows().GetSize();
}

int PgListTable::RemoveSelected() {
    CTypedPtrArray<CPtrArray, void*> selected;
    // The selection is read first because deleting the rows ends it.
    Table().GetSelectedRows(&selected);
    if (selected.GetSize() == 0)
        return 0;
    Table().DeleteSelRows(FALSE);
    // A selected row may stay in the table, so the remaining rows are collected and their elements
    // spared: with three selected and one kept, two are freed.
    std::unordered_set<const void*> kept;
    const RowDefs& rows = Table().Drawable().GetRows();
    for (int i = 0; i < rows.GetSize(); ++i)
        kept.insert(rows[i]->m_data);
    int freed = 0;
    for (int i = 0; i < selected.GetSize(); ++i) {
        auto* element = static_cast<CObject*>(selected.GetAt(i));
        const int at = IndexOf(element);
        if (at < 0 || kept.count(element))
            continue;
        // RemoveAt only takes the pointer out of the list, so the element is deleted separately.
        m_list->RemoveAt(at);
        delete element;
        ++freed;
    }
    return freed;
}

int PgListTable::IndexOf(const CObject* element) const {
    int at = -1;
    return m_list && m_list->FindElement(element, at) ? at : -1;
}

BOOL PgListTable::OnDeleteRow(TableNotifyInfo& record) {
    const auto* row = reinterpret_cast<RowDef*>(record.words[TableNotifyInfo::W0C]);
    const int at = row ? IndexOf(static_cast<CObject*>(row->m_data)) : -1;
    if (at < 0)
        return FALSE;
    // Granted, the table takes the row out at once and never reads its object again.
    delete m_list->GetAt(at);
    m_list->RemoveAt(at);
    record.words[TableNotifyInfo::W10] = 1;
    return TRUE;
}

BOOL PgListTable::OnMoveRow(TableNotifyInfo& record) {
    const auto* row = reinterpret_cast<RowDef*>(record.words[TableNotifyInfo::W0C]);
    const int at = row ? IndexOf(static_cast<CObject*>(row->m_data)) : -1;
    if (at < 0)
        return FALSE;
    CObject* element = m_list->GetAt(at);
    m_list->RemoveAt(at);
    // The target counts positions after the removal: in A B C, moving A to 1 gives B A C, and a
    // target of 3 is limited to 2, giving B C A.
    m_list->InsertAt(std::clamp((int)record.words[TableNotifyInfo::W14], 0, (int)m_list->GetSize()), element);
    record.words[TableNotifyInfo::W10] = 1;
    return TRUE;
}

// Takes ownership of the element in either case, deleting it when there is no row or list to hold
// it.
BOOL PgListTable::OnAppendRow(TableNotifyInfo& record, CObject* element) {
    auto* row = reinterpret_cast<RowDef*>(record.words[TableNotifyInfo::W0C]);
    if (!row || !m_list) {
        delete element;
        return FALSE;
    }
    row->m_data = element;
    m_list->Add(element);
    return TRUE;
}

void PgListTable::OnWillAccept(TableNotifyInfo& record) const {
    PgTreePick::WillAccept(record, m_kind, m_list != nullptr);
}

int PgListTable::OnDrop(TableNotifyInfo& record) {
    MObArray read(1);
    CPoint point;
    if (!m_list || !PgTreePick::Dropped(record, m_table, m_kind, read, point))
        return 0;
    // A drop outside the rows appends. On the row with index 3, two elements take places 3 and 4
    // and that row moves to 5.
    int index = m_list->GetSize();
    CellDef cell;
    if (Table().PointToCell(point, cell) && cell.m_row &&
        (cell.m_position == CellDef::RowHeading || cell.m_position == CellDef::Data))
        index = cell.m_row->m_index;
    const int inserted = InsertRead(read, index);
    if (inserted)
        record.words[TableNotifyInfo::W2C] = 1;
    return inserted;
}

int PgListTable::InsertRead(MObArray& read, int index) {
    int inserted = 0;
    for (int i = 0; i < read.GetSize(); ++i) {
        CObject* element = read.GetAt(i);
        read.SetAt(i, nullptr); // the list holds it from here on
        Insert(index + inserted++, element);
    }
    return inserted;
}
