// GrobLook: the pen, font, brush, text colour and alignment a plot's data grob draws with,
// selected together for the length of its drawing and put back together.
#pragma once

#include "platform/mfc/drawing/GdiSelection.h"

class GrobLook {
public:
    GrobLook(CDC* dc, CPen* pen, CFont* font, CBrush* brush, COLORREF text, UINT align)
        : m_modes(dc), m_brush(dc), m_font(dc), m_pen(dc) {
        m_pen.Select(pen);
        m_font.Select(font);
        m_brush.Select(brush);
        m_modes.TextColor(text);
        m_modes.TextAlign(align);
    }

private:
    // Members end in reverse: the objects go back in the order selected, the alignment and the
    // colour after them.
    DCScope m_modes, m_brush, m_font, m_pen;
};
