/*
 * Draws the contour map of the loaded run, choosing the map class and the left title by whether
 * the data is mass-spectral or diode-array. The heading is drawn first because it shrinks the
 * rectangle, which is then split between map and level legend. With data of neither kind the plot
 * is drawn without a map.
 */
#include "report/plots/spectra/GrpContour.h"

#include "graphics/drawing/PlotDrawable2D.h"
#include "graphics/maps/Contour.h"
#include "graphics/maps/MSContour.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/mfc/objects/CArchive.h"

#include <algorithm>

IMPLEMENT_SERIAL(GrpContour, RptGrp, 1)

namespace {

constexpr int kContourLegendWidth = 1100;
constexpr int kContourLegendGap = 130;

} // namespace

CDC* GrpContour::DrawPlot(CDC* dc, DefContour* def, CRect& whole) {
    CRect rect = whole;
    PlotDrawable2D plot(def);
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    plot.SetDrawDef(def, 0);
    if (auto* ms = dynamic_cast<Chrom3DMS*>(m_data)) {
        auto* map = new MSContour;
        map->SetChrom(ms, def);
        plot.AddGrob(map, 1);
        plot.m_leftTitle.LoadString(16036);
    } else if (auto* pda = dynamic_cast<Chrom3DPDA*>(m_data)) {
        auto* map = new Contour;
        map->SetChrom(pda, def);
        plot.AddGrob(map, 1);
        plot.m_leftTitle.LoadString(16851);
    }
    dc = DrawHeading(dc, def, rect);
    // Starts as a copy of the map's rectangle, so each case below moves only the edge that the two
    // share.
    CRect legendRect = rect;
    // The legend takes its band on the chosen side; the scale that would face the map goes.
    long facing = 0;
    if (def->m_levelLegend) {
        switch (def->m_levelLegendSide) {
        case 0:
            // With left 0 and right 5000 the shared edge is 3900 - 130 = 3770, and the gap falls
            // inside the legend's rectangle.
            legendRect.left = rect.right =
                std::max(rect.left, rect.right - kContourLegendWidth) - kContourLegendGap;
            facing = 0xC0;
            break;
        case 1:
            // Mirrored for the top: from top 200 and bottom 6000 the edge is 1300 + 130 = 1430,
            // with the legend above it and the map below.
            legendRect.bottom = rect.top =
                std::min(rect.bottom, rect.top + kContourLegendWidth) + kContourLegendGap;
            facing = 0x30;
            break;
        case 2:
            legendRect.right = rect.left =
                std::min(rect.right, rect.left + kContourLegendWidth) + kContourLegendGap;
            facing = 0x0C;
            break;
        case 3:
            legendRect.top = rect.bottom =
                std::max(rect.top, rect.bottom - kContourLegendWidth) - kContourLegendGap;
            facing = 0x03;
            break;
        default: break;
        }
    }
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc);
    if (def->m_levelLegend)
        dc = DrawLevelLegend(dc, def, legendRect, 0x11200 | facing, 0xFF);
    return dc;
}
