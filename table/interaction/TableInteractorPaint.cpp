// Painting a table in its window: background and selection, cells in their colours, the
// focus mark and pressed headings. Selection changes repaint what they touch.
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <algorithm>

namespace {

// Fills the whole cell in DrawCell when the host has no data for it; no text is drawn on top.
constexpr COLORREF kNoDataGrey = RGB(127, 127, 127);

} // namespace

// Selection is painted here, in the erase step, and the cells are drawn over it later by Draw.
// Repainting a selection change therefore means invalidating with erase, as DrawInvertCell and
// RedrawRange do. Selected rows are looked at first, then a cell range, then selected columns, and
// just one of the three is painted.
BOOL TableInteractor::OnEraseBkgnd(CDC* dc) {
    if (!m_window.IsWindowEnabled()) {
        CRect box;
        dc->GetClipBox(&box);
        dc->FillSolidRect(&box, GetSysColor(COLOR_BTNFACE));
    } else {
        m_drawable.OnEraseBkgnd(dc);
    }
    if (!HasTableRect()) {
        return TRUE;
    }
    CalcTblSize(dc);
    CBrush brush(m_drawable.GetDefTable()->m_look.selectionBk);
    const int first = FirstVisibleRow();
    if (m_selRows.GetSize() > 0) {
        for (int i = 0; i < m_selRows.GetSize(); ++i) {
            const int index = RowIndex(m_selRows[i]);
            if (index < first) {
                continue;
            }
            // Row indexes count from the top of the table, bands from the first visible row. With
            // a heading of 20, rows of 18 and row 5 first, row 7 starts at 20 + 2 * 18 = 56.
            const int top = m_drawable.HeadHeight() + (index - first) * m_drawable.RowHeight();
            if (top >= VisibleBottom()) {
                continue;
            }
            CRect band(m_drawable.RowHeadWidth(), top, VisibleRight(), top + m_drawable.RowHeight());
            dc->FillRect(&band, &brush);
        }
    } else if (m_cellRange.left >= 0) {
        CRect area;
        if (CalcRangeRect(dc, m_cellRange, area)) {
            // A range that starts above the visible rows is cut at the heading's lower edge, so
            // its colour stays out of the heading.
            area.top = std::max(area.top, static_cast<LONG>(m_drawable.HeadHeight()));
            dc->FillRect(&area, &brush);
        }
    } else if (m_state == StateColSelect) {
        for (int i = 0; i < NumCols(); ++i) {
            ColDef* column = m_drawable.GetCol(i);
            CellDef heading;
            heading.Set(column, 0);
            CRect rect;
            if (column->m_selected && CalcCellRect(dc, heading, rect, nullptr, TRUE)) {
                // The heading's rectangle gives the column's left and right edges; stretching it
                // to the visible bottom makes the band for the whole column.
                rect.bottom = VisibleBottom();
                dc->FillRect(&rect, &brush);
            }
        }
    }
    return TRUE;
}

void TableInteractor::Draw(CDC* dc) {
    CTableRedraw redraw;
    CalcDrawing(dc, redraw);
    // CalcDrawing returns early when there is nothing to lay out, and otherwise sets a row height
    // of at least 1, so the height tells whether the rest of the structure was filled in.
    if (redraw.m_rowHeight <= 0) {
        return;
    }
    m_drawable.Draw(dc, redraw);
    // The focus mark comes after the cells, which would otherwise be painted over it.
    if (m_editorMode == 2) {
        DrawCellFocus(dc, m_focus);
    }
}

void TableInteractor::CalcDrawing(CDC* dc, CTableRedraw& redraw) {
    CalcTblSize(dc);
    if (!HasTableRect() || m_drawable.RowHeight() < 0) {
        return;
    }
    const CRect& table = m_drawable.m_boundingRect;
    const bool printing = dc->IsPrinting() != 0;
    const int frame = GridPen(dc);
    redraw.m_flags = printing ? 1 : 0;
    redraw.m_table = table;
    redraw.m_rowHeadWidth = m_drawable.RowHeadWidth();
    // The guard above lets a row height of 0 through, and the height is a divisor below, so it is
    // raised to 1.
    redraw.m_rowHeight = std::max(m_drawable.RowHeight(), 1);
    redraw.m_headHeight = m_drawable.HeadHeight();
    redraw.m_totalColWidth = m_drawable.TotalColWidth();
    redraw.m_frozenX = m_drawable.FrozenX();
    redraw.m_fullWidth = FullWidth();
    redraw.m_fullHeight = FullHeight();
    redraw.m_drawnWidth = VisibleRight();
    redraw.m_drawnHeight = m_styles & TS_FULLHEIGHT ? table.Height() : VisibleBottom();
    redraw.m_corner = CRect(table.left + frame - 1, table.top + frame - 1, table.left + redraw.m_rowHeadWidth,
                            table.top + redraw.m_headHeight);
    // A printout starts at the first row and the left edge, wherever the window happens to be
    // scrolled.
    redraw.m_scrollX = printing ? 0 : HScrollPos();
    const int first = printing ? 0 : FirstVisibleRow();
    redraw.m_topRow = first;
    CRect clip;
    const int kind = dc->GetClipBox(&clip);
    if (printing) {
        redraw.m_clip = table;
        redraw.m_firstRow = first;
        redraw.m_lastRow = NumRows() - 1;
        return;
    }
    // Without a usable clip box the whole table is drawn: as many rows as fit below the heading,
    // plus one for a row that is cut off.
    if (kind == NULLREGION || kind == ERROR) {
        redraw.m_clip = table;
        redraw.m_firstRow = first;
        redraw.m_lastRow = first + (table.Height() - redraw.m_headHeight) / redraw.m_rowHeight + 1;
    } else {
        redraw.m_clip = clip;
        const int top = std::max(static_cast<int>(clip.top), redraw.m_headHeight);
        redraw.m_firstRow = (top - redraw.m_headHeight) / redraw.m_rowHeight + first;
        // The extra row covers a clip that begins and ends inside rows. With a heading of 20, rows
        // of 18 and row 5 first, a clip from 73 to 93 gives first row 53 / 18 + 5 = 7 and last row
        // 7 + 1 + 1 = 9, and row 9 does begin at 92.
        redraw.m_lastRow = redraw.m_firstRow + (clip.bottom - top) / redraw.m_rowHeight + 1;
    }
    redraw.m_firstRow = std::max(redraw.m_firstRow, 0);
    // In an empty table the last row becomes -1, below the first, so the range holds no rows.
    redraw.m_lastRow = std::min(redraw.m_lastRow, NumRows() - 1);
}

// The first match wins: no data, then the row being deleted, then faulted data, the automatic row,
// and last the host's own highlighting. A cell without data is reported as unselected.
eTableTextStyles TableInteractor::GetCellTextStyle(const CellDef& cell, int* selected) {
    int isSelected = 0;
    eTableTextStyles style = TextNormal;
    if (!m_notify->CellHasData(cell)) {
        // The row being deleted counts as selected although DeleteSelRows has already taken it out
        // of the selection; this keeps it marked while the host is asked. The null test stops a
        // cell without a row from matching when no deletion is under way.
        style = TextNoData;
    } else if (cell.m_row && cell.m_row == m_deletingRow) {
        isSelected = 1;
        style = TextHighlighted;
    } else {
        isSelected = IsCellInSelection(cell);
        if (m_drawable.GetDrawInfo()->IsDataFaulted(cell.m_row, cell.m_col)) {
            style = TextFaulted;
        } else if ((m_styles & TS_HIGHLIGHTAUTO) && cell.m_row && cell.m_row == m_autoRow) {
            style = TextHighlighted;
        } else if (IsDataHighlighted(cell)) {
            style = TextHighlighted;
        }
    }
    if (selected) {
        *selected = isSelected;
    }
    return style;
}

void TableInteractor::DrawCell(CDC* dc, RowDef* row, ColDef* column, const CRect& cell, CRect& text) {
    int selected = 0;
    const eTableTextStyles style = GetCellTextStyle(CellDef(row, column, CellDef::Data, 0), &selected);
    if (style == TextNoData) {
        dc->FillSolidRect(&cell, kNoDataGrey);
        return;
    }
    if (column->FieldType() == FieldDef::Boolean) {
        m_drawInfo.DrawCheckBox(dc, row, column, cell);
        return;
    }
    const DefTable* def = m_drawable.GetDefTable();
    const TableWindowLook& look = def->m_look;
    // Declared before the scope so that it is destroyed after it: a GDI font must not be deleted
    // while it is selected into a device context.
    CFont highlightFont;
    DCScope scope(dc);
    // A selected cell in normal style gets no fill here, because OnEraseBkgnd has already laid the
    // selection colour under it. Printing ignores the selection.
    if (!dc->IsPrinting() && selected) {
        if (style == TextFaulted) {
            dc->FillSolidRect(&cell, look.faultBk);
        } else if (style == TextHighlighted) {
            dc->FillSolidRect(&cell, look.highlight);
        }
        // A row's own colour is the background of its unselected cells and becomes the text colour
        // once they are selected. System colours override it in both cases.
        scope.TextColor(look.systemColors                 ? GetSysColor(COLOR_WINDOW)
                        : row->m_color != RowDef::NoColor ? row->m_color
                                                          : look.selectedText);
    } else {
        if (row->m_color != RowDef::NoColor && !look.systemColors) {
            dc->FillSolidRect(&cell, row->m_color);
        }
        if (style == TextHighlighted) {
            scope.TextColor(look.highlight);
            def->CreateFont(dc, highlightFont, DefTable::FontHighlighted);
            scope.Select(&highlightFont);
        }
    }
    m_drawable.DrawCell(dc, row, column, cell, text);
}

void TableInteractor::DrawCellFocus(CDC* dc, const CellDef& cell) const {
    CRect rect;
    if (!CalcCellRect(dc, cell, rect, nullptr, FALSE)) {
        return;
    }
    rect.left += 1;
    rect.top += 1;
    // Together with the two lines above this insets the left and top by 2 and the right and bottom
    // by 1: a cell (10, 20, 60, 38) gets its mark at (12, 22, 59, 37).
    rect.DeflateRect(1, 1);
    DCScope scope(dc);
    scope.BkColor(RGB(255, 255, 255));
    dc->DrawFocusRect(&rect);
}

void TableInteractor::DrawInvertCell(CDC* dc, const CellDef& cell) {
    CRect rect;
    if (cell.m_position == CellDef::Data && CalcCellRect(dc, cell, rect, nullptr, TRUE) &&
        rect.top >= m_drawable.HeadHeight()) {
        m_window.InvalidateRect(&rect, TRUE);
    }
}

void TableInteractor::DrawInvertRow(CDC* dc, RowDef* row, BOOL) {
    const int index = RowIndex(row);
    if (index >= 0) {
        // InvalidateRows counts from the first visible row, hence the subtraction.
        InvalidateRows(dc, index - FirstVisibleRow(), index - FirstVisibleRow(), TRUE);
    }
}

void TableInteractor::RedrawRange(const CRect& range) {
    if (!m_window.GetSafeHwnd()) {
        return;
    }
    CClientDC dc(&m_window);
    CRect area;
    if (CalcRangeRect(&dc, range, area)) {
        m_window.InvalidateRect(&area, TRUE);
    }
}

// The range includes its right and bottom cells. The empty range, -1 on all sides, fails the first
// test and gives FALSE.
BOOL TableInteractor::CalcRangeRect(CDC* dc, const CRect& range, CRect& area) const {
    if (range.left < 0 || range.top < 0 || range.right >= NumCols() || range.bottom >= NumRows()) {
        return FALSE;
    }
    // A hidden column at either end has no place: the range's edges are its outermost shown columns.
    int left = range.left, right = range.right;
    while (left <= right && m_drawable.GetCol(left)->m_hidden) {
        ++left;
    }
    while (right >= left && m_drawable.GetCol(right)->m_hidden) {
        --right;
    }
    CRect topLeft, bottomRight;
    // If every column in the range is hidden, left has passed right and there is no area to
    // return.
    if (left > right || !CalcCellRect(dc, DataCell(left, range.top), topLeft, nullptr, TRUE) ||
        !CalcCellRect(dc, DataCell(right, range.bottom), bottomRight, nullptr, TRUE)) {
        return FALSE;
    }
    area = CRect(topLeft.left, topLeft.top, bottomRight.right, bottomRight.bottom);
    return TRUE;
}

void TableInteractor::DrawSelectedCells(CDC*, const CTableRedraw&) {
    RedrawRange(m_cellRange);
}

BOOL TableInteractor::DrawColHeadFrame(CDC* dc, ColDef* column, BOOL pressed) {
    CellDef heading;
    heading.Set(column, 0);
    CRect rect, full;
    // rect is the part of the heading that shows and full is the whole heading; with no width
    // showing there is nothing to draw.
    if (!column || !CalcCellRect(dc, heading, rect, &full, TRUE) || rect.right <= rect.left) {
        return FALSE;
    }
    if (rect.left > full.left) {
        // Partly under the frozen columns: the frame's left edge is not there to draw.
        CPen light(PS_SOLID, 1, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        CPen dark(PS_SOLID, 1, GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        DCScope scope(dc);
        scope.Select(&light);
        dc->MoveTo(rect.left, rect.top + 1);
        dc->LineTo(rect.right - 1, rect.top + 1);
        dc->SelectObject(&dark);
        dc->MoveTo(rect.left, rect.bottom - 1);
        dc->LineTo(rect.right - 1, rect.bottom - 1);
        dc->LineTo(rect.right - 1, rect.top);
    } else {
        m_drawable.Draw3DFrame(dc, rect, pressed);
    }
    return TRUE;
}

BOOL TableInteractor::IsDataHighlighted(const CellDef& cell) {
    return m_notify->IsDataHighlighted(cell);
}

BOOL TableInteractor::IsDataFaulted(RowDef* row, ColDef* column) {
    return m_notify->IsDataFaulted(row, column);
}
