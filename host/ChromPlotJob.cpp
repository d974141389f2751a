/*
 * Loads a chromatogram, with or without its result, and draws it on a device context. A load
 * replaces the job's objects only once their data has been read, and sets the gradient switches in
 * m_def, which Draw then hands to a plot built anew for each call. Draw needs a successful load
 * first, and FreeCurve comes after the drawing.
 */
#include "host/ChromPlotJob.h"

#include "graphics/chromatograms/ChromDrawable.h"
#include "graphics/chromatograms/GrChrom.h"
#include "platform/datamodel/methods/GradientCurves.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/mfc/drawing/CDC.h"

namespace zvr::host {

// Defined here, where Result and Chrom2D are complete types: the header only declares them, and
// unique_ptr needs the full type to delete.
ChromPlotJob::ChromPlotJob() = default;
ChromPlotJob::~ChromPlotJob() = default;

bool ChromPlotJob::LoadResult(unsigned id, std::string& error) {
    auto result = std::make_unique<Result>();
    if (!result->Fetch(id)) {
        error = "there is no result " + std::to_string(id);
        return false;
    }
    if (!LoadChrom(result->m_chromId, error)) {
        error = "result " + std::to_string(id) + ": " + error;
        return false;
    }
    // Stored only now that the chromatogram is in place, so a set m_result means that m_chrom is
    // set too, which Describe relies on.
    m_result = std::move(result);
    return true;
}

bool ChromPlotJob::LoadChrom(unsigned id, std::string& error) {
    std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(id));
    // An object of another class counts as not found and is deleted with chrom.
    if (!chrom || !chrom->IsKindOf(RUNTIME_CLASS(Chrom2D))) {
        error = "there is no chromatogram " + std::to_string(id);
        return false;
    }
    m_chrom.reset(static_cast<Chrom2D*>(chrom.release()));
    ShowUsedGradients();
    return true;
}

CString ChromPlotJob::Describe() const {
    CString text;
    if (m_result)
        text.Format("result %u \"%s\" (chromatogram %u, %d peaks)", m_result->m_id, (LPCTSTR)m_result->m_name,
                    m_chrom->m_id, PeakCount());
    else if (m_chrom)
        text.Format("chromatogram %u \"%s\"", m_chrom->m_id, (LPCTSTR)m_chrom->m_name);
    return text;
}

int ChromPlotJob::PeakCount() const {
    return m_result ? m_result->m_peaks.GetSize() : 0;
}

// The plot shows the solvents the method's gradient uses; the flow only when it uses none,
// as the flow has no axis of its own beside the composition scale.
void ChromPlotJob::ShowUsedGradients() {
    unsigned method = ChromDB::GetInstMethId(m_chrom->m_id);
    const std::unique_ptr<GradientCurves> gradient(method ? GradientCurves::FakePoly(method) : nullptr);
    int* const shown[4] = {&m_def.m_showGradA, &m_def.m_showGradB, &m_def.m_showGradC, &m_def.m_showGradD};
    for (int* switchOn : shown)
        *switchOn = 0;
    m_def.m_showFlow = 0;
    // Without a method or a gradient every switch stays 0, the flow's too.
    if (!gradient)
        return;
    // Steps of 95/5/0/0 and 5/95/0/0 show A and B and leave the flow off; steps with all four at 0
    // show the flow alone.
    bool any = false;
    for (const GradientCurves::Step& step : gradient->m_steps) {
        for (int solvent = 0; solvent < 4; ++solvent) {
            *shown[solvent] |= step.pct[solvent] != 0.0;
            any = any || step.pct[solvent] != 0.0;
        }
    }
    m_def.m_showFlow = !any;
}

void ChromPlotJob::Draw(CDC* dc, const CRect& bounds) {
    ChromDrawable plot;
    plot.SetDrawDef(&m_def, 0);
    plot.SetReporting(1);
    auto* object = new GrChrom;
    object->SetChrom(m_chrom.get());
    if (m_result)
        object->SetPeaks(&m_result->m_peaks);
    plot.AddGrob(object);
    // After the object, so that the gradient's time range follows the plot's current view.
    plot.SetChrom2D(m_chrom.get());
    plot.SetBoundingRect(bounds, dc);
    plot.Draw(dc);
}

void ChromPlotJob::FreeCurve() {
    if (m_chrom)
        m_chrom->FreeCurve();
}

} // namespace zvr::host
