// DefGPCDistPlot: the molecular-weight distribution plot: up to eight y fields of the
// distribution over one x field; DefGPCGenDistPlot also names its x field.
#pragma once

#include "platform/datamodel/DrawDef2D.h"

class DefGPCDistPlot : public DrawDef2D {
    DECLARE_SERIAL(DefGPCDistPlot)
public:
    enum { YFieldCount = 8 };

    DefGPCDistPlot() : DefGPCDistPlot(nullptr) {}
    explicit DefGPCDistPlot(LPCTSTR name);

    void Serialize(CArchive& ar) override;

    CString m_yFields[YFieldCount]; // names of the distribution's fields; empty: no curve
    int m_distYScale = 1;
    int m_altAxis = 0;
    int m_xReversed = 1;
    int m_showMarkerLines = 0;
    int m_showMarkerTicks = 1;
};

class DefGPCGenDistPlot : public DefGPCDistPlot {
    DECLARE_SERIAL(DefGPCGenDistPlot)
public:
    DefGPCGenDistPlot() : DefGPCGenDistPlot(nullptr) {}
    explicit DefGPCGenDistPlot(LPCTSTR name) : DefGPCDistPlot(name) {}

    void Serialize(CArchive& ar) override;

    CString m_xField;
};
