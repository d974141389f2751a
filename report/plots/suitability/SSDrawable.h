// SSDrawable: the system-suitability summary plot: one position per row along the horizontal
// axis (the injection number or a horizontal field's value), the plotted field's value along
// the vertical one; positions are ticked and labelled at whole numbers only. The limit lines'
// labels stand in a strip beside the plot, past the lines' ends, and the automatic axis leaves
// room above the bars for their labels.
// BarGrob: the figures of one row group: a bar or marker per row (out-of-limit values in
// their own pen and brush), joining lines, a label per bar, the limit lines and the fitted or
// mean line with its texts; the labels of the limit lines, in the strip its drawable gives.
#pragma once

#include "graphics/drawing/Grob.h"
#include "report/plots/chromatograms/WholeScaleDrawable.h"

#include <vector>

class BarGrob;
class DefSSSumPlot;
class PlotLimit;
class RgAssist;
class RowArray;

class SSDrawable : public WholeScaleDrawable {
public:
    explicit SSDrawable(DefSSSumPlot* def);

    // Lays the plot out in `rect` less the strip of its limit lines' labels, with room above the
    // bars for their labels.
    int SetBoundingRect(const CRect& rect, CDC* dc) override;
    // Writes the limit lines' labels in their strip once the plot area no longer clips.
    void DrawViewport(CDC* dc) override;

private:
    BarGrob* Bars() const;
    // Takes the strip for the limit lines' labels off `rect`, on the side where the lines end.
    CRect TakeLimitStrip(const CRect& rect, int room);

    DefSSSumPlot* m_ssDef;
    CRect m_limitStrip{0, 0, 0, 0};
};

class BarGrob : public Grob {
public:
    // The pens of the definition's table it draws lines with.
    enum { JoinPen, FifthLimitPen, FitPen, MiddleLimitsPen, OuterLimitsPen, PenCount };

    BarGrob(RowArray* group, PlotLimit* limit, RgAssist* assist)
        : m_group(group), m_limit(limit), m_assist(assist) {}

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;

    // The horizontal position of row i: i + 1 on the index axis, else the horizontal
    // field's value (-50000.0 when missing).
    static double Position(const DefSSSumPlot* def, const void* row, int i);
    // The plotted value of a row; -50000.0 when missing.
    static double Value(const DefSSSumPlot* def, const void* row);
    // Whether the plotted field is a number.
    static int IsOkDataType(const DefSSSumPlot* def);

    // Device units along the limit lines that their labels need beside the plot; 0 when none
    // has a label.
    int LimitLabelRoom(CDC* dc, DefSSSumPlot* def) const;
    // Device units above the highest bar or line that the bar labels need, with the fit's texts
    // above them; 0 without bar labels.
    int BarLabelRoom(CDC* dc, DefSSSumPlot* def) const;
    // The share of the plot's height an automatic top leaves free above the highest bar or line.
    void LeaveRoomAbove(double share) { m_roomAbove = share; }
    // Writes the labels of the limit lines in view in `strip`, beside the plot past the lines'
    // ends, apart from each other and in the lines' order.
    void WriteLimitLabels(MDC* dc, DefSSSumPlot* def, const CRect& strip) const;

protected:
    int IsFaultedData(DefSSSumPlot* def, double value);

private:
    struct Tools;
    // A limit line switched on, with its value and its pen among the definition's.
    struct LimitLine {
        int which;
        double value;
        int pen;
    };
    std::vector<LimitLine> ShownLimits(const DefSSSumPlot* def) const;
    CString LabelText(const DefSSSumPlot* def, int i) const;
    void Pump(int i) const;
    int Rows() const;
    bool IsOut(double value) const;
    void DrawRow(MDC* dc, DefSSSumPlot* def, Tools& tools, int i);
    void DrawLabel(MDC* dc, DefSSSumPlot* def, Tools& tools, int i, double x, double y);
    void DrawLimitLines(MDC* dc, DefSSSumPlot* def, Tools& tools);
    void DrawFit(MDC* dc, DefSSSumPlot* def, Tools& tools);

    RowArray* m_group;
    PlotLimit* m_limit;
    RgAssist* m_assist;
    double m_roomAbove = 0.0;
};
