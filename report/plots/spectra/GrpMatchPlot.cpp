/*
 * Supplies the choices GrpPeakPlot leaves open for library-match plots and draws the peak that
 * m_peak selects. The base class loads the result and chromatogram and asks here which kinds and
 * which filter apply. Draw passes one rectangle through title and legend, then gives it to the
 * plot.
 */
#include "report/plots/spectra/GrpMatchPlot.h"

#include "graphics/spectra/MatchDrawable.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptRecords.h"

IMPLEMENT_SERIAL(GrpMatchPlot, RptGrp, 1)

bool GrpMatchPlot::TakesResultType(int type) const {
    return type == Result::TypePDA || type == Result::TypeMS;
}

// Draw casts m_chrom to Chrom3D unchecked, so this test must admit no other class.
bool GrpMatchPlot::TakesChrom(const Chrom2D* chrom) const {
    return dynamic_cast<const Chrom3D*>(chrom) != nullptr;
}

const PeakFilterDef* GrpMatchPlot::Filter() const {
    const auto* def = dynamic_cast<const DefMatchPlot*>(m_def);
    return def ? &def->m_peakFilter : nullptr;
}

// The rows of the loaded result only.
const Ids& GrpMatchPlot::LegendIds(Ids& own) const {
    own.RemoveAll();
    own.Add(m_result->m_id);
    return own;
}

CDC* GrpMatchPlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    auto* matchDef = dynamic_cast<DefMatchPlot*>(m_def);
    if (!matchDef || !BeginDraw(dc, def, &out))
        return matchDef ? out : RptGrp::Draw(dc, def);
    CRect rect = GetBoundingRect();
    // Taken before the title and legend calls, which may change rect; EndDraw gets the bottom of
    // the whole plot.
    const int bottom = rect.bottom;
    MatchDrawable plot(matchDef);
    plot.SetDrawDef(matchDef, 0);
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    if (m_chrom && m_result)
        plot.DisplayPeak(static_cast<Chrom3D*>(m_chrom), m_result, m_peak);
    dc = m_assist->DrawTitle(dc, rect, matchDef);
    if (m_result) {
        LegendLine line(RowText(m_peak), -1);
        if (!line.m_text.IsEmpty()) {
            // The line is a stack object, so the list must not own it.
            LegendLines lines(0);
            lines.Add(&line);
            dc = m_assist->DrawLegend(dc, rect, matchDef, lines);
        }
    }
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc);
    return EndDraw(dc, bottom);
}
