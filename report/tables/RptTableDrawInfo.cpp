/*
 * Decides what a cell of a report table shows and whether it counts as faulted. Data rows go to
 * the base class, while summary rows, found by SumRowAt from the row index, read their own fields.
 * The fault list is split in the same way from its own length, so its last entries have to belong
 * to the summary rows, in their order.
 */
#include "report/tables/RptTableDrawInfo.h"

#include "platform/datamodel/definitions/tables/ColDef.h"
#include "platform/mfc/drawing/CDC.h"
#include "report/engine/RptRecords.h"
#include "table/drawing/RowDef.h"
#include "table/drawing/TableDrawable.h"

IMPLEMENT_DYNAMIC(RptTableDrawInfo, TableDrawInfo)

RptTableDrawInfo::RptTableDrawInfo(TableDrawable* td, SumRows* sums, FaultArray* faults, int blankAsSpace)
    : TableDrawInfo(td), m_sums(sums), m_faults(faults), m_blankAsSpace(blankAsSpace) {}

const SumRow* RptTableDrawInfo::SumRowAt(int index) const {
    const int sums = m_sums ? m_sums->GetSize() : 0;
    // With 12 table rows and 2 summary rows, dataRows is 10: index 10 gives summary row 0, index
    // 11 gives row 1, and 9 or 12 gives null.
    const int dataRows = m_drawable->NumRows() - sums;
    if (sums == 0 || index < dataRows || index >= m_drawable->NumRows())
        return nullptr;
    return m_sums->GetAt(index - dataRows);
}

BOOL RptTableDrawInfo::GetCellText(const RowDef* row, const ColDef* column, CString& text) {
    const SumRow* sum = row ? SumRowAt(row->m_index) : nullptr;
    if (!sum) {
        if (!TableDrawInfo::GetCellText(row, column, text))
            return FALSE;
    } else {
        text.Empty();
        const FieldDef* field = sum->m_fields.GetAddress(column->GetFieldId());
        // A column for which this summary row has no stored field leaves the text empty.
        if (field && row->m_data && field->GetOffset() != FieldDef::NoStorage)
            field->Get(row->m_data, text);
    }
    if (m_blankAsSpace && text.IsEmpty())
        text = " ";
    return TRUE;
}

BOOL RptTableDrawInfo::IsDataFaulted(RowDef* row, ColDef* column) {
    if (!m_faults || !row || !column)
        return FALSE;
    const int entries = m_faults->m_entries.GetSize();
    if (row->m_index < 0 || row->m_index >= entries)
        return FALSE;
    const auto* codes = static_cast<const CDWordArray*>(m_faults->m_entries.GetAt(row->m_index));
    if (!codes)
        return FALSE;
    UINT id = column->GetFieldId();
    const int sums = m_sums ? m_sums->GetSize() : 0;
    // The codes of a summary row are compared with the ids of its own fields, so the column's id
    // is translated first; a column the row has no field for is not faulted.
    if (sums > 0 && row->m_index >= entries - sums) {
        const SumRow* sum = m_sums->GetAt(row->m_index - (entries - sums));
        const FieldDef* field = sum ? sum->m_fields.GetAddress(id) : nullptr;
        if (!field)
            return FALSE;
        id = field->GetId();
    }
    for (int i = 0; i < codes->GetSize(); ++i)
        if (codes->GetAt(i) == id)
            return TRUE;
    return FALSE;
}

void RptTableDrawInfo::DrawCorner(CDC* dc, const CRect& rect) const {
    if (!m_blankAsSpace) {
        TableDrawInfo::DrawCorner(dc, rect);
        return;
    }
    // DrawText takes a rectangle it may change, so it gets a copy.
    CRect r = rect;
    dc->DrawText("#", &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
