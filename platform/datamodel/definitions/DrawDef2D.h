// DrawDef2D: the definition of a 2-D plot: axis limits and scaling switches, titles,
// fills, frame and grid, the pen table, the marker tables, the legend and the pen pool.
//
// Archive, after the DrawDef part: limits, titles, pens and switches, the pen and marker
// tables, title and legend placement, the legend fields and the order-by keys; from schema 3
// on, then the axis automatic flags, the legend title and the legend choice. Every 2-D plot
// class shares one schema number (its own part reads the same number), so a class's schema
// says which of these parts its archive holds. Before schema 3 an axis was automatic while
// both its limits were missing (kMissing).
#pragma once

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/FRect.h"
#include "platform/framework/types/Missing.h"

class DrawDef2D : public DrawDef {
    DECLARE_SERIAL(DrawDef2D)
public:
    enum { PenCount = 16, MarkerCount = 8 };
    // The first schema whose archive holds the automatic flags and the legend title and choice.
    enum { LegendSchema = 3 };

    DrawDef2D();
    explicit DrawDef2D(LPCTSTR name);
    DrawDef2D(const DrawDef2D&) = default;
    DrawDef2D& operator=(const DrawDef2D&) = default;

    void Serialize(CArchive& ar) override;

    // The fields through which the scaling and legend pages exchange the definition's numbers and
    // its legend's title, by id. A limit's missing value (kMissing) reads as automatic.
    enum FieldId : UINT {
        ScalingPctField = 29441, // the peak-scaling percentage
        XMinField = 29442,
        YMaxField = 29443,
        XMaxField = 29444,
        YMinField = 29445,
        NormValueField = 29458,
        LegendTitleField = 29459, // a text
    };
    static const FieldDefs& GetFieldDefs();

    // Hands out the lowest pen number not handed out yet; when every pen is out, the
    // numbers repeat in turn. ReturnPen gives a number back.
    int GetPen();
    void ReturnPen(int pen);
    const LOGPEN& Pen(int pen) const { return m_pens[pen >= 0 && pen < PenCount ? pen : 0]; }

    // Axis limits: left x minimum, top y maximum, right x maximum, bottom y minimum.
    FRect m_limits{kMissing, kMissing, kMissing, kMissing};
    // An automatic axis takes its range from the data; the scaling page then sets both its limits
    // to the missing value.
    int m_xAuto = 1, m_yAuto = 1;
    int m_xIndividual = 0;     // every object keeps its own x range
    int m_yIndividual = 0;     // every object keeps its own y range
    int m_yNormalize = 0;      // y ranges normalised (with m_yIndividual)
    double m_normFactor = 1.0; // normalisation factor
    double m_normX = kMissing; // x of the normalisation reference value
    int m_wholeRange = 0;      // curve extent: y range from the whole curve, not the x range shown
    int m_yScaling = 0;        // peak scaling mode (0 whole curve, 1 to 4) / calibration y scaling
    double m_yScalingPct = 100.0;
    int m_xScale = 1, m_yScale = 1;
    int m_showXTitle = 1, m_showYTitle = 1;
    CString m_xTitle, m_yTitle;
    int m_rotation = 0;   // quarter turns 0..3
    int m_multiCurve = 2; // 0 single, 1 stacked, 2 overlay
    int m_zOffsetOn = 0, m_zGrid = 0, m_zAngle = 45, m_zOffset = 10;
    int m_noBackFill = 0;
    COLORREF m_backColor = RGB(255, 255, 255);
    int m_noAreaFill = 0;
    COLORREF m_areaColor = RGB(255, 255, 255);
    int m_frame = 1;
    LOGPEN m_framePen{PS_SOLID, {0, 0}, RGB(0, 0, 0)};
    int m_grid = 0;
    LOGPEN m_gridPen{PS_DOT, {0, 0}, RGB(192, 192, 192)};
    int m_printNoFill = 0; // print without background fills
    LOGPEN m_scalePen{PS_SOLID, {0, 0}, RGB(0, 0, 0)};
    COLORREF m_scaleTextColor = RGB(0, 0, 0);
    COLORREF m_titleTextColor = RGB(0, 0, 0);
    COLORREF m_labelTextColor = RGB(0, 0, 0);
    CString m_title;  // the plot's title
    int m_line = 1;   // curves drawn as connected lines
    int m_points = 0; // curves drawn as markers
    LOGPEN m_pens[PenCount];
    LOGPEN m_markerPens[MarkerCount];
    LOGBRUSH m_markerBrushes[MarkerCount];
    int m_markerSizes[MarkerCount];
    // The legend of a report plot: its side (0 bottom, 1 right, 2 top, 3 left), background,
    // and the fields whose values make each curve's legend line.
    int m_titleSide = 0;  // 0 top, 1 left, 2 bottom, 3 right
    int m_titleAlign = 1; // 0 left, 1 centred, 2 right
    int m_transparentTitle = 1;
    COLORREF m_titleBackColor = RGB(255, 255, 255);
    int m_legendSide = 0;
    int m_transparentLegend = 1;
    COLORREF m_legendBackColor = RGB(255, 255, 255);
    FieldDefPtrs m_legendFields{1};
    CString m_legendTitle;
    int m_legendChoice = 0; // 0..2
    // The fields that order the reported objects; none keeps the run's order.
    FieldDefPtrs m_orderBy{1};

private:
    void SerializeLegend(CArchive& ar, UINT schema);

    unsigned m_pensOut = 0; // pool: bit i set while pen i is handed out
    int m_nextShared = 0;
};
