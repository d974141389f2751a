// GrLegend: the level bands of a contour or 3-D plot definition with their colours, either as
// lines of text giving each band's intensity range in the band's pen colour, or as colour bars
// along the value axis of its own small plot.
#pragma once

#include "graphics/drawing/Grob.h"

class DefContour;

class GrLegend : public Grob {
    DECLARE_DYNAMIC(GrLegend)
public:
    GrLegend() = default;
    GrLegend(const GrLegend& other) = default;
    GrLegend& operator=(const GrLegend& other) = default;

    void SetDrawDef(DefContour* def) { definition = def; }
    void SetTextStartLine(int first) { firstLine = first; }
    void SetNumTextLines(int count) { lineCount = count; }

    // Text style: x and y 0 to 1. Bar style: y over the definition's level limits where set.
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;
    // Draws the legend of `def`, the definition it is given.
    void Draw(MDC* dc, DrawDef2D* def, int index) override;

    // The text line of a band: its range, with the open ends of the lowest and highest band as "*".
    static CString BandText(const DefContour& def, int band);

private:
    void DrawText(MDC* dc, const DefContour& def);
    void DrawBars(MDC* dc, const DefContour& def);

    DefContour* definition = nullptr; // not owned
    int firstLine = 0;
    int lineCount = 0;
};
