/*
 * Shows the spectrum at a peak's apex together with those of its library hits. DisplayPeak removes
 * the former curves, builds the peak's spectrum and then calls LoadHit for each hit; the peak
 * comes first because ScaleToPeak needs its spectrum as the reference. The spectra belong to this
 * object and the curves are made from their data, so ClearGrobs runs before any spectrum is
 * replaced. DrawObjects settles at each drawing whether the captions appear.
 */
#include "graphics/spectra/MatchDrawable.h"

#include "graphics/spectra/GrStick.h"
#include "graphics/spectra/GrTmdSpectrum.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/framework/types/Missing.h"

namespace {

constexpr UINT kWavelengthTitle = 5037, kMassTitle = 5038, kAbundanceTitle = 5052;
constexpr UINT kNotIntegrated = 5040, kUnnamedPeak = 5053, kNotFound = 5096;
constexpr UINT kUvHitCaption = 5054, kMsHitCaption = 5055; // + 2 per hit
constexpr int kCaptionFont = 4;

// Any definition other than a DefMatchPlot, or none, leaves the labels off.
int LabelSwitch(DrawDef2D* def) {
    return def && def->IsKindOf(RUNTIME_CLASS(DefMatchPlot)) ? static_cast<DefMatchPlot*>(def)->m_labels : 0;
}

} // namespace

MatchDrawable::MatchDrawable(DrawDef2D*) : PlotDrawable2D(nullptr) {}

MatchDrawable::~MatchDrawable() {
    delete m_peakSpectrum;
    for (Spectrum* s : m_hitSpectra)
        delete s;
}

void MatchDrawable::ClearGrobs() {
    for (GrCurve*& g : m_hitGrobs) {
        if (g)
            DeleteGrob(g, 1);
        // The slots must be null again, because DrawObjects skips null ones and a peak with fewer
        // hits than the last leaves some unfilled.
        g = nullptr;
    }
    if (m_peakGrob)
        DeleteGrob(m_peakGrob, 1);
    m_peakGrob = nullptr;
    m_peakCaption.Empty();
    for (CString& c : m_hitCaptions)
        c.Empty();
}

void MatchDrawable::DisplayPeak(Chrom3D* data, Result* result, int peakIndex) {
    ClearGrobs();
    if (!data)
        return;
    // The axis titles are set before the result is checked, so the axes are titled even when there
    // is no peak to show.
    if (data->Type() == Result::TypePDA) {
        m_bottomTitle.LoadString(kWavelengthTitle);
        m_leftTitle = data->m_label; // the diode array's stored unit, as its chromatogram's axis
    } else if (data->Type() == Result::TypeMS) {
        m_bottomTitle.LoadString(kMassTitle);
        m_leftTitle.LoadString(kAbundanceTitle);
    }
    if (!result || peakIndex < 0 || peakIndex >= result->m_peaks.GetSize() ||
        (result->m_type != Result::TypePDA && result->m_type != Result::TypeMS))
        return;
    Peak* peak = result->m_peaks.GetAt(peakIndex);
    if (!peak->IsIntegrated()) {
        // An empty curve serves only to carry the caption; such a peak gets no spectrum and no
        // hits.
        m_peakGrob = new GrCurve;
        m_peakCaption.LoadString(kNotIntegrated);
        AddGrob(m_peakGrob, 1);
        return;
    }
    const bool uv = result->m_type == Result::TypePDA;
    delete m_peakSpectrum;
    if (uv) {
        m_peakSpectrum = new UVSpectrum(data, nullptr, peak->m_apexTime);
        m_peakGrob = new GrCurve;
    } else {
        m_peakSpectrum = new MSSpectrum(data, nullptr, peak->m_apexTime);
        m_peakGrob = new GrStick;
    }
    m_peakGrob->Init(m_peakSpectrum->Data(), 1, 0);
    m_peakGrob->m_altPen = 1;
    m_peakGrob->m_altPenNumber = m_peakGrob->m_penNumber = PeakPen;
    // Labels come after Init because they are picked from the curve's data. At 25 percent, a
    // largest stick of 1000 leaves those below 250 unlabelled.
    m_peakGrob->SetLabels(LabelSwitch(m_def), kCaptionFont, 25.0, 1, GrCurve::LabelX, "", nullptr);
    m_peakCaption = peak->m_name;
    // The index counts from 0 but the caption from 1, so index 0 is shown as peak 1.
    if (m_peakCaption.IsEmpty())
        m_peakCaption.Format(kUnnamedPeak, peakIndex + 1);
    m_peakGrob->SetTitle(m_peakCaption, kCaptionFont, 1, MDC::TopRight);
    AddGrob(m_peakGrob, 1);

    for (int k = 0; k < HitCount; ++k) {
        LibMatch* hit = peak->GetLibHit(k);
        if (!hit)
            continue;
        const bool found = LoadHit(k, hit, result->m_type);
        // LoadHit fills the slot on every path, even when the fetch fails, so the curve can be
        // used without a null test.
        GrCurve* g = m_hitGrobs[k];
        g->m_penNumber = FirstHitPen + k;
        g->SetLabels(LabelSwitch(m_def), kCaptionFont, 25.0, 1, GrCurve::LabelX, "", nullptr);
        // The caption strings of the two kinds alternate by hit: hit 0 uses 5054 or 5055, hit 1
        // uses 5056 or 5057.
        if (hit->IsKindOf(RUNTIME_CLASS(MSMatch)))
            m_hitCaptions[k].Format(kMsHitCaption + 2 * k, static_cast<MSMatch*>(hit)->Quality(),
                                    static_cast<int>(hit->m_library));
        else
            m_hitCaptions[k].Format(kUvHitCaption + 2 * k, hit->m_match, static_cast<int>(hit->m_library));
        if (!found) {
            CString suffix;
            suffix.LoadString(kNotFound);
            m_hitCaptions[k] += suffix;
        }
        AddGrob(g, 1);
    }
    // Waits until all hits are loaded, since the size of each structure's cell depends on how many
    // there are.
    GrTmdSpectrum::SpreadStructures(m_grobs);
}

// A library spectrum that cannot be fetched leaves its object without a curve.
bool MatchDrawable::LoadHit(int k, CObject* hitObject, int resultType) {
    auto* hit = static_cast<LibMatch*>(hitObject);
    delete m_hitSpectra[k];
    // Cleared at once, so the slot never holds a deleted spectrum while the new one is being
    // fetched.
    m_hitSpectra[k] = nullptr;
    if (resultType == Result::TypePDA) {
        auto* s = new UVSpectrum;
        m_hitSpectra[k] = s;
        m_hitGrobs[k] = new GrCurve;
        if (s->Fetch(hit->m_ident) != 0)
            return false;
        // Scaling precedes Init, so the curve is set up from values already on the peak's scale.
        ScaleToPeak(*s);
        m_hitGrobs[k]->Init(s->Data(), 1, 0);
        return true;
    }
    IdentDate ident = hit->m_ident;
    unsigned number = hit->m_library;
    MSSpectrum* s = MSSpectrum::MakeAndFetch(ident, number);
    m_hitSpectra[k] = s;
    // MakeAndFetch can yield no spectrum, in which case the hit ends below as a GrStick without
    // data.
    if (s)
        ScaleToPeak(*s);
    // Only this kind of spectrum can bring a structure, so only it gets the curve class that draws
    // one; both label values are passed as unset.
    if (s && s->IsKindOf(RUNTIME_CLASS(MSSpectrumWiley))) {
        auto* structure = new GrTmdSpectrum;
        structure->SetSpectrum(s, kMissingLong, kMissingLong);
        m_hitGrobs[k] = structure;
        return true;
    }
    m_hitGrobs[k] = new GrStick;
    if (!s)
        return false;
    m_hitGrobs[k]->Init(s->Data(), 1, 0);
    return true;
}

// A library spectrum is stored normalised: scaled to the peak's spectrum, it lies over it and
// the two compare point by point on the plot's one scale.
void MatchDrawable::ScaleToPeak(Spectrum& hit) const {
    // Without a peak spectrum there is no reference, and the hit keeps its stored scale.
    if (m_peakSpectrum)
        hit.ScaleTo(*m_peakSpectrum);
}

void MatchDrawable::DrawObjects(CDC* dc) {
    GrCurve* grobs[1 + HitCount] = {m_peakGrob, m_hitGrobs[0], m_hitGrobs[1], m_hitGrobs[2]};
    const CString* captions[1 + HitCount] = {&m_peakCaption, &m_hitCaptions[0], &m_hitCaptions[1],
                                             &m_hitCaptions[2]};
    for (int i = 0; i < 1 + HitCount; ++i) {
        GrCurve* g = grobs[i];
        if (!g)
            continue;
        if (m_reporting) {
            // A report blanks the captions, except on a peak curve without data: its title is the
            // notice that the peak is not integrated, the only thing it has to show.
            if (i > 0 || g->m_curve)
                g->SetTitle("", 0, 1, MDC::TopLeft);
        } else {
            // The peak's caption gets number 1 and the hits' captions 2 onwards, in the order of
            // the array.
            g->SetTitle(*captions[i], kCaptionFont, i + 1, MDC::TopRight);
        }
    }
    PlotDrawable2D::DrawObjects(dc);
}
