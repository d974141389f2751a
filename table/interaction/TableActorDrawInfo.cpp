/*
 * Passes the drawing and state questions of a table's cells on to the interactor, and adds what a
 * window needs: check boxes for boolean fields and room for drop-down entries when a column is
 * measured.
 */
#include "table/interaction/TableActorDrawInfo.h"

#include "platform/framework/types/MStringArray.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "table/drawing/CheckBoxCell.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(TableActorDrawInfo, TableDrawInfo)

TableActorDrawInfo::TableActorDrawInfo(TableDrawable* drawable, TableInteractor* interactor)
    : TableDrawInfo(drawable), m_interactor(interactor) {}

void TableActorDrawInfo::DrawCell(CDC* dc, RowDef* row, ColDef* column, const CRect& cell, CRect& content) {
    m_interactor->DrawCell(dc, row, column, cell, content);
}

BOOL TableActorDrawInfo::IsDataFaulted(RowDef* row, ColDef* column) {
    return m_interactor->IsDataFaulted(row, column);
}

BOOL TableActorDrawInfo::IsDataHighlighted(const CellDef& cell) {
    return m_interactor->IsDataHighlighted(cell);
}

int TableActorDrawInfo::GetMaxColumnDataWidth(CDC* dc, const ColDef* column, CFontPenInfo& info) {
    const FieldDef* field = column->GetFieldDef();
    // Answered before the base class is asked, since the box has the same width for every value.
    if (field && field->Type() == FieldDef::Boolean)
        return CheckBoxCell::BoxSize().cx;
    const int base = TableDrawInfo::GetMaxColumnDataWidth(dc, column, info);
    if (column->m_editKind != ColDef::EditDropList && column->m_editKind != ColDef::EditDropCombo)
        return base;
    MStringArray list;
    m_interactor->GetEnumList(column, nullptr, list);
    DCScope scope(dc);
    // Text width depends on the selected font, so the data font must be in the DC before the
    // entries are measured.
    scope.Select(info.Font(dc, DefTable::FontData));
    // Data 80 pixels wide with a widest entry of 120 gives 120.
    return std::max(base, list.MaxWidthPixels(dc));
}

void TableActorDrawInfo::DrawCheckBox(CDC* dc, RowDef* row, ColDef* column, const CRect& cell) {
    // The last argument tells whether the window is enabled.
    CheckBoxCell::Draw(dc, column->GetFieldDef(), row->m_data, cell,
                       m_interactor->Window().IsWindowEnabled());
}
