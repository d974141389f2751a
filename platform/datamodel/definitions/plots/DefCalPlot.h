// Calibration plot definitions: which points are shown, for LC, GPC and PDA curves.
#pragma once

#include "platform/datamodel/definitions/DrawDef2D.h"

class DefCalPlot : public DrawDef2D {
    DECLARE_SERIAL(DefCalPlot)
public:
    DefCalPlot() : DefCalPlot(nullptr) {}
    explicit DefCalPlot(LPCTSTR name) : DrawDef2D(name) { m_points = 1; }

    void Serialize(CArchive& ar) override;

    int m_showUnmarked = 1;
    int m_showMarked = 1;
    // Curves of a report: 0 one plot each, 1 all in one plot in one pen, 2 all in one plot
    // with a pen each.
    int m_overlay = 0;
};

class DefLCCalPlot : public DefCalPlot {
    DECLARE_SERIAL(DefLCCalPlot)
public:
    DefLCCalPlot() : DefLCCalPlot(nullptr) {}
    explicit DefLCCalPlot(LPCTSTR name) : DefCalPlot(name) {}

    void Serialize(CArchive& ar) override;

    int m_showAverages = 1;
    int m_showErrorBars = 1;
};

class DefGPCCalPlot : public DefCalPlot {
    DECLARE_SERIAL(DefGPCCalPlot)
public:
    DefGPCCalPlot() : DefGPCCalPlot(nullptr) {}
    explicit DefGPCCalPlot(LPCTSTR name) : DefCalPlot(name) {}
};

// The viscosity-law view of a GPC calibration.
class DefGPCViscCalPlot : public DefGPCCalPlot {
    DECLARE_SERIAL(DefGPCViscCalPlot)
public:
    DefGPCViscCalPlot() : DefGPCViscCalPlot(nullptr) {}
    explicit DefGPCViscCalPlot(LPCTSTR name) : DefGPCCalPlot(name) {}
};

// The calibration plot of a PDA library search, shown in the interactive views only.
class DefPdaCalPlot : public DefCalPlot {
    DECLARE_SERIAL(DefPdaCalPlot)
public:
    DefPdaCalPlot() : DefPdaCalPlot(nullptr) {}
    explicit DefPdaCalPlot(LPCTSTR name) : DefCalPlot(name) {}
};
