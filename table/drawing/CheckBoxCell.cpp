/*
 * Paints a cell in a fixed order: read the value, size the box, fill the background, then copy one
 * tile out of a bitmap shared by all cells. A check that fails before the fill leaves the cell
 * untouched. The measured box gives both the tile's source rectangle and the size to draw, and
 * printing branches off before a memory DC is made.
 */
#include "table/drawing/CheckBoxCell.h"

#include "foundation/MBitmap.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/fields/FieldDef.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>

namespace {

// The system bitmap holds 4 columns and 3 rows of boxes.
constexpr int kTileColumns = 4;
constexpr int kTileRows = 3;
// Logical pixels per inch of the screen the boxes are drawn for.
constexpr int kScreenPerInch = 96;

// Loaded once and kept for the life of the process.
CBitmap& Boxes() {
    static CBitmap boxes;
    static const bool loaded = boxes.LoadOEMBitmap(OBM_CHECKBOXES) != 0;
    (void)loaded;
    return boxes;
}

// The tile of a value: unticked and ticked, enabled or greyed.
CPoint Tile(int value, BOOL enabled) {
    if (enabled) {
        return value ? CPoint(1, 0) : CPoint(0, 0);
    }
    // Tiles count from 0, so a greyed tick is the fourth column of the third row.
    return value ? CPoint(3, 2) : CPoint(1, 2);
}

} // namespace

CSize CheckBoxCell::BoxSize() {
    BITMAP bm{};
    if (!Boxes().GetBitmap(&bm)) {
        return CSize(0, 0);
    }
    return CSize(bm.bmWidth / kTileColumns, bm.bmHeight / kTileRows);
}

void CheckBoxCell::Draw(CDC* dc, const FieldDef* field, const void* data, const CRect& cell, BOOL enabled) {
    int value = 0;
    if (!field || field->Get(data, value) != 0 || (value != 0 && value != 1)) {
        return;
    }
    const CSize box = BoxSize();
    if (box.cx <= 0 || box.cy <= 0) {
        return;
    }
    CSize shown = box;
    // A box of 13 pixels becomes 13 * 1000 / 96 = 135 thousandths of an inch, then the printer's
    // units.
    if (dc->IsPrinting()) {
        // The box as large on paper as on the screen.
        shown = DefTable::ThousandthsToLogical(
            dc, CSize(box.cx * 1000 / kScreenPerInch, box.cy * 1000 / kScreenPerInch));
    }
    // One side too large shrinks both: a 13 by 13 box in a cell of 20 by 10 becomes 10 by 10. A
    // cell with no room gives 0, which leaves only the background.
    if (shown.cx > cell.Width() || shown.cy > cell.Height()) {
        const int side = std::max(0, std::min(cell.Width(), cell.Height()));
        shown = CSize(side, side);
    }
    dc->FillSolidRect(&cell, GetSysColor(COLOR_BTNFACE));
    if (shown.cx == 0) {
        return;
    }
    const CPoint tile = Tile(value, enabled);
    const CRect source(tile.x * box.cx, tile.y * box.cy, (tile.x + 1) * box.cx, (tile.y + 1) * box.cy);
    const CPoint at(cell.left + (cell.Width() - shown.cx) / 2, cell.top + (cell.Height() - shown.cy) / 2);
    const CRect dest(at, shown);
    if (dc->IsPrinting()) {
        MBitmap bitmap;
        if (bitmap.LoadBitmap(Boxes())) {
            bitmap.Paint(dc, dest, source, nullptr, SRCCOPY);
        }
        return;
    }
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) {
        return;
    }
    // Declared after the memory DC, so the scope ends first, while that DC still exists.
    DCScope scope(&memory);
    scope.Select(&Boxes());
    if (shown == box) {
        dc->BitBlt(dest.left, dest.top, box.cx, box.cy, &memory, source.left, source.top, SRCCOPY);
    } else {
        dc->StretchBlt(dest.left, dest.top, shown.cx, shown.cy, &memory, source.left, source.top, box.cx,
                       box.cy, SRCCOPY);
    }
}
