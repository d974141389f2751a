/*
 * Draws the purity plot of the current diode-array peak, with one panel for each pass. GrpPeakPlot
 * loads the result and selects m_peak; Draw then settles the number of passes, has PassRects
 * divide the area left after title and legend, and calls DrawPass for each panel in pass order.
 */
#include "report/plots/spectra/GrpPurity.h"
#include "platform/framework/types/Missing.h"

#include "graphics/spectra/PurityDrawable.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptRecords.h"

IMPLEMENT_SERIAL(GrpPurity, RptGrp, 1)

bool GrpPurity::TakesResultType(int type) const {
    return type == Result::TypePDA;
}

const PeakFilterDef* GrpPurity::Filter() const {
    const auto* def = dynamic_cast<const DefPurity*>(m_def);
    return def ? &def->m_peakFilter : nullptr;
}

// One query over all reported results.
const Ids& GrpPurity::LegendIds(Ids&) const {
    // The rows therefore span several results, and the result key is needed to pick the right one.
    return m_assist->m_ids;
}

// Element p of the list is the panel of pass p. Each step of side turns the layout a quarter turn
// counterclockwise: two passes run left to right for 0 and bottom to top for 1. Only the low two
// bits count, so 5 acts as 1. Zero passes still give one full panel, while more than four give
// none. Neighbours share the midpoint, so an odd width leaves no gap.
std::vector<CRect> GrpPurity::PassRects(const CRect& r, int n, int side) {
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const CRect left(r.left, r.top, midX, r.bottom), right(midX, r.top, r.right, r.bottom);
    const CRect top(r.left, r.top, r.right, midY), bottom(r.left, midY, r.right, r.bottom);
    const CRect tl(r.left, r.top, midX, midY), tr(midX, r.top, r.right, midY);
    const CRect bl(r.left, midY, midX, r.bottom), br(midX, midY, r.right, r.bottom);
    const int s = side & 3;
    switch (n) {
    case 0:
    case 1: return {r};
    case 2: {
        const std::vector<CRect> pairs[4] = {{left, right}, {bottom, top}, {right, left}, {top, bottom}};
        return pairs[s];
    }
    case 3: {
        const std::vector<CRect> threes[4] = {
            {tl, tr, bottom}, {bl, tl, right}, {br, bl, top}, {tr, br, left}};
        return threes[s];
    }
    case 4: {
        const std::vector<CRect> fours[4] = {
            {tl, tr, bl, br}, {bl, tl, br, tr}, {br, bl, tr, tl}, {tr, br, tl, bl}};
        return fours[s];
    }
    default: return {};
    }
}

CDC* GrpPurity::DrawLegend(CDC* dc, DefPurity* def, CRect& rect, Peak* peak) {
    LegendLine first(peak ? RowText(m_peak) : CString(), 5), second(nullptr, 9), third(nullptr, 10);
    // Without a peak, a matching row or any row text, a stock string stands in, followed by the
    // peak's name if there is a peak.
    if (first.m_text.IsEmpty()) {
        first.m_text.LoadString(16841);
        if (peak)
            first.m_text += " " + PeakName(peak->m_name, peak->m_retTime);
    }
    second.m_text.LoadString(16834);
    third.m_text.LoadString(16836);
    LegendLines lines(0);
    lines.Add(&first);
    lines.Add(&second);
    lines.Add(&third);
    return m_assist->DrawLegend(dc, rect, def, lines);
}

CDC* GrpPurity::DrawPass(CDC* dc, DefPurity* def, int pass, CRect& rect, PeakPDA* peak) {
    PurityDrawable plot(def);
    plot.SetDrawDef(def, 0);
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    if (m_chrom && m_result)
        plot.DisplayPeak(m_chrom, m_result, m_peak, pass);
    // The single panel drawn for zero passes has no entry in m_passes, so the index is checked
    // before use.
    if (peak && pass < static_cast<int>(peak->m_passes.size())) {
        const double purity = peak->m_passes[static_cast<size_t>(pass)].purity;
        if (purity != kMissing) {
            LegendLine line(nullptr, -1);
            line.m_text.Format(16838, purity);
            LegendLines lines(0);
            lines.Add(&line);
            dc = m_assist->DrawLegend(dc, rect, def, lines);
        }
    }
    // Set after the purity line is drawn, since DrawLegend may change rect.
    plot.SetBoundingRect(rect, dc);
    return plot.Draw(dc);
}

CDC* GrpPurity::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    auto* purityDef = dynamic_cast<DefPurity*>(m_def);
    if (!purityDef || !BeginDraw(dc, def, &out))
        return purityDef ? out : RptGrp::Draw(dc, def);
    CRect rect = GetBoundingRect();
    const int bottom = rect.bottom;
    auto* peak = dynamic_cast<PeakPDA*>(GetPeak(m_peak));
    int n = purityDef->m_passes;
    // The definition's count is an upper limit: 4 asked for and 2 stored gives 2. Without a peak
    // the definition's count stands.
    if (peak && static_cast<int>(peak->m_passes.size()) <= n)
        n = static_cast<int>(peak->m_passes.size());
    dc = m_assist->DrawTitle(dc, rect, purityDef);
    dc = DrawLegend(dc, purityDef, rect, peak);
    const std::vector<CRect> rects = PassRects(rect, n, purityDef->m_placement);
    for (size_t p = 0; p < rects.size() && dc; ++p) {
        // DrawPass takes its rectangle by reference and may change it, so it gets a copy.
        CRect r = rects[p];
        dc = DrawPass(dc, purityDef, static_cast<int>(p), r, peak);
    }
    return EndDraw(dc, bottom);
}
