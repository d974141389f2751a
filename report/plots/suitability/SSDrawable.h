// SSDrawable: the system-suitability summary plot: one position per row along the horizontal
// axis (the injection number or a horizontal field's value), the plotted field's value along
// the vertical one; positions are ticked and labelled at whole numbers only.
// BarGrob: the figures of one row group: a bar or marker per row (out-of-limit values in
// their own pen and brush), joining lines, a label per bar, the limit lines with their labels
// and the fitted or mean line with its texts.
#pragma once

#include "graphics/drawing/Grob.h"
#include "report/plots/chromatograms/WholeScaleDrawable.h"

class DefSSSumPlot;
class PlotLimit;
class RgAssist;
class RowArray;

class SSDrawable : public WholeScaleDrawable {
public:
    explicit SSDrawable(DefSSSumPlot* def);

private:
    DefSSSumPlot* m_ssDef;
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

protected:
    int IsFaultedData(DefSSSumPlot* def, double value);

private:
    struct Tools;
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
};
