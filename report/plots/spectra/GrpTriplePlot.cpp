/*
 * Draws three plots for one peak: its spectrum, the spectra of its library hits, and the
 * differences between them. MakeSpectra prepares all the data first, and Draw then turns it into
 * curves and collects common limits while doing so. The first two plots share those limits, so
 * they compare directly, and the third derives its own from them. A hit keeps one slot number
 * throughout, which selects its switch, its pen, its legend text and its difference.
 */
#include "report/plots/spectra/GrpTriplePlot.h"

#include "graphics/chromatograms/GrCurve.h"
#include "graphics/drawing/PlotDrawable2D.h"
#include "graphics/spectra/GrStick.h"
#include "graphics/spectra/GrTmdSpectrum.h"
#include "graphics/spectra/MatchDrawable.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/LibMatch.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/framework/types/Missing.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(GrpTriplePlot, RptGrp, 1)

namespace {

constexpr int kHits = 3;
constexpr UINT kMassY = 16032, kMassX = 16036, kUvY = 16434, kUvX = 16851;
constexpr UINT kHitsTitle = 16124, kDifferenceTitle = 16125;
// A difference's maximum is labelled only where it reaches this share of the spectra's full
// scale: below it, a peak and its hit agree within the noise.
constexpr double kDifferenceLabelShare = 0.05;

// The spectra of one peak: its own, its library hits and the differences.
struct PeakSpectra {
    // Draw's curves point into these spectra and differences, so the struct must outlive the
    // plots. A null entry in hits or differences means there is nothing to draw for that slot.
    std::unique_ptr<Spectrum> peak;
    std::unique_ptr<Spectrum> hits[kHits];
    std::unique_ptr<Itr2D> differences[kHits];
    CString hitTexts[kHits];
};

std::unique_ptr<Spectrum> FetchHit(const LibMatch& hit, bool uv) {
    if (uv) {
        auto spectrum = std::make_unique<UVSpectrum>();
        // A return of 0 is success here. Null tells AddHit that the hit could not be read.
        return spectrum->Fetch(hit.m_ident) == 0 ? std::move(spectrum) : nullptr;
    }
    IdentDate ident = hit.m_ident;
    unsigned number = hit.m_library;
    std::unique_ptr<Spectrum> spectrum(MSSpectrum::MakeAndFetch(ident, number));
    // A mass spectrum without a single line counts as not found.
    return spectrum && spectrum->Data()->Count() > 0 ? std::move(spectrum) : nullptr;
}

// The peak's spectrum less the hit's: a curve at the peak's points; sticks at every mass of
// either, a mass missing from one counting as 0.
std::unique_ptr<Itr2D> Difference(const Itr2D& peak, const Itr2D& hit, bool sticks) {
    std::vector<double> x, y;
    if (!sticks) {
        for (int i = 0; i < peak.Count(); ++i) {
            x.push_back(peak.XAt(i));
            // The hit is read at the peak's x values, so the two need not have the same number or
            // spacing of points.
            y.push_back(peak.YAt(i) - hit.Y(x.back()));
        }
        return std::make_unique<Itr2D>(std::move(x), std::move(y));
    }
    std::map<long long, double> byMass; // masses to a thousandth
    // Rounding lets masses that differ only in the last digits meet in one stick: 43.0184 and
    // 43.0179 both become 43018. If the peak has 100 there and the hit 80, the difference is 20; a
    // mass of 30 found in the hit alone gives -30.
    auto key = [](double mass) { return std::llround(mass * 1000.0); };
    for (int i = 0; i < peak.Count(); ++i)
        byMass[key(peak.XAt(i))] += peak.YAt(i);
    for (int i = 0; i < hit.Count(); ++i)
        byMass[key(hit.XAt(i))] -= hit.YAt(i);
    // The map is sorted by mass, so the sticks come out in ascending x.
    for (const auto& [mass, value] : byMass) {
        x.push_back(static_cast<double>(mass) / 1000.0);
        y.push_back(value);
    }
    return std::make_unique<Itr2D>(std::move(x), std::move(y));
}

// A hit is scaled to the peak's largest value, so that the two compare point by point.
void AddHit(PeakSpectra& spectra, int k, const LibMatch& hit, bool uv) {
    std::unique_ptr<Spectrum> spectrum = FetchHit(hit, uv);
    if (!spectrum)
        return;
    if (spectra.peak) {
        // Scaling comes before the subtraction; otherwise the difference would mostly show the two
        // spectra's unlike scales.
        spectrum->ScaleTo(*spectra.peak);
        spectra.differences[k] = Difference(*spectra.peak->Data(), *spectrum->Data(), !uv);
    }
    // The match as the library match plot gives it: a UV match to three decimals, an MS match as its
    // whole-number quality.
    if (const auto* ms = dynamic_cast<const MSMatch*>(&hit))
        spectra.hitTexts[k].Format("%s (%d) %d", (LPCTSTR)hit.m_name, hit.m_hit + 1, ms->Quality());
    else
        spectra.hitTexts[k].Format("%s (%d) %.3f", (LPCTSTR)hit.m_name, hit.m_hit + 1, hit.m_match);
    // Moved last, because the difference is worked out from the spectrum before. When the fetch
    // fails, the slot's entries stay empty and Draw leaves it out.
    spectra.hits[k] = std::move(spectrum);
}

PeakSpectra MakeSpectra(Chrom3D* data, Result* result, int peakIndex) {
    PeakSpectra spectra;
    // A missing chromatogram or result, or a peak index out of range, gives empty spectra. Any
    // spectra.peak that is set therefore implies a valid result and peak index, and Draw relies on
    // that.
    if (!data || !result || peakIndex < 0 || peakIndex >= result->m_peaks.GetSize())
        return spectra;
    Peak* peak = result->m_peaks.GetAt(peakIndex);
    const bool uv = data->Type() == ChromDB::TypePDA;
    if (uv)
        spectra.peak = std::make_unique<UVSpectrum>(data, result, peakIndex, peak->m_retTime);
    else
        spectra.peak = std::make_unique<MSSpectrum>(data, result, peakIndex, peak->m_retTime);
    // Slots are handed out without gaps: if hits 0 and 2 exist, they take slots 0 and 1. A hit
    // that cannot be fetched still uses up its slot.
    for (int k = 0, slot = 0; k < kHits && slot < kHits; ++k)
        if (const LibMatch* hit = peak->GetLibHit(k))
            AddHit(spectra, slot++, *hit, uv);
    return spectra;
}

// Widens the limits (left, top, right, bottom) to the curve.
void Widen(FRect& limits, const Itr2D& curve) {
    // An empty curve has no first or last point to read, and leaves the limits as they are.
    if (curve.Count() == 0)
        return;
    Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
    curve.GetMinMaxInfo(&info);
    // kMissing marks a limit not set yet, so the first curve replaces it instead of being compared
    // with it.
    auto lower = [](double& v, double x) { v = v == kMissing ? x : std::min(v, x); };
    auto upper = [](double& v, double x) { v = v == kMissing ? x : std::max(v, x); };
    // Both ends are looked at, so x values running downwards work as well; the points must be in
    // order of x. The top limit holds the largest y and the bottom the smallest.
    lower(limits.left, std::min(curve.XAt(0), curve.XAt(curve.Count() - 1)));
    upper(limits.right, std::max(curve.XAt(0), curve.XAt(curve.Count() - 1)));
    upper(limits.top, info.maxY);
    lower(limits.bottom, info.minY);
}

// Wraps existing data in a stick or line curve. The data stays with the caller, here the
// PeakSpectra of Draw, and must live as long as the curve.
GrCurve* CurveOf(Itr2D* data, bool sticks, int labels, int pen) {
    GrCurve* grob = sticks ? new GrStick : new GrCurve;
    grob->Init(data, 1, 0);
    grob->SetLabels(labels, 4, 25.0, 1, GrCurve::LabelX, "", nullptr);
    grob->m_penNumber = pen;
    return grob;
}

void SetTitle(GrCurve* grob, UINT id) {
    CString text;
    text.LoadString(id);
    grob->SetTitle(text, 4, 1, MDC::TopRight);
}

} // namespace

bool GrpTriplePlot::TakesResultType(int type) const {
    return type == Result::TypePDA || type == Result::TypeMS;
}

bool GrpTriplePlot::TakesChrom(const Chrom2D* chrom) const {
    return dynamic_cast<const Chrom3D*>(chrom) != nullptr;
}

const PeakFilterDef* GrpTriplePlot::Filter() const {
    const auto* def = dynamic_cast<const DefTriplePlot*>(m_def);
    // A definition of another type gives no filter.
    return def ? &def->m_peakFilter : nullptr;
}

// Needs a loaded result. The list is cleared before use, so it holds this one id whatever the
// caller passed in.
const Ids& GrpTriplePlot::LegendIds(Ids& own) const {
    own.RemoveAll();
    own.Add(m_result->m_id);
    return own;
}

std::array<CRect, 3> GrpTriplePlot::ThirdRects(const CRect& rect, int arrangement) {
    CRect first = rect;
    CSize step(0, 0);
    switch (arrangement) {
    case 1:
        // The division drops the remainder: a width of 100 gives thirds of 33 at 0, 33 and 66,
        // with one unit left over at the far edge.
        first.right = first.left + (rect.right - rect.left) / 3;
        step.cx = first.Width();
        break;
    case 2:
        // Starts with the bottom third and steps upwards: from 0 to 300, the peak gets 200 to 300,
        // the hits 100 to 200 and the differences 0 to 100. Case 3 does the same from right to
        // left.
        first.top = first.bottom - (rect.bottom - rect.top) / 3;
        step.cy = -first.Height();
        break;
    case 3:
        first.left = first.right - (rect.right - rect.left) / 3;
        step.cx = -first.Width();
        break;
    default:
        // A negative height gives flat rectangles at the top, not inverted ones.
        first.bottom = first.top + std::max(0, static_cast<int>(rect.bottom - rect.top) / 3);
        step.cy = first.Height();
        break;
    }
    std::array<CRect, 3> rects{first, first, first};
    rects[1].OffsetRect(step);
    rects[2].OffsetRect(step.cx * 2, step.cy * 2);
    return rects;
}

CDC* GrpTriplePlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    auto* tripleDef = dynamic_cast<DefTriplePlot*>(m_def);
    // BeginDraw is asked only when the definition is of the right type. With another definition
    // the base class draws; if BeginDraw declines, its dc is returned.
    if (!tripleDef || !BeginDraw(dc, def, &out))
        return tripleDef ? out : RptGrp::Draw(dc, def);
    // The plots take limits of their own from a copy; the definition stays as it is.
    DefTriplePlot working(*tripleDef);
    working.m_multiCurve = 2;
    CRect rect = GetBoundingRect();
    const int bottom = rect.bottom;
    PeakSpectra spectra = MakeSpectra(dynamic_cast<Chrom3D*>(m_chrom), m_result, m_peak);

    dc = m_assist->DrawTitle(dc, rect, tripleDef);
    if (m_result) {
        LegendLines lines(1);
        // Uses the same test as the hit plot below, so a hit is in the legend exactly when its
        // spectrum is drawn. The pen follows the slot and so matches the curve.
        for (int k = 0; k < kHits; ++k)
            if (working.m_hitSwitches[k] && spectra.hits[k])
                lines.Add(new LegendLine(spectra.hitTexts[k], MatchDrawable::FirstHitPen + k));
        const CString peakText = RowText(m_peak);
        if (!peakText.IsEmpty())
            lines.Add(new LegendLine(peakText, -1));
        dc = m_assist->DrawLegend(dc, rect, tripleDef, lines);
    }
    // Without a peak spectrum this is false, and the empty plots carry the UV axis titles.
    const bool mass = spectra.peak && spectra.peak->IsKindOf(RUNTIME_CLASS(MSSpectrum));
    PlotDrawable2D plots[3] = {PlotDrawable2D(&working), PlotDrawable2D(&working), PlotDrawable2D(&working)};
    const auto rects = ThirdRects(rect, working.m_arrangement);
    for (auto& plot : plots) {
        plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
        plot.m_leftTitle.LoadString(mass ? kMassY : kUvY);
        plot.m_bottomTitle.LoadString(mass ? kMassX : kUvX);
    }
    FRect limits{kMissing, kMissing, kMissing, kMissing};
    if (spectra.peak && spectra.peak->Data()->Count() > 0) {
        GrCurve* grob = CurveOf(spectra.peak->Data(), mass, working.m_labels, MatchDrawable::PeakPen);
        grob->SetTitle(m_result->m_peaks.GetAt(m_peak)->m_name, 4, 1, MDC::TopRight);
        plots[0].AddGrob(grob, 1);
        Widen(limits, *spectra.peak->Data());
    }
    GrCurve* firstHit = nullptr;
    GrCurve* firstDifference = nullptr;
    std::vector<GrCurve*> differences;
    for (int k = 0; k < kHits; ++k) {
        if (!working.m_hitSwitches[k] || !spectra.hits[k])
            continue;
        Spectrum* hit = spectra.hits[k].get();
        GrCurve* grob;
        // This kind of hit goes into a GrTmdSpectrum, whose structures SpreadStructures arranges
        // after the loop; the others are drawn as plain curves or sticks.
        if (hit->IsKindOf(RUNTIME_CLASS(MSSpectrumWiley))) {
            auto* structure = new GrTmdSpectrum;
            structure->SetSpectrum(hit, INT_MIN, INT_MIN);
            structure->SetLabels(working.m_labels, 4, 25.0, 1, GrCurve::LabelX, "", nullptr);
            structure->m_penNumber = MatchDrawable::FirstHitPen + k;
            grob = structure;
        } else {
            grob = CurveOf(hit->Data(), mass, working.m_labels, MatchDrawable::FirstHitPen + k);
        }
        plots[1].AddGrob(grob, 1);
        // Only the first hit drawn carries the plot's title, which is set after the loop; titles
        // on each would fall on the same corner. The differences are treated alike.
        firstHit = firstHit ? firstHit : grob;
        // Only hits that are switched on widen the limits, so hiding a large one also tightens the
        // scale.
        Widen(limits, *hit->Data());
        if (spectra.differences[k] && spectra.differences[k]->Count() > 0) {
            GrCurve* difference =
                CurveOf(spectra.differences[k].get(), mass, working.m_labels, MatchDrawable::FirstHitPen + k);
            plots[2].AddGrob(difference, 1);
            differences.push_back(difference);
            firstDifference = firstDifference ? firstDifference : difference;
        }
    }
    GrTmdSpectrum::SpreadStructures(plots[1].m_grobs);
    if (limits.top != kMissing && limits.bottom != kMissing) {
        // Taken before the margins are added, so the threshold refers to the spectra's real range.
        // With a top of 0.8 and a bottom of -0.02 the full scale is 0.8, and difference labels
        // under 0.04 are dropped.
        const double fullScale = std::max(std::fabs(limits.top), std::fabs(limits.bottom));
        for (GrCurve* difference : differences)
            difference->DropLabelsUnder(fullScale * kDifferenceLabelShare);
    }
    // Adds a margin of 5 per cent outwards. The absolute value keeps the direction right for
    // negative limits too: 0.8 becomes 0.84 and a bottom of -0.02 becomes -0.021.
    if (limits.top != kMissing)
        limits.top += std::fabs(limits.top) * 0.05;
    if (limits.bottom != kMissing)
        limits.bottom -= std::fabs(limits.bottom) * 0.05;
    if (firstHit)
        SetTitle(firstHit, kHitsTitle);
    if (firstDifference)
        SetTitle(firstDifference, kDifferenceTitle);

    // The plots hold a pointer to this definition, so the limits must be in it before they draw.
    working.m_limits = limits;
    for (int i = 0; i < 2; ++i) {
        plots[i].SetDrawDef(&working, 0);
        plots[i].SetBoundingRect(rects[i], dc);
        dc = plots[i].Draw(dc);
    }
    // Copied after the limits are set, so the difference plot keeps the common x range and changes
    // only y.
    DefTriplePlot third(working);
    if (working.m_diffRange == 0 && limits.top != kMissing && limits.bottom != kMissing) {
        // Symmetric about zero, from the larger of the two limits: 0.84 and -0.021 give 0.84 down
        // to -0.84, with the zero line in the middle.
        third.m_limits.top = std::max(std::fabs(limits.top), std::fabs(limits.bottom));
        third.m_limits.bottom = -third.m_limits.top;
    } else {
        // Any other range setting, or spectra without limits, leaves y unset for this plot, and
        // then no zero line is added below.
        third.m_limits.top = third.m_limits.bottom = kMissing;
    }
    if (third.m_limits.top != kMissing && third.m_limits.left != kMissing) {
        // The zero line across the difference plot.
        auto* zero = new GrCurve;
        // Two points at y = 0 from the left to the right limit. Unlike the data given to CurveOf,
        // this Itr2D is made for the curve and has no other holder.
        zero->Init(new Itr2D({third.m_limits.left, third.m_limits.right}, {0.0, 0.0}), 1, 1);
        zero->m_pen = new CPen;
        zero->m_pen->CreatePenIndirect(&working.m_zeroPen);
        plots[2].AddGrob(zero, 1);
    }
    plots[2].SetDrawDef(&third, 0);
    plots[2].SetBoundingRect(rects[2], dc);
    dc = plots[2].Draw(dc);
    return EndDraw(dc, bottom);
}
