// WholeScaleDrawable: a 2-D plot drawable whose horizontal positions are ticked and labelled
// at whole numbers only (the dissolution plot's minutes, the summary plot's injections); the
// other scale is the base's. With a single label step or less, the scale's first and last
// ticks are labelled instead.
#pragma once

#include "graphics/drawing/PlotDrawable2D.h"

class WholeScaleDrawable : public PlotDrawable2D {
public:
    explicit WholeScaleDrawable(DrawDef2D* def) : PlotDrawable2D(def) {}

    void DrawHorizontalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                             const FRect& view) override;
    void DrawVerticalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                           const FRect& view) override;

private:
    void DrawWholeScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale, const FRect& view,
                        bool horizontal);
};
