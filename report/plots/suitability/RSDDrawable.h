// RSDDrawable: the %RSD plot of a system-suitability series: the selected fields are the
// categories at whole positions 1 to n along the category axis, named under their ticks, a
// faulted field's name in the warning colour. RSDGrob: the figures of the series, one bar per
// field, or for the overall plot a range line from lowest to highest with a marker at the mean.
#pragma once

#include "graphics/drawing/Grob.h"
#include "graphics/drawing/PlotDrawable2D.h"

class DefSSRSDPlot;
class RgAssist;
class RSDPoints;

class RSDDrawable : public PlotDrawable2D {
public:
    RSDDrawable(DefSSRSDPlot* def, RSDPoints* series);

    void DrawHorizontalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                             const FRect& view) override;
    void DrawVerticalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                           const FRect& view) override;

private:
    void DrawCategories(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale, const FRect& view,
                        bool horizontal);

    DefSSRSDPlot* m_rsdDef;
    RSDPoints* m_series;
};

class RSDGrob : public Grob {
public:
    RSDGrob(RSDPoints* series, RgAssist* assist) : m_series(series), m_assist(assist) {}

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;

private:
    void Pump(int i) const;

    RSDPoints* m_series;
    RgAssist* m_assist;
};
