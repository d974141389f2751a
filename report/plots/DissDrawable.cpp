/*
 * Draws a dissolution plot's axes, handling the time axis itself and leaving the other to
 * PlotDrawable2D. Both scale overrides ask Upright() which of them holds time, and that one goes
 * to DrawTimeScale. It walks the scale's minor steps, then its major ones, and passes over values
 * that are not whole.
 */
#include "report/plots/DissDrawable.h"

#include "graphics/MDC.h"
#include "platform/datamodel/DefDissolutionPlot.h"
#include "report/plots/WholeTicks.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kMinorTick = 30; // logical units

// Rounds to no decimals, so a tick value of 29.9999999 reads "30".
CString Label(double v) {
    CString text;
    text.Format("%.0lf", v);
    return text;
}

} // namespace

// A null def is allowed here and takes the same left title as a zero m_yMode.
DissDrawable::DissDrawable(DefDissolutionPlot* def) : PlotDrawable2D(def), m_dissDef(def) {
    m_leftTitle.LoadString(def && def->m_yMode ? 16141 : 16140);
    m_bottomTitle.LoadString(16106);
    m_rightTitle = m_leftTitle;
    m_topTitle = m_bottomTitle;
}

// Time runs horizontally only while the plot is upright; otherwise DrawVerticalScale draws it.
void DissDrawable::DrawHorizontalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                       const FRect& view) {
    if (!Upright()) {
        PlotDrawable2D::DrawHorizontalScale(dc, type, withLabels, scale, view);
        return;
    }
    DrawTimeScale(dc, type, withLabels, scale, view, true);
}

void DissDrawable::DrawVerticalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                     const FRect& view) {
    if (Upright()) {
        PlotDrawable2D::DrawVerticalScale(dc, type, withLabels, scale, view);
        return;
    }
    DrawTimeScale(dc, type, withLabels, scale, view, false);
}

// The horizontal flag picks the H or V fields of the scale, so one routine serves both
// orientations.
void DissDrawable::DrawTimeScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                 const FRect& view, bool horizontal) {
    MDC map(nullptr, m_plotArea, view, m_rotation, MDC::OriginLeft);
    if (map.IsMapped()) {
        const double first = horizontal ? scale.firstTickH : scale.firstTickV;
        const double step = horizontal ? scale.tickStepH : scale.tickStepV;
        const double end = horizontal ? scale.endH : scale.endV;
        const double firstMajor = horizontal ? scale.firstMajorH : scale.firstMajorV;
        const double majorStep = horizontal ? scale.majorStepH : scale.majorStepV;
        const double stopped = zvr::plots::ForEachTick(first, step, end, [&](double v) {
            if (zvr::plots::IsWhole(v))
                DrawTick(dc, type, kMinorTick, DevicePosition(map, v, horizontal));
        });
        auto major = [&](double v) {
            if (horizontal)
                DrawMajorHorizontalTick(dc, scale, type, withLabels, view, v, Label(v));
            else
                DrawMajorVerticalTick(dc, scale, type, withLabels, view, v, Label(v));
        };
        // With firstMajor 0 and majorStep 10, an end of 15 gives 2 and takes the loop, while an
        // end of 10 gives 1 and takes the else branch.
        if (std::ceil((end - firstMajor) / majorStep) > 1) {
            zvr::plots::ForEachTick(firstMajor, majorStep, end, [&](double v) {
                if (zvr::plots::IsWhole(v))
                    major(v);
            });
        } else {
            // One labelled interval or less: the scale's two ends are labelled instead.
            major(first);
            major(stopped - step);
        }
    }
    // Runs even when the map could not be set up, so the window origin is zero on every return.
    dc->SetWindowOrg(0, 0);
}
