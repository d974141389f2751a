// DefGPCDistPlot: the molecular-weight distribution plot: up to eight y fields of the
// distribution over one x field, one plot per peak or all peaks overlaid; DefGPCGenDistPlot
// also names its x field. The light-scattering conformation, Rayleigh and Debye plots and
// the viscosity-law plot are distribution plots of their own kinds.
#pragma once

#include "platform/datamodel/definitions/DrawDef2D.h"

class DefGPCDistPlot : public DrawDef2D {
    DECLARE_SERIAL(DefGPCDistPlot)
public:
    enum { YFieldCount = 8 };

    DefGPCDistPlot() : DefGPCDistPlot(nullptr) {}
    explicit DefGPCDistPlot(LPCTSTR name);

    void Serialize(CArchive& ar) override;

    CString m_yFields[YFieldCount];     // names of the distribution's fields; empty: no curve
    int m_overlay = 0;                  // all peaks in one plot
    CString m_legendTexts[YFieldCount]; // the legend of a plot of one peak, a line per curve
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

    CString m_xField; // the distribution's field on x, by name
};

class DefGPCLSConformPlot : public DefGPCDistPlot {
    DECLARE_SERIAL(DefGPCLSConformPlot)
public:
    DefGPCLSConformPlot() : DefGPCLSConformPlot(nullptr) {}
    explicit DefGPCLSConformPlot(LPCTSTR name) : DefGPCDistPlot(name) {}
};

class DefGPCLSRayPlot : public DefGPCDistPlot {
    DECLARE_SERIAL(DefGPCLSRayPlot)
public:
    DefGPCLSRayPlot() : DefGPCLSRayPlot(nullptr) {}
    explicit DefGPCLSRayPlot(LPCTSTR name) : DefGPCDistPlot(name) {}

    void Serialize(CArchive& ar) override;

    CString m_xField; // the distribution's field on x, by name; empty: the plot's own
};

class DefGPCLSDebeyePlot : public DefGPCDistPlot {
    DECLARE_SERIAL(DefGPCLSDebeyePlot)
public:
    DefGPCLSDebeyePlot() : DefGPCLSDebeyePlot(nullptr) {}
    explicit DefGPCLSDebeyePlot(LPCTSTR name) : DefGPCDistPlot(name) {}
};

class DefGPCVLawPlot : public DefGPCDistPlot {
    DECLARE_SERIAL(DefGPCVLawPlot)
public:
    DefGPCVLawPlot() : DefGPCVLawPlot(nullptr) {}
    explicit DefGPCVLawPlot(LPCTSTR name) : DefGPCDistPlot(name) {}
};
