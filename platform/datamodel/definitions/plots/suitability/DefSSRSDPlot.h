// DefSSRSDPlot: the system-suitability %RSD plot: one bar per selected field, a plot per group
// of injections. DefSSOverallRSD folds the groups into one plot of ranges and means.
#pragma once

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/types/Missing.h"

class DefSSRSDPlot : public DrawDef2D {
    DECLARE_SERIAL(DefSSRSDPlot)
public:
    DefSSRSDPlot() : DefSSRSDPlot(nullptr) {}
    explicit DefSSRSDPlot(LPCTSTR name) : DrawDef2D(name) {}

    void Serialize(CArchive& ar) override;

    FieldDefPtrs m_fields{1}; // the fields whose %RSD is plotted, in order
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_faultTextColor = RGB(255, 0, 0); // names of faulted fields
    LOGPEN m_barPen{PS_SOLID, {0, 0}, RGB(0, 0, 128)};
    LOGPEN m_faultBarPen{PS_SOLID, {0, 0}, RGB(192, 0, 0)};
    LOGBRUSH m_barBrush{BS_SOLID, RGB(96, 128, 224), 0};
    LOGBRUSH m_faultBarBrush{BS_SOLID, RGB(240, 128, 128), 0};
    // Peak rejection: acceptance of peak types 2, 3, 1, 4, 5, 6 and two minimums
    // (-50000.0 for none).
    int m_acceptTypes[6] = {1, 1, 1, 1, 1, 1};
    double m_rejectMin1 = kMissing;
    double m_rejectMin2 = kMissing;
};

class DefSSOverallRSD : public DefSSRSDPlot {
    DECLARE_SERIAL(DefSSOverallRSD)
public:
    DefSSOverallRSD() : DefSSOverallRSD(nullptr) {}
    explicit DefSSOverallRSD(LPCTSTR name) : DefSSRSDPlot(name) {}

    void Serialize(CArchive& ar) override;

    LOGPEN m_rangePen{PS_SOLID, {0, 0}, RGB(0, 0, 128)};
    LOGPEN m_faultRangePen{PS_SOLID, {0, 0}, RGB(192, 0, 0)};
    int m_markerSize = 80; // logical units
    int m_faultMarkerSize = 80;
};
