// CheckBoxCell: a boolean cell drawn as the system's check box: a 0 or 1 read from the host
// object through the column's field becomes an empty or a ticked box (greyed while the
// table is disabled); any other value draws nothing. On paper the box keeps its size on
// screen and goes out through MBitmap.
#pragma once

#include "platform/mfc/objects/CRect.h"

class CDC;
class FieldDef;

class CheckBoxCell {
public:
    // Fills the cell with the button face colour and centres the box in it, shrunk (square)
    // when the cell is too small.
    static void Draw(CDC* dc, const FieldDef* field, const void* data, const CRect& cell, BOOL enabled);
    // One box of the system check-box bitmap, in screen pixels.
    static CSize BoxSize();
};
