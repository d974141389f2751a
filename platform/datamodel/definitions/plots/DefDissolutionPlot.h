// DefDissolutionPlot: the dissolution plot: the dissolved amount or percentage of each
// component against the sampling time, one series per bath and vessel, with the baths'
// limit points and final points read from the sample-set method.
//
// Archive (schema 1), after the DrawDef2D part: the selected fields, the sort fields, the
// overlay mode, the legend and claimed-amount legend switches, the three together switches,
// the y mode, the marker switch, size and brush, the line switch, the final-point switch,
// size and brush, the limit switch, size, brush and pen, and the final-point and
// limit label colours.
#pragma once

#include "platform/datamodel/definitions/DrawDef2D.h"

class DefDissolutionPlot : public DrawDef2D {
    DECLARE_SERIAL(DefDissolutionPlot)
public:
    // Fonts by number: 4 the limit label, 5 the final-point label.
    enum { FontSpecLabel = 4, FontFinalLabel = 5 };
    enum { OverlayNone = 0, OverlayEach = 1, OverlayOnce = 2 };

    DefDissolutionPlot() : DefDissolutionPlot(nullptr) {}
    explicit DefDissolutionPlot(LPCTSTR name) : DrawDef2D(name) {}

    void Serialize(CArchive& ar) override;

    FieldDefPtrs m_fields{1};     // selected fields, fetched with the required ones
    FieldDefPtrs m_sortFields{1}; // further sort keys after the required ones
    int m_overlay = OverlayEach;  // 0 one colour for all series; 2 also labels once per plot
    int m_legend = 1;
    int m_claimedLegend = 0;
    int m_bathsTogether = 0; // nonzero: series of different baths share a plot
    int m_vesselsTogether = 1;
    int m_channelsTogether = 0;
    int m_yMode = 1; // 0 dissolved amount, nonzero dissolved percent
    int m_markers = 1;
    int m_markerSize = 60; // logical units, the diameter
    LOGBRUSH m_markerBrush{BS_SOLID, RGB(0, 0, 0), 0};
    int m_lines = 1;
    int m_finalPoint = 0;
    int m_finalMarkerSize = 80;
    LOGBRUSH m_finalBrush{BS_SOLID, RGB(0, 0, 0), 0};
    int m_spec = 1;
    int m_specMarkerSize = 80;
    LOGBRUSH m_specBrush{BS_SOLID, RGB(255, 0, 0), 0};
    LOGPEN m_specPen{PS_SOLID, {0, 0}, RGB(255, 0, 0)};
    COLORREF m_finalTextColor = RGB(0, 0, 0);
    COLORREF m_specTextColor = RGB(255, 0, 0);
};
