// CRectTracker: the selection frame of an object in a layout editor: its rectangle in
// device units, a style word and the size of its handles. Draw paints the frame.
#pragma once

#include "platform/mfc/objects/CRect.h"

class CDC;

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1, dottedLine = 2, hatchedBorder = 4, resizeInside = 8, resizeOutside = 16, hatchInside = 32
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT rect, UINT style) : m_rect(*rect), m_nStyle(style) {}

    // The frame in device units of `dc`: a solid or dotted line, handles when resizable.
    void Draw(CDC* dc) const;

    CRect m_rect;
    UINT m_nStyle = solidLine;
    CSize m_sizeMin{0, 0};
    int m_nHandleSize = 8;
};
