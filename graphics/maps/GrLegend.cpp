/*
 * Draws the key to a contour plot's levels, either as lines of text giving each band's cut-offs or
 * as filled bars on an intensity scale, chosen by the definition's legend style. Draw checks the
 * definition and its cut-off array, sets up the turned font and hands over to one of the two. Both
 * number the bands from 0 to the level count and colour each from its band pen. For bars,
 * GetMinMax sets the vertical range to the level limits.
 */
#include "graphics/maps/GrLegend.h"

#include "graphics/drawing/SelectedFont.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(GrLegend, Grob)

namespace {

constexpr int kInset = 40; // the first line keeps this far from the plot's edge

bool BarStyle(const DefContour& def) {
    return def.m_legendStyle != 0;
}

} // namespace

// Each unset limit falls back by itself: with only a high limit of 500, the bars' range is 0 to
// 500. Text style keeps 0 to 1.
FRect GrLegend::GetMinMax(DrawDef2D*, FRect) {
    const bool bars = definition && BarStyle(*definition);
    m_extent.left = 0.0;
    m_extent.right = 1.0;
    m_extent.bottom = bars && definition->m_lowLimit != kMissing ? definition->m_lowLimit : 0.0;
    m_extent.top = bars && definition->m_highLimit != kMissing ? definition->m_highLimit : 1.0;
    return m_extent;
}

// The outer bands are open, so `*` replaces their outer cut-off. With n = 2 and cut-offs 0, 10,
// 20, 30, the ranges read * to 10, 10 to 20 and 20 to *. Testing for n first makes a lone band 0
// open above.
CString GrLegend::BandText(const DefContour& def, int band) {
    const std::vector<double>& cut = def.m_cutoffs;
    const int n = def.m_levelCount;
    CString text;
    if (band == n)
        text.Format("%7.5f -     *", cut[static_cast<size_t>(n)]);
    else if (band == 0)
        text.Format("     *      - %7.5f", cut[1]);
    else
        text.Format("%7.5f - %7.5f", cut[static_cast<size_t>(band)], cut[static_cast<size_t>(band) + 1]);
    return text;
}

void GrLegend::Draw(MDC* dc, DrawDef2D* def, int) {
    if (!dc || !def || !def->IsKindOf(RUNTIME_CLASS(DefContour)))
        return;
    // BandText and DrawBars index up to n + 1 without checks of their own: 3 levels need 5
    // cut-offs, bounding bands 0 to 3.
    const auto& levels = *static_cast<const DefContour*>(def);
    // Cut-offs that do not match the level count are no cut-off array to draw from.
    if (levels.m_levelCount < 0 || levels.m_cutoffs.size() != static_cast<size_t>(levels.m_levelCount) + 2)
        return;
    LOGFONT lf{};
    levels.GetLogFont(dc, lf, 4);
    const int rotation = levels.m_rotation;
    // GDI angles are in tenths of a degree, so rotation 1 gives 900, a quarter turn.
    if (rotation >= 0 && rotation <= 3)
        lf.lfEscapement = lf.lfOrientation = rotation * 900;
    SelectedFont font(dc, lf);
    if (BarStyle(levels))
        DrawBars(dc, levels);
    else
        DrawText(dc, levels);
}

void GrLegend::DrawText(MDC* dc, const DefContour& def) {
    const CRect d = dc->GetBoundingLP();
    int line = 1;
    for (int i = 0; i <= def.m_levelCount; ++i) {
        if (i < firstLine)
            continue;
        if (line > lineCount)
            break;
        const CString text = BandText(def, i);
        SIZE size{0, 0};
        ::GetTextExtentPoint32(dc->m_hAttribDC, "X", 1, &size);
        const int h = size.cy;
        CPoint at(0, 0);
        // kInset shifts the start along the writing direction; h * line steps across it.
        switch (def.m_rotation) {
        case 0: at = CPoint(d.left + kInset, d.bottom - h * line); break;
        case 1: at = CPoint(d.right - h * line, d.bottom - kInset); break;
        case 2: at = CPoint(d.right - kInset, d.top + h * line); break;
        case 3: at = CPoint(d.left + h * line, d.top + kInset); break;
        default: break;
        }
        const LOGPEN& lp = def.BandPen(i);
        DCScope scope(dc);
        scope.Select(lp);
        scope.TextColor(lp.lopnColor);
        scope.BkColor(def.m_areaColor);
        dc->CDC::TextOut(at.x, at.y, text);
        ++line;
    }
}

void GrLegend::DrawBars(MDC* dc, const DefContour& def) {
    const CRect d = dc->GetBoundingLP();
    const FRect world = dc->GetBoundingWP();
    const int n = def.m_levelCount;
    for (int i = 0; i <= n; ++i) {
        const double lo = def.m_cutoffs[static_cast<size_t>(i)];
        // The top band runs to the high level limit; to the last cut-off while that is unset.
        const double top = def.m_highLimit != kMissing ? def.m_highLimit : def.m_cutoffs.back();
        const double hi = i == n ? top : def.m_cutoffs[static_cast<size_t>(i) + 1];
        // A band wholly outside the view is skipped; one that straddles an edge is cut there by
        // the clamps.
        if ((lo > world.top && hi > world.top) || (lo < world.bottom && hi < world.bottom))
            continue;
        CRect bar;
        if (def.m_rotation == 0 || def.m_rotation == 2) {
            bar = CRect(d.left, std::clamp(dc->WPYtoLPY(lo), long(d.top), long(d.bottom)), d.right,
                        std::clamp(dc->WPYtoLPY(hi), long(d.top), long(d.bottom)));
        } else if (def.m_rotation == 1 || def.m_rotation == 3) {
            bar = CRect(std::clamp(dc->WPXtoLPX(lo), long(d.left), long(d.right)), d.top,
                        std::clamp(dc->WPXtoLPX(hi), long(d.left), long(d.right)), d.bottom);
        } else {
            continue;
        }
        // Higher intensities can map to smaller coordinates, and FillRect needs ordered edges.
        bar.NormalizeRect();
        const LOGBRUSH lb{BS_SOLID, def.BandPen(i).lopnColor, 0};
        CBrush brush;
        brush.CreateBrushIndirect(&lb);
        dc->CDC::FillRect(&bar, &brush);
    }
}
