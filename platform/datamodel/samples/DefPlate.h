// DefPlate: how a sample plate is shown: the plate body's colour and outline, the wells'
// fill and outline, the label colour and the switches for labels and transparency. The
// labels take the definition's first font.
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"

class DefPlate : public DrawDef {
    DECLARE_SERIAL(DefPlate)
public:
    DefPlate() : DefPlate(nullptr) {}
    explicit DefPlate(LPCTSTR name) : DrawDef(name) {}

    void Serialize(CArchive& ar) override;

    int m_transparent = 0; // no background fill and a hollow plate body
    COLORREF m_plateColor = RGB(224, 224, 224);
    LOGPEN m_platePen{PS_SOLID, {1, 0}, RGB(0, 0, 0)};
    int m_platePenShown = 1; // 0 draws the body without outline
    COLORREF m_labelColor = RGB(0, 0, 0);
    int m_transparentPrinting = 1; // printed as if transparent, whatever the screen shows
    LOGBRUSH m_wellBrush{BS_SOLID, RGB(255, 255, 192), 0};
    LOGPEN m_wellPen{PS_SOLID, {1, 0}, RGB(0, 0, 128)};
    int m_labelsShown = 1;
};
