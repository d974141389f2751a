#include "table/interaction/TableActorDrawInfo.h"

#include "platform/mfc/drawing/CDC.h"
#include "table/drawing/CheckBoxCell.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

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

void TableActorDrawInfo::DrawCheckBox(CDC* dc, RowDef* row, ColDef* column, const CRect& cell) {
    CheckBoxCell::Draw(dc, column->GetFieldDef(), row->m_data, cell, m_interactor->Window().IsWindowEnabled());
}
