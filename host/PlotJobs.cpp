/*
 * Turns the name of a plot kind and a database id into a plot drawn on a page. MakePlotJob looks
 * the name up in a table and returns an empty job; its Load must then succeed before Describe or
 * Draw, which use the loaded objects unchecked. Jobs on 3-D results share one loader that fetches
 * the result and its data and then calls LoadMore, where a job prepares spectra or searches for
 * the peak it will show. The calibration, distribution and pattern jobs load their own objects
 * instead. Each Draw sets up a plot definition, hands it and the loaded data to a drawable, and
 * draws within the given bounds.
 */
#include "host/PlotJobs.h"

#include "graphics/chromatograms/GpcDistDrawable.h"
#include "graphics/chromatograms/GrCalCurve.h"
#include "graphics/chromatograms/GrChrom.h"
#include "graphics/chromatograms/GrVLCalCurve.h"
#include "graphics/chromatograms/PatternDrawable.h"
#include "graphics/spectra/GrPdaSpectrum.h"
#include "graphics/spectra/GrSpectrumIndex.h"
#include "graphics/spectra/GrTmdSpectrum.h"
#include "graphics/spectra/MatchDrawable.h"
#include "graphics/spectra/PurityDrawable.h"
#include "graphics/spectra/SIDrawable.h"
#include "graphics/spectra/SIInfo.h"
#include "graphics/spectra/SRDrawable.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/CDC.h"

#include <vector>

namespace zvr::host {

namespace {

constexpr int kFirstCurvePen = 4;
// Ids of string resources, loaded into the axis titles with LoadString.
constexpr UINT kTimeTitle = 5048, kWavelengthTitle = 5037, kMassTitle = 5038, kAbsorbanceTitle = 5049,
               kAbundanceTitle = 5052;

// The plot drawn as a report page holds it: no scroll bars, no read-out line.
void Finish(PlotDrawable2D& plot, CDC* dc, const CRect& bounds) {
    plot.SetReporting(1);
    plot.SetBoundingRect(bounds, dc);
    plot.Draw(dc);
}

std::string Id(unsigned id) {
    return std::to_string(id);
}

// ---- A 3-D result with its data: the base of every job on one

class Result3DJob : public PlotJob {
public:
    // Fetches the result, then the chromatogram it names, and stops at the first step that fails.
    // Members may already be replaced by then, so a job whose Load returned false must not be
    // described or drawn.
    bool Load(unsigned id, std::string& error) override {
        m_result.reset(Result::FetchPoly(id));
        // The null test comes first so that the type is read only from a result that exists.
        if (!m_result || (m_result->m_type != Result::TypePDA && m_result->m_type != Result::TypeMS)) {
            error = "there is no photodiode-array or mass result " + Id(id);
            return false;
        }
        std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(m_result->m_chromId));
        // FetchPoly returns the base type, so the class is tested before the unchecked cast below.
        if (!chrom || !chrom->IsKindOf(RUNTIME_CLASS(Chrom3D))) {
            error = "result " + Id(id) + " has no 3-D data";
            return false;
        }
        m_data.reset(static_cast<Chrom3D*>(chrom.release()));
        // Runs last so that an override can rely on both m_result and m_data being set.
        return LoadMore(error);
    }

protected:
    // The default accepts the data; a job overrides it to prepare more, or to refuse a result that
    // lacks what it draws.
    virtual bool LoadMore(std::string&) { return true; }

    // Both are held for the life of the job, because the Draw methods pass raw pointers to them on
    // to the drawables.
    std::unique_ptr<Result> m_result;
    std::unique_ptr<Chrom3D> m_data;
};

// ---- Spectra at the apex of every integrated peak of a photodiode-array or mass result

class SpectraJob : public Result3DJob {
public:
    // The number counts integrated peaks only: a result with five peaks, two of them not
    // integrated, gives "the spectra of the 3 peaks".
    CString Describe() const override {
        CString text;
        text.Format("the spectra of the %d peaks of result %u", static_cast<int>(m_spectra.size()),
                    m_result->m_id);
        return text;
    }
    void Draw(CDC* dc, const CRect& bounds, int rotation) override {
        DefSpectraPlot def;
        def.m_rotation = rotation;
        def.m_uvLabelContent = 2; // the wavelength or mass of each maximum
        def.m_msLabelContent = 2;
        // As the spectra report group draws them: each add relabels the spectra by the
        // definition and gives each title its own line.
        SRDrawable plot;
        // The definition has to be in place before the first AddGrob, since each add labels the
        // spectra by it.
        plot.SetDrawDef(&def, 0);
        plot.m_bottomTitle.LoadString(Mass() ? kMassTitle : kWavelengthTitle);
        plot.m_leftTitle.LoadString(Mass() ? kAbundanceTitle : kAbsorbanceTitle);
        for (size_t k = 0; k < m_spectra.size(); ++k) {
            GrCurve* g = nullptr;
            if (Mass()) {
                auto* sticks = new GrTmdSpectrum;
                sticks->SetSpectrum(m_spectra[k].get(), SpectrumLabelUnset, SpectrumLabelUnset);
                g = sticks;
            } else {
                auto* curve = new GrPdaSpectrum;
                curve->SetSpectrum(m_spectra[k].get(), SpectrumLabelUnset, kMissing);
                g = curve;
            }
            // Pens cycle through eight numbers, 4 to 11: spectrum 0 gets pen 4, spectrum 7 gets
            // pen 11 and spectrum 8 gets pen 4 again.
            g->m_penNumber = kFirstCurvePen + static_cast<int>(k % 8);
            plot.AddGrob(g);
        }
        // The labels show the maxima; the titles name the peaks, on the lines the plot gave them.
        for (int k = 0; k < plot.m_grobs.GetSize(); ++k) {
            Grob* g = plot.m_grobs[k];
            g->SetTitle(m_spectra[static_cast<size_t>(k)]->m_name, 4, g->m_titleLine, MDC::TopRight);
        }
        Finish(plot, dc, bounds);
    }

private:
    bool LoadMore(std::string&) override {
        // Builds one spectrum at the apex time of each integrated peak. A result without
        // integrated peaks still loads, and then the plot has no curves.
        for (int i = 0; i < m_result->m_peaks.GetSize(); ++i) {
            const Peak* peak = m_result->m_peaks.GetAt(i);
            if (!peak->IsIntegrated())
                continue;
            // The cast gives both branches of the conditional a common type, as the two spectrum
            // classes are otherwise unrelated pointer types to the compiler.
            Spectrum* s =
                Mass() ? static_cast<Spectrum*>(new MSSpectrum(m_data.get(), nullptr, peak->m_apexTime))
                       : new UVSpectrum(m_data.get(), nullptr, peak->m_apexTime);
            // Draw takes the title of the curve from this name.
            s->m_name = peak->m_name;
            m_spectra.emplace_back(s);
        }
        return true;
    }
    static constexpr int SpectrumLabelUnset = -2147483648;
    bool Mass() const { return m_result->m_type == Result::TypeMS; }

    // Built from m_data. As a member of the derived class this list is destroyed before the base's
    // members, so the spectra go before the data they were made from.
    std::vector<std::unique_ptr<Spectrum>> m_spectra;
};

// ---- Calibration curves

class CalibrationJob : public PlotJob {
public:
    // The flag decides both what Load accepts and which definition and curve Draw uses.
    explicit CalibrationJob(bool viscosityLaw) : m_viscosityLaw(viscosityLaw) {}

    bool Load(unsigned id, std::string& error) override {
        m_curve.reset(CalCurveDb::FetchPoly(id));
        if (!m_curve) {
            error = "there is no calibration curve " + Id(id);
            return false;
        }
        // Draw casts the curve to CalCurveGPC for this kind of plot without testing again, so any
        // other curve has to be refused here.
        if (m_viscosityLaw && !m_curve->IsKindOf(RUNTIME_CLASS(CalCurveGPC))) {
            error = "calibration curve " + Id(id) + " is not a GPC curve";
            return false;
        }
        return true;
    }
    CString Describe() const override {
        CString text;
        text.Format("calibration curve %u \"%s\"", m_curve->m_id, (LPCTSTR)m_curve->m_name);
        return text;
    }
    void Draw(CDC* dc, const CRect& bounds, int rotation) override {
        const bool gpc = m_curve->IsKindOf(RUNTIME_CLASS(CalCurveGPC));
        std::unique_ptr<DefCalPlot> def;
        // The viscosity-law flag is tested first, because such a curve is a GPC curve as well and
        // would otherwise get the ordinary GPC definition.
        if (m_viscosityLaw)
            def = std::make_unique<DefGPCViscCalPlot>();
        else if (gpc)
            def = std::make_unique<DefGPCCalPlot>();
        else
            def = std::make_unique<DefLCCalPlot>();
        def->m_rotation = rotation;
        def->m_multiCurve = 0;
        def->m_title = m_curve->m_name;
        PlotDrawable2D plot;
        // The plot is given the raw address of the definition. As def is declared before plot, it
        // is destroyed after it.
        plot.SetDrawDef(def.get(), 0);
        if (m_viscosityLaw) {
            auto* g = new GrVLCalCurve;
            // The cast holds because Load refused any curve that is not a GPC one when the flag is
            // set.
            g->SetCalCurveGPC(static_cast<CalCurveGPC*>(m_curve.get()));
            plot.AddGrob(g, 1);
            plot.m_bottomTitle = "Retention volume (mL)";
            plot.m_leftTitle = "log hydrodynamic volume";
        } else {
            auto* g = new GrCalCurve;
            g->SetCalCurve(m_curve.get());
            plot.AddGrob(g, 1);
            plot.m_bottomTitle = gpc ? "Retention volume (mL)" : "Amount";
            plot.m_leftTitle = gpc ? "log MW" : "Response";
        }
        Finish(plot, dc, bounds);
    }

private:
    bool m_viscosityLaw;
    std::unique_ptr<CalCurveDb> m_curve;
};

// ---- Molecular-weight distributions of the GPC peaks of a result

class DistributionJob : public PlotJob {
public:
    bool Load(unsigned id, std::string& error) override {
        m_result.reset(Result::FetchPoly(id));
        if (!m_result || !Result::IsGPC(m_result->m_type)) {
            error = "there is no GPC result " + Id(id);
            return false;
        }
        // Every peak is visited, without stopping at the first success, because Draw hands over
        // the whole peak list and each distribution has to be fetched by then. With four peaks,
        // one not a GPC peak and one whose fetch fails, the count is 2 and the load succeeds; only
        // a count of 0 is an error.
        int distributions = 0;
        for (int i = 0; i < m_result->m_peaks.GetSize(); ++i) {
            Peak* peak = m_result->m_peaks.GetAt(i);
            // The class test guards the cast, and the fetch runs only for peaks that pass it.
            if (peak->IsKindOf(RUNTIME_CLASS(PeakGPC)) && static_cast<PeakGPC*>(peak)->FetchDists())
                ++distributions;
        }
        if (distributions == 0) {
            error = "result " + Id(id) + " has no distribution";
            return false;
        }
        return true;
    }
    CString Describe() const override {
        CString text;
        text.Format("the distributions of GPC result %u", m_result->m_id);
        return text;
    }
    void Draw(CDC* dc, const CRect& bounds, int rotation) override {
        DefGPCDistPlot def;
        def.m_rotation = rotation;
        def.m_multiCurve = 0;
        // Two quantities are set for the y axes, the differential distribution first and the
        // cumulative one second.
        def.m_yFields[0] = "dW/dlogM";
        def.m_yFields[1] = "Cumulative %";
        def.m_altAxis = 1;
        def.m_showMarkerLines = 1;
        GpcDistDrawable plot;
        plot.SetDrawDef(&def, 0);
        plot.SetPeaks(&m_result->m_peaks, &def);
        Finish(plot, dc, bounds);
    }

private:
    std::unique_ptr<Result> m_result;
};

// The spectrum of the first peak with library hits and the hits' library spectra.
class LibraryMatchJob : public Result3DJob {
public:
    CString Describe() const override {
        CString text;
        // m_peak counts from 0, while the text counts from 1.
        text.Format("peak %d \"%s\" of result %u", m_peak + 1,
                    (LPCTSTR)m_result->m_peaks.GetAt(m_peak)->m_name, m_result->m_id);
        return text;
    }
    void Draw(CDC* dc, const CRect& bounds, int rotation) override {
        DefMatchPlot def;
        def.m_rotation = rotation;
        def.m_multiCurve = 1; // the peak's spectrum over each hit's, each to its own height
        MatchDrawable plot;
        plot.SetDrawDef(&def, 0);
        // As the match-plot report group lays it out: the captions stay.
        plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
        plot.DisplayPeak(m_data.get(), m_result.get(), m_peak);
        plot.SetBoundingRect(bounds, dc);
        plot.Draw(dc);
    }

private:
    bool LoadMore(std::string& error) override {
        // The loop runs on the member itself, so returning from inside it leaves m_peak at the
        // first peak that has a hit. When no peak has one, m_peak ends equal to the number of
        // peaks, which is no valid index.
        for (m_peak = 0; m_peak < m_result->m_peaks.GetSize(); ++m_peak)
            if (m_result->m_peaks.GetAt(m_peak)->GetLibHit(0))
                return true;
        error = "no peak of result " + Id(m_result->m_id) + " has library hits";
        return false;
    }

    int m_peak = 0;
};

// The spectra of every peak at its apex, half-height points, ends and library hit.
class SpectrumIndexJob : public Result3DJob {
public:
    CString Describe() const override {
        CString text;
        text.Format("the spectrum index of result %u", m_result->m_id);
        return text;
    }
    void Draw(CDC* dc, const CRect& bounds, int rotation) override {
        DefSpecIndex def;
        def.m_rotation = rotation;
        def.m_inflection = def.m_libraryHit = 1;
        // The plot keeps to this index through a pointer, so it is declared first and outlives the
        // plot.
        SIInfo index(&def);
        index.SetData(m_data.get(), m_data.get(), m_result.get());
        // Has to follow SetData and come before the first and last times are read below, which set
        // the range of the plot.
        index.UpdateSpectra();
        SIDrawable plot;
        plot.SetDrawDef(&def, 0);
        plot.SetInfo(&index);
        plot.m_indexRange.left = index.m_firstTime;
        plot.m_indexRange.right = index.m_lastTime;
        plot.SetBoundingRect(bounds, dc);
        plot.Draw(dc);
    }
};

// The chromatogram of a photodiode-array result zoomed onto a peak with the purity and threshold
// curves of its last purity pass.
class PurityJob : public Result3DJob {
public:
    CString Describe() const override {
        CString text;
        text.Format("peak %d \"%s\" of result %u, purity pass %d", m_peak + 1,
                    (LPCTSTR)m_result->m_peaks.GetAt(m_peak)->m_name, m_result->m_id, m_pass + 1);
        return text;
    }
    void Draw(CDC* dc, const CRect& bounds, int rotation) override {
        DefPurity def;
        def.m_rotation = rotation;
        def.m_xTitle.LoadString(kTimeTitle);
        PurityDrawable plot;
        plot.SetDrawDef(&def, 0);
        plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
        plot.DisplayPeak(m_data.get(), m_result.get(), m_peak, m_pass);
        plot.SetBoundingRect(bounds, dc);
        plot.Draw(dc);
    }

private:
    // Finds the first integrated photodiode-array peak that has a purity value, and the latest
    // pass holding one. Both positions stay in the members for Describe and Draw. A mass result
    // skips the search and gets the same error as a result without purity values.
    bool LoadMore(std::string& error) override {
        if (m_result->m_type == Result::TypePDA) {
            for (m_peak = 0; m_peak < m_result->m_peaks.GetSize(); ++m_peak) {
                const Peak* peak = m_result->m_peaks.GetAt(m_peak);
                // The class test makes the cast to PeakPDA below valid.
                if (!peak->IsIntegrated() || !peak->IsKindOf(RUNTIME_CLASS(PeakPDA)))
                    continue;
                const auto& passes = static_cast<const PeakPDA*>(peak)->m_passes;
                // Searches backwards from the last pass. With three passes of which the last has
                // no purity, m_pass goes from 2 to 1 and Describe says "purity pass 2". A peak
                // without passes starts at -1, so the loop is skipped and the next peak is tried;
                // the index is a signed int for that reason.
                for (m_pass = static_cast<int>(passes.size()) - 1; m_pass >= 0; --m_pass)
                    if (passes[static_cast<size_t>(m_pass)].purity != kMissing)
                        return true;
            }
        }
        error = "no peak of result " + Id(m_result->m_id) + " has purity results";
        return false;
    }

    int m_peak = 0;
    int m_pass = -1;
};

// The chromatogram of a 3-D result with the spectrum index's marks: a dotted line at the time
// of each spectrum of every peak, and the peak's number in the index where it has no name.
class SpectrumMarksJob : public Result3DJob {
public:
    CString Describe() const override {
        CString text;
        text.Format("the spectrum-index marks of result %u", m_result->m_id);
        return text;
    }
    void Draw(CDC* dc, const CRect& bounds, int rotation) override {
        DefSpecIndex def;
        def.m_rotation = rotation;
        def.m_inflection = def.m_boundary = 1;
        def.m_xTitle.LoadString(kTimeTitle);
        // Filled before the plot is built and declared ahead of it, because the marks refer to it
        // by address until the plot has been drawn.
        SIInfo index(&def);
        index.SetData(m_data.get(), m_data.get(), m_result.get());
        index.UpdateSpectra();
        PlotDrawable2D plot;
        plot.SetDrawDef(&def, 0);
        plot.m_leftTitle.LoadString(kAbsorbanceTitle);
        auto* chrom = new GrChrom;
        chrom->SetChrom(m_data.get());
        chrom->SetPeaks(&m_result->m_peaks);
        // The chromatogram goes in before the marks, whose extent is copied from it once it has
        // its data and peaks.
        plot.AddGrob(chrom, 1);
        auto* marks = new GrSpectrumIndex;
        marks->SetSIInfo(&index);
        marks->m_extent = chrom->m_extent; // it marks the chromatogram, over the same range
        plot.AddGrob(marks, 1);
        Finish(plot, dc, bounds);
    }
};

// ---- A pattern match: chromatograms, RSD, normalised sample and offset, one under the other

class PatternJob : public PlotJob {
public:
    bool Load(unsigned id, std::string& error) override {
        // The sweep is a member held by value and filled in place, so there is no pointer to test;
        // the return value of Fetch alone tells whether the id exists.
        if (!m_sweep.Fetch(id)) {
            error = "there is no pattern match " + Id(id);
            return false;
        }
        return true;
    }
    CString Describe() const override {
        CString text;
        text.Format("pattern match %u \"%s\"", m_sweep.m_id, (LPCTSTR)m_sweep.m_name);
        return text;
    }
    void Draw(CDC* dc, const CRect& bounds, int rotation) override {
        DefPatternPlot def;
        def.m_rotation = rotation;
        def.m_xTitle.LoadString(kTimeTitle);
        // In the report group's order: the sweep first, the definition with the drawing.
        PatternDrawable plot;
        plot.SetSweep(&m_sweep);
        plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
        plot.SetDrawDef(&def, 0);
        plot.SetBoundingRect(bounds, dc);
        plot.Draw(dc, &def);
    }

private:
    SweepTool m_sweep;
};

// Gives a job class with a default constructor a plain function that makes it, which fits the
// function pointer in the table below.
template <class Job> std::unique_ptr<PlotJob> Make() {
    return std::make_unique<Job>();
}

// The job of each kind PlotKinds names.
const struct {
    const char* kind;
    // A plain function pointer. The two calibration entries need a constructor argument, so they
    // use lambdas without captures, which convert to this type.
    std::unique_ptr<PlotJob> (*make)();
} kJobs[] = {
    {"spectra", Make<SpectraJob>},
    {"calibration", [] { return std::unique_ptr<PlotJob>(new CalibrationJob(false)); }},
    {"viscosity-law", [] { return std::unique_ptr<PlotJob>(new CalibrationJob(true)); }},
    {"distribution", Make<DistributionJob>},
    {"library-match", Make<LibraryMatchJob>},
    {"spectrum-index", Make<SpectrumIndexJob>},
    {"spectrum-marks", Make<SpectrumMarksJob>},
    {"purity", Make<PurityJob>},
    {"pattern", Make<PatternJob>},
};

} // namespace

// Compares the whole name, case included, and returns null for a kind the table lacks, so the
// caller has to test the result before loading. A new kind needs only its class and an entry in
// the table for this lookup to find it.
std::unique_ptr<PlotJob> MakePlotJob(const std::string& kind) {
    for (const auto& job : kJobs)
        if (kind == job.kind)
            return job.make();
    return nullptr;
}

} // namespace zvr::host
