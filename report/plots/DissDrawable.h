// DissDrawable: the plot drawable of the dissolution plot: axis titles for time and amount (or
// percent), and a time axis ticked and labelled only at whole minutes.
#pragma once

#include "graphics/PlotDrawable2D.h"

class DefDissolutionPlot;

class DissDrawable : public PlotDrawable2D {
public:
    explicit DissDrawable(DefDissolutionPlot* def);

    void DrawHorizontalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                             const FRect& view) override;
    void DrawVerticalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                           const FRect& view) override;

private:
    void DrawTimeScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale, const FRect& view,
                       bool horizontal);

    DefDissolutionPlot* m_dissDef;
};
