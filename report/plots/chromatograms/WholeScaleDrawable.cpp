/*
 * Sends one of the two scales to DrawWholeScale and the other to the base class. Upright() decides
 * which, so the whole-number axis is still treated as such when the plot is turned and that axis
 * runs vertically. DrawWholeScale walks the minor ticks before the labels, since the fallback
 * labels need the position where that walk stopped.
 */
#include "report/plots/chromatograms/WholeScaleDrawable.h"

#include "graphics/drawing/MDC.h"
#include "report/plots/chromatograms/WholeTicks.h"

#include <cmath>

namespace {

constexpr int kWholeMinorTick = 30; // logical units

CString Label(double v) {
    CString text;
    text.Format("%.0lf", v);
    return text;
}

} // namespace

void WholeScaleDrawable::DrawHorizontalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                             const FRect& view) {
    if (!Upright()) {
        PlotDrawable2D::DrawHorizontalScale(dc, type, withLabels, scale, view);
        return;
    }
    DrawWholeScale(dc, type, withLabels, scale, view, true);
}

void WholeScaleDrawable::DrawVerticalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                           const FRect& view) {
    if (Upright()) {
        PlotDrawable2D::DrawVerticalScale(dc, type, withLabels, scale, view);
        return;
    }
    DrawWholeScale(dc, type, withLabels, scale, view, false);
}

void WholeScaleDrawable::DrawWholeScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                        const FRect& view, bool horizontal) {
    // The map has no device context: it only converts scale values to device positions, and the
    // drawing goes to dc.
    MDC map(nullptr, m_plotArea, view, m_rotation, MDC::OriginLeft);
    if (map.IsMapped()) {
        const double first = horizontal ? scale.firstTickH : scale.firstTickV;
        const double step = horizontal ? scale.tickStepH : scale.tickStepV;
        const double end = horizontal ? scale.endH : scale.endV;
        const double firstMajor = horizontal ? scale.firstMajorH : scale.firstMajorV;
        const double majorStep = horizontal ? scale.majorStepH : scale.majorStepV;
        const double stopped = zvr::plots::ForEachTick(first, step, end, [&](double v) {
            if (zvr::plots::IsWhole(v))
                DrawTick(dc, type, kWholeMinorTick, DevicePosition(map, v, horizontal));
        });
        auto major = [&](double v) {
            if (horizontal)
                DrawMajorHorizontalTick(dc, scale, type, withLabels, view, v, Label(v));
            else
                DrawMajorVerticalTick(dc, scale, type, withLabels, view, v, Label(v));
        };
        // The quotient, rounded up, counts the label positions below the end: from 0 by 5 to 12
        // gives 3 (0, 5, 10), but to 5 gives 1 and takes the fallback.
        if (std::ceil((end - firstMajor) / majorStep) > 1) {
            zvr::plots::ForEachTick(firstMajor, majorStep, end, [&](double v) {
                if (zvr::plots::IsWhole(v))
                    major(v);
            });
        } else {
            // One labelled interval or less: the scale's two ends are labelled instead.
            major(first);
            // The walk returns the first position it did not visit, so one step back is the last
            // tick: 0 by 1 to 3 stops at 3 and labels 2.
            major(stopped - step);
        }
    }
    // Done outside the block, so the window origin is reset even when the view could not be
    // mapped.
    dc->SetWindowOrg(0, 0);
}
