// DefSSSumPlot: the system-suitability summary plot: one plotted field against the injection
// number (or a horizontal field), one plot per group of injections, drawn as bars, markers
// and joining lines with the suitability limit lines and a fitted or mean line.
// DefSSPeakPlot: the system-suitability peak plot: each accepted peak's chromatogram zoomed
// to the peak, with its tangent lines and a block of the peak's field values.
#pragma once

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/PeakReject.h"

#include <memory>

class DefSSSumPlot : public DrawDef2D {
    DECLARE_SERIAL(DefSSSumPlot)
public:
    // The limit lines in the order of their switches and labels.
    enum LimitLine { LowerLine, UpperLine, FourthLine, ThirdLine, FifthLine, LimitLineCount };
    enum FitKind { FitLine = 0, MeanLine = 1 };

    DefSSSumPlot() : DefSSSumPlot(nullptr) {}
    explicit DefSSSumPlot(LPCTSTR name) : DrawDef2D(name) {}
    DefSSSumPlot(const DefSSSumPlot& other);
    DefSSSumPlot& operator=(const DefSSSumPlot& other);

    void Serialize(CArchive& ar) override;

    std::unique_ptr<FieldDef> m_field;  // the plotted field; null: none
    int m_indexAxis = 1;                // rows stand at 1, 2, ...; else at the horizontal field
    std::unique_ptr<FieldDef> m_xField; // the horizontal field; null: none
    int m_labels = 0;
    FieldDefPtrs m_labelFields{1}; // the texts under each bar
    CString m_tableName;           // the table the definition reports on
    int m_fit = 0;
    int m_fitKind = FitLine;
    PeakReject m_reject;
    int m_bars = 1, m_markers = 0, m_lines = 0;
    int m_limitLines[LimitLineCount] = {1, 1, 0, 0, 0};
    CString m_limitLabels[LimitLineCount];
    int m_markerSize = 80, m_faultMarkerSize = 120; // logical units
    LOGPEN m_barPen{PS_SOLID, {0, 0}, RGB(0, 0, 128)};
    LOGPEN m_faultBarPen{PS_SOLID, {0, 0}, RGB(192, 0, 0)};
    LOGBRUSH m_barBrush{BS_SOLID, RGB(96, 128, 224), 0};
    LOGBRUSH m_faultBarBrush{BS_SOLID, RGB(240, 128, 128), 0};
    COLORREF m_labelColor = RGB(0, 0, 0);
    COLORREF m_faultLabelColor = RGB(192, 0, 0);
    COLORREF m_fitTextColor = RGB(0, 0, 0);
    COLORREF m_limitLabelColor = RGB(0, 0, 0);

private:
    void CopyFields(const DefSSSumPlot& other);
};

class DefSSPeakPlot : public DrawDef2D {
    DECLARE_SERIAL(DefSSPeakPlot)
public:
    DefSSPeakPlot() : DefSSPeakPlot(nullptr) {}
    explicit DefSSPeakPlot(LPCTSTR name) : DrawDef2D(name) {}

    void Serialize(CArchive& ar) override;

    FieldDefPtrs m_fields{1}; // the lines of the peak information block
    COLORREF m_textColor = RGB(0, 0, 0);
    LOGPEN m_tangentPen{PS_SOLID, {0, 0}, RGB(192, 0, 0)};
    PeakFilterDef m_peakFilter;
};
