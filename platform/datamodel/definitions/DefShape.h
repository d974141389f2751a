// DefShape: what a line and a rectangle on a report page share: the pen, and the
// background painted behind a styled pen or a hatched fill unless it is transparent.
// DefLine adds the direction, DefRect the fill.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"

class DefShape : public DrawDef {
    DECLARE_SERIAL(DefShape)
public:
    DefShape() : DefShape(nullptr) {}
    explicit DefShape(LPCTSTR name) : DrawDef(name) {}

    void Serialize(CArchive& ar) override;

    int m_transparent = 1;
    COLORREF m_backColor = RGB(255, 255, 255);
    LOGPEN m_pen{PS_SOLID, {0, 0}, RGB(0, 0, 0)};
};

class DefLine : public DefShape {
    DECLARE_SERIAL(DefLine)
public:
    // 0 horizontal through the middle, 1 vertical through the middle, 2 top-left to
    // bottom-right, 3 bottom-left to top-right.
    enum Direction { Horizontal = 0, Vertical = 1, Falling = 2, Rising = 3 };

    DefLine() : DefLine(nullptr) {}
    explicit DefLine(LPCTSTR name) : DefShape(name) {}

    void Serialize(CArchive& ar) override;

    int m_direction = Horizontal;
};

class DefRect : public DefShape {
    DECLARE_SERIAL(DefRect)
public:
    DefRect() : DefRect(nullptr) {}
    explicit DefRect(LPCTSTR name) : DefShape(name) {}

    void Serialize(CArchive& ar) override;

    LOGBRUSH m_brush{BS_HOLLOW, RGB(255, 255, 255), 0};
};
