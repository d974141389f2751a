// TableActorDrawInfo: the drawing decisions of a table in a window. The interactor installs
// it in its drawable; cells are coloured by selection, faults, highlights and row colours,
// and boolean columns are drawn as check boxes.
#pragma once

#include "table/drawing/TableDrawInfo.h"

class TableInteractor;

class TableActorDrawInfo : public TableDrawInfo {
    DECLARE_DYNAMIC(TableActorDrawInfo)
public:
    TableActorDrawInfo(TableDrawable* drawable, TableInteractor* interactor);

    void DrawCell(CDC* dc, RowDef* row, ColDef* column, const CRect& cell, CRect& content) override;
    BOOL IsDataFaulted(RowDef* row, ColDef* column) override;
    BOOL IsDataHighlighted(const CellDef& cell) override;
    // A boolean column is one check box wide whatever its data; a drop-down list column is at
    // least as wide as the widest entry of its list.
    int GetMaxColumnDataWidth(CDC* dc, const ColDef* column, CFontPenInfo& info) override;
    // The system check box for the row's value of the column's boolean field.
    void DrawCheckBox(CDC* dc, RowDef* row, ColDef* column, const CRect& cell);

private:
    TableInteractor* m_interactor;
};
