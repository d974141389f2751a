/*
 * Draws a chromatogram with its peaks, labels, markers and fraction ticks, and works out its
 * extents and mouse hits. SetChrom reads the full data into m_fullCurve, and each Draw lets
 * ReduceOver derive m_curve from it for the x range in view. Annotation and peak picking read
 * m_curve and so follow the line as drawn, while extents come from the full data. The object frees
 * both curves itself, so the two pointers must never stay on the same one. Picked leaves its
 * result in the hit flags and in m_highlightedPeak, which DrawPeaks and ScaleToPeak read.
 */
#include "graphics/chromatograms/GrChrom.h"

#include "platform/datamodel/results/Peaks.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/framework/curves/Itr2DBunching.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

IMPLEMENT_DYNAMIC(GrChrom, GrCurve)

namespace {

// Seeds of the searches for the lowest and highest y, beyond any detector's range.
constexpr double kLowSeed = 500000.0, kHighSeed = -500000.0;

// Host string shown in place of a chromatogram whose data cannot be read.
constexpr UINT kUnreadable = 5036;

// The filter for scaling and picking: null entries, bare labels and hidden peaks take no part.
bool Counts(const Peak* peak) {
    return peak && peak->m_type != Peak::TypeLabelOnly && peak->m_type != Peak::TypeHidden;
}

// Letter 0 of the baseline code stands for the peak's start and letter 1 for its end: with "BV"
// only the end is a valley. A code too short to have the letter counts as no valley.
bool IsValley(const CString& code, int letter) {
    if (code.GetLength() <= letter)
        return false;
    const char c = static_cast<const char*>(code)[letter];
    return c == 'V' || c == 'v';
}

// The least and greatest y over [a, b]; the curve's values at a and b when no sample lies there.
void RangeOfY(const Itr2D& curve, double a, double b, double& lo, double& hi) {
    Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
    curve.GetMinMaxInfo(&info, a, b);
    lo = info.minY;
    hi = info.maxY;
    if (lo > hi) {
        lo = std::min(curve.Y(a), curve.Y(b));
        hi = std::max(curve.Y(a), curve.Y(b));
    }
}

} // namespace

GrChrom::GrChrom() = default;

GrChrom::GrChrom(const GrChrom& other) : GrCurve(other) {
    // This object releases its drawn curve itself.
    m_ownsCurve = 0;
    CopyCommon(other);
}

GrChrom& GrChrom::operator=(const GrChrom& other) {
    // Without this test a self-assignment would free the very curve it is about to copy.
    if (this == &other)
        return *this;
    delete m_curve;
    m_curve = nullptr;
    // The old sample range must not outlive the deleted curve, or ReduceOver could take the next
    // curve for one already reduced to it.
    m_reducedFirst = 0;
    m_reducedLast = -1;
    GrCurve::operator=(other);
    m_ownsCurve = 0;
    CopyCommon(other);
    return *this;
}

GrChrom::~GrChrom() {
    DeleteCurves();
}

// The pointers are copied as they are, so both objects refer to the same chromatogram and peak
// list.
void GrChrom::CopyCommon(const GrChrom& other) {
    m_chrom = other.m_chrom;
    m_peaks = other.m_peaks;
    m_curveHit = other.m_curveHit;
    m_peakHit = other.m_peakHit;
    m_startMarkerHit = other.m_startMarkerHit;
    m_endMarkerHit = other.m_endMarkerHit;
    m_valleyStartMarkerHit = other.m_valleyStartMarkerHit;
    m_valleyEndMarkerHit = other.m_valleyEndMarkerHit;
    m_highlightedPeak = other.m_highlightedPeak;
    m_pickedMarkerPeak = other.m_pickedMarkerPeak;
    m_forceTickMarks = other.m_forceTickMarks;
}

void GrChrom::DeleteCurves() {
    delete m_curve;
    m_curve = nullptr;
    // First 0 with last -1 stands for no known range, which makes the next ReduceOver build a
    // curve.
    m_reducedFirst = 0;
    m_reducedLast = -1;
    delete m_fullCurve;
    m_fullCurve = nullptr;
}

// Two samples are the least that span an x range.
bool GrChrom::FullCurveUsable() const {
    return m_fullCurve && !m_fullCurve->Failed() && m_fullCurve->Count() >= 2;
}

// Gives -1 for a null peak, a missing list or a peak that is not in it, so callers can test the
// index alone.
int GrChrom::PeakIndex(const Peak* peak) const {
    int index = -1;
    return m_peaks && peak && m_peaks->FindElement(peak, index, 0) ? index : -1;
}

void GrChrom::SetChrom(Chrom2D* chrom) {
    // A null chromatogram leaves the earlier name in place.
    if (chrom)
        m_name = chrom->m_name;
    DeleteCurves();
    m_chrom = chrom;
    if (!chrom)
        return;
    // If the full data cannot be used, the data is read a second time for m_curve rather than
    // shared, because DeleteCurves frees both pointers.
    m_fullCurve = chrom->Read();
    if (FullCurveUsable())
        ReduceOver(m_fullCurve->XAt(0), m_fullCurve->XAt(m_fullCurve->Count() - 1));
    else
        m_curve = chrom->Read();
    Init(m_curve, 1, 0);
}

// Needs m_fullCurve. The range is compared by sample indices and not by x, so a small shift of the
// view that still covers the same samples keeps the present curve.
void GrChrom::ReduceOver(double from, double to) {
    int first = 0;
    int last = -1;
    const bool covered = m_fullCurve->XAxis()->CoveringRange(from, to, first, last);
    if (covered && m_curve && first == m_reducedFirst && last == m_reducedLast)
        return;
    delete m_curve;
    m_curve = new Itr2DBunching(m_fullCurve, from, to, DrawnPoints, Itr2DBunching::Extremes);
    // A range that was not covered is stored as 0 and -1, and the next call builds the curve
    // again.
    m_reducedFirst = covered ? first : 0;
    m_reducedLast = covered ? last : -1;
}

void GrChrom::Draw(MDC* dc, DrawDef2D* def, int select) {
    if (m_fullCurve) {
        // Data that failed to load or is empty shows a message as the title, and nothing else is
        // drawn.
        if (m_fullCurve->Failed() || m_fullCurve->Count() == 0) {
            CString text;
            text.LoadString(kUnreadable);
            SetTitle(text, 2, 1, MDC::TopLeft);
            DrawTitle(dc, def);
            return;
        }
        // Reducing over the visible range alone brings back detail as the user zooms in. It has to
        // come before GrCurve::Draw, because it may replace m_curve.
        const FRect world = dc->GetBoundingWP();
        ReduceOver(world.left, world.right);
    }
    GrCurve::Draw(dc, def, select);
    const auto* chromDef =
        def && def->IsKindOf(RUNTIME_CLASS(DefChrom)) ? static_cast<DefChrom*>(def) : nullptr;
    // A curve with m_altPen set is always annotated, the others unless the definition restricts
    // annotation. DrawPeaks relies on this flag, so it is set first.
    m_annotate = m_altPen || !(chromDef && chromDef->m_annotateHighlightedOnly);
    if (m_chrom)
        DrawPeaks(dc, def);
    if (m_annotate && (m_forceTickMarks || !(chromDef && chromDef->m_firstOnlyTicks)))
        DrawTickMarks(dc, def);
}

// ---- Extent

FRect GrChrom::GetMinMax(DrawDef2D* def, FRect limits) {
    // Extents come from the full data, never from the reduced curve; unreadable data has none.
    Itr2D* drawn = m_curve;
    if (m_fullCurve)
        m_curve = m_fullCurve->Failed() ? nullptr : m_fullCurve;
    FRect r = GrCurve::GetMinMax(def, limits);
    r = PeakScaling(def, limits, r);
    // Put back before returning: otherwise both pointers could hold the same curve, and the next
    // DeleteCurves would free it twice.
    m_curve = drawn;
    return r;
}

// Replaces the y range by one fitted to the peaks, for the modes from TallestApex to
// PercentOfTallest. In other modes, or without peaks or usable data, r comes back unchanged. The x
// range is never altered.
FRect GrChrom::PeakScaling(DrawDef2D* def, const FRect& limits, FRect r) {
    const int mode = def ? def->m_yScaling : WholeCurve;
    if (mode < TallestApex || mode > PercentOfTallest || !m_peaks || m_peaks->GetSize() == 0 ||
        !FullCurveUsable())
        return r;
    const Itr2D& c = *m_fullCurve;
    // A missing limit opens the window on that side, to -1 or 10000. The comparison is strict, so
    // a time exactly on a limit is outside.
    const double lo = def->m_limits.left != kMissing ? def->m_limits.left : -1.0;
    const double hi = def->m_limits.right != kMissing ? def->m_limits.right : 10000.0;
    auto inWindow = [&](double t) { return t > lo && t < hi; };

    double bottom, top;
    if (mode == PeakEnds) {
        double low = kLowSeed, high = kHighSeed;
        bool apex = false;
        for (int i = 0; i < m_peaks->GetSize(); ++i) {
            const Peak* p = m_peaks->GetAt(i);
            // One end inside the window is enough, and then both ends of the peak count towards
            // the range.
            if (!Counts(p) || !(inWindow(p->m_startTime) || inWindow(p->m_endTime)))
                continue;
            for (double t : {p->m_startTime, p->m_endTime}) {
                if (t == kMissing)
                    continue;
                low = std::min(low, c.Y(t));
                high = std::max(high, c.Y(t));
            }
            apex = true;
        }
        if (low == kLowSeed || high == kHighSeed || low > high || !apex)
            return r;
        // Ends at y 2 and 12 give 1 to 13. If all ends lie at 5, the height is taken as 0.5 and
        // the range is 4.95 to 5.05; if they all lie at 0, it is taken as 0.01, so the range never
        // collapses.
        double d = high - low;
        if (d == 0)
            d = std::fabs(high * 0.1);
        if (d == 0)
            d = 0.01;
        bottom = low - 0.1 * d;
        top = high + 0.1 * d;
    } else {
        // One pass keeps the two greatest apex values. Apexes of 10, 40 and 25 leave greatest at
        // 40 and second at 25; two equal tallest peaks make both the same.
        double greatest = kHighSeed, second = kHighSeed;
        for (int i = 0; i < m_peaks->GetSize(); ++i) {
            const Peak* p = m_peaks->GetAt(i);
            if (!Counts(p) || !inWindow(p->m_apexTime))
                continue;
            const double y = c.Y(p->m_apexTime);
            if (y > greatest) {
                second = greatest;
                greatest = y;
            } else if (y > second) {
                second = y;
            }
        }
        // With apexes of 40 and 25, a percentage of 50 gives 20 and SecondApex gives 25. A single
        // peak has no second apex, so the tallest serves instead.
        double level = greatest;
        if (mode == PercentOfTallest && greatest != kHighSeed)
            level = greatest * def->m_yScalingPct * 0.01;
        else if (mode == SecondApex && second != kHighSeed)
            level = second;
        if (level == kHighSeed)
            return r;
        const int n = c.Count();
        const double x0 = c.XAt(0), xn = c.XAt(n - 1);
        // An end of the x range that lies outside the data is replaced by the data's own end.
        const double a = r.left < x0 || r.left > xn ? x0 : r.left;
        const double b = r.right < x0 || r.right > xn ? xn : r.right;
        double base, most;
        RangeOfY(c, a, b, base, most);
        // A flat curve gets a slightly lower floor, so that an apex on it still leaves a positive
        // height.
        if (most == base)
            base -= 0.01;
        const double d = level - base;
        // A level at or below the curve's floor frames nothing: the plain extent stays.
        if (!(d > 0))
            return r;
        // A floor of 0 and a level of 40 give -2 to 42.
        bottom = base - 0.05 * d;
        top = level + 0.05 * d;
    }
    // A limit set by the caller wins on its side; the computed value fills in only where none is
    // given.
    if (limits.bottom == kMissing)
        m_extent.bottom = bottom;
    if (limits.top == kMissing)
        m_extent.top = top;
    m_view = m_extent;
    return m_extent;
}

// The frame for the highlighted peak, either over the whole run or around the peak. Failure is
// reported by a rectangle whose right lies left of its left, so callers can test for that.
FRect GrChrom::ScaleToPeak(int wholeRun) {
    const FRect nothing(0.0, 0.0, -1.0, 0.0);
    if (!m_peaks || m_highlightedPeak < 0 || m_highlightedPeak >= m_peaks->GetSize())
        return nothing;
    const Peak* p = m_peaks->GetAt(m_highlightedPeak);
    if (!p)
        return nothing;
    const bool usable = FullCurveUsable();
    const bool span = p->m_startTime != kMissing && p->m_endTime != kMissing;
    const double startTime = m_chrom ? m_chrom->m_startTime : 0.0;
    const double endTime = m_chrom ? m_chrom->m_endTime : 0.0;
    FRect r;
    if (wholeRun && usable) {
        r.left = m_fullCurve->XAt(0);
        r.right = m_fullCurve->XAt(m_fullCurve->Count() - 1);
    } else {
        if (p->m_retTime < startTime || p->m_retTime > endTime)
            return nothing;
        // Without both end times the frame is 5 percent of the retention time to either side: 9.5
        // to 10.5 for a peak at 10. With them it is the peak plus 5 percent of its width: 3.9 to
        // 6.1 for a peak from 4 to 6.
        if (!span) {
            r.left = p->m_retTime * (1 - 0.05);
            r.right = p->m_retTime * (1 + 0.05);
        } else {
            const double w = (p->m_endTime - p->m_startTime) * 0.05;
            r.left = p->m_startTime - w;
            r.right = p->m_endTime + w;
        }
    }
    // The margins may not reach beyond the run.
    r.right = std::min(r.right, endTime);
    r.left = std::max(r.left, startTime);

    // Without usable data y gets a plain range of 0 to 1.
    if (!usable) {
        r.top = 1.0;
        r.bottom = 0.0;
        return r;
    }
    double low, high;
    if (!span) {
        RangeOfY(*m_fullCurve, r.left, r.right, low, high);
    } else {
        // The frame's floor is the lower end of the baseline and not the lowest signal; of the
        // curve's range only the highest value is used.
        low = std::min(p->BaselineValue(p->m_startTime), p->BaselineValue(p->m_endTime));
        const Data1D* axis = m_fullCurve->XAxis();
        double lowest;
        RangeOfY(*m_fullCurve, axis->LowClipValue(p->m_startTime), axis->HighClipValue(p->m_endTime), lowest,
                 high);
    }
    const double d = (high - low) * 0.1;
    r.bottom = low - d;
    r.top = high + d;
    return r;
}

// ---- Picking

int GrChrom::Picked(MDC* dc, DrawDef2D* def, PickRegion region) {
    // The hit flags describe this pick alone, and PickedPeakMarker relies on finding them cleared.
    m_peakHit = m_startMarkerHit = m_endMarkerHit = 0;
    m_valleyStartMarkerHit = m_valleyEndMarkerHit = 0;
    m_curveHitCtrl = 0;
    m_curveHit = GrCurve::Picked(dc, def, region);
    if (!m_peaks || !m_altPen)
        return m_curveHit;
    // With the control key a hit on the line takes precedence over markers and peaks.
    if (region.m_control && m_curveHit) {
        m_curveHitCtrl = 1;
        return 1;
    }
    // Markers are tried before peak areas, so a click in a marker's box goes to the marker even
    // where the two overlap.
    for (int i = 0; i < m_peaks->GetSize(); ++i) {
        if (PickedPeakMarker(dc, m_peaks->GetAt(i), region)) {
            m_pickedMarkerPeak = i;
            return 1;
        }
    }
    Peak* p = m_peaks->TimeInPeak(region.m_pickPoint.x, nullptr);
    if (!p || PeakIndex(p) < 0)
        return m_curveHit;
    // On a skimmed peak the skim is tried first and then the peak beneath it. Both must be in this
    // list, because the index found becomes m_highlightedPeak; a null candidate gives -1 and is
    // passed over.
    for (Peak* candidate : {p, p->m_skim ? p->m_skimUnder : nullptr}) {
        const int index = PeakIndex(candidate);
        if (index >= 0 && PickedPeak(candidate, region)) {
            m_peakHit = 1;
            m_highlightedPeak = index;
            return 1;
        }
    }
    return m_curveHit;
}

// A hit lies between the baseline and the drawn line at the mouse's x. Taking the lower and higher
// of the two makes it work for peaks that dip below their baseline as well.
int GrChrom::PickedPeak(Peak* peak, PickRegion region) {
    if (!Counts(peak) || !m_curve)
        return 0;
    const double x = region.m_pickPoint.x, y = region.m_pickPoint.y;
    const double base = peak->BaselineValue(x), curve = m_curve->Y(x);
    const double lo = std::min(base, curve), hi = std::max(base, curve);
    return peak->m_startTime <= x && x <= peak->m_endTime && lo <= y && y <= hi;
}

int GrChrom::PickedPeakMarker(MDC* dc, Peak* peak, PickRegion region) {
    if (!Counts(peak))
        return 0;
    const CPoint s = dc->WPtoLP(FPoint(peak->m_startTime, peak->BaselineValue(peak->m_startTime)));
    const CPoint e = dc->WPtoLP(FPoint(peak->m_endTime, peak->BaselineValue(peak->m_endTime)));
    const CPoint q = region.m_devicePoint;
    // Boxes hanging below the baseline's ends, where the markers are drawn.
    auto inBox = [&q](CPoint p) { return p.x - 50 < q.x && q.x < p.x + 50 && p.y < q.y && q.y < p.y + 100; };
    // For an end at device (1000, 2000) the box holds x from 951 to 1049 and y from 2001 to 2099.
    // Where the boxes of a narrow peak overlap, the start wins.
    if (inBox(s))
        (IsValley(peak->m_baselineCode, 0) ? m_valleyStartMarkerHit : m_startMarkerHit) = 1;
    else if (inBox(e))
        (IsValley(peak->m_baselineCode, 1) ? m_valleyEndMarkerHit : m_endMarkerHit) = 1;
    if (region.m_control)
        m_ctrlNoted = 1;
    return m_startMarkerHit | m_endMarkerHit | m_valleyStartMarkerHit | m_valleyEndMarkerHit;
}

// ---- Peak annotation

namespace {

// Settings of a definition that is not a chromatogram definition.
const DefChrom& ChromSettings(DrawDef2D* def) {
    // Static, so that the returned reference stays valid after the call.
    static const DefChrom defaults;
    return def && def->IsKindOf(RUNTIME_CLASS(DefChrom)) ? *static_cast<DefChrom*>(def) : defaults;
}

// Device lines with the current pen; the first point of each figure is moved to.
void Figure(CDC* out, std::initializer_list<CPoint> points) {
    bool first = true;
    for (const CPoint& p : points) {
        if (first)
            out->MoveTo(p);
        else
            out->LineTo(p);
        first = false;
    }
}

} // namespace

// Depends on m_annotate, which Draw sets just before, and reads heights from the reduced curve.
void GrChrom::DrawPeaks(MDC* dc, DrawDef2D* def) {
    if (!m_peaks || !m_annotate || !def || !m_curve)
        return;
    const DefChrom& settings = ChromSettings(def);
    DCScope scope(dc);
    scope.Select(def->Pen(PeakPen));
    const FRect world = dc->GetBoundingWP();
    auto visible = [&world](double x) { return world.left <= x && x <= world.right; };
    // Labels whose side the plot chooses are placed together once the peaks are drawn.
    const bool upright = settings.m_labelPlacement == 0 && dc->GetRotation() == Rotate0;
    std::vector<Peak*> named;
    auto name = [&](Peak* peak) {
        if (upright)
            named.push_back(peak);
        else
            DrawPeakName(dc, def, peak);
    };

    for (int i = 0; i < m_peaks->GetSize(); ++i) {
        Peak* peak = m_peaks->GetAt(i);
        if (!peak || peak->m_type == Peak::TypeHidden)
            continue;
        // A bare label has no baseline, markers or highlight, and gets its name only when the
        // setting asks for it.
        if (peak->m_type == Peak::TypeLabelOnly) {
            if (settings.m_type3Names)
                name(peak);
            continue;
        }
        const double s = peak->m_startTime, e = peak->m_endTime;
        const double bs = peak->BaselineValue(s), be = peak->BaselineValue(e);
        // A peak that overlaps the view at all is drawn. Its two ends are tested one by one below,
        // since one of them may lie outside.
        if (s <= world.right && e >= world.left) {
            if (settings.m_baselines) {
                if (peak->m_skim) {
                    // ReadSkim hands over a new curve, which has to be freed here.
                    Itr2D* skim = peak->ReadSkim(20);
                    dc->Polyline(skim);
                    delete skim;
                } else {
                    dc->Line(FPoint(s, bs), FPoint(e, be));
                }
            }
            const struct {
                double t, base;
                int letter, type;
            } ends[] = {{s, bs, 0, settings.m_startMarker}, {e, be, 1, settings.m_endMarker}};
            for (const auto& end : ends) {
                if (!visible(end.t))
                    continue;
                // A line joins the baseline's end to the curve above or below it.
                if (settings.m_baselines)
                    dc->Line(FPoint(end.t, end.base), FPoint(end.t, m_curve->Y(end.t)));
                if (settings.m_markers) {
                    // A valley end shows the valley marker in place of the start or end marker.
                    const int type =
                        IsValley(peak->m_baselineCode, end.letter) ? settings.m_valleyMarker : end.type;
                    DrawPeakMarker(dc, dc->WPtoLP(FPoint(end.t, end.base)), DefChrom::MarkerType(type),
                                   settings.m_markerSize);
                }
            }
            name(peak);
        }
        if (i == m_highlightedPeak) {
            DrawPeak(dc, peak);
            for (Peak* sub : peak->m_subPeaks) {
                scope.Restore();
                DrawPeak(dc, sub);
            }
        }
    }
    DrawUprightPeakNames(dc, def, settings, named);
}

void GrChrom::DrawPeak(MDC* dc, Peak* peak) {
    const FRect world = dc->GetBoundingWP();
    // The negated comparison also turns away peaks of no width and peaks whose times are not
    // numbers.
    if (!peak || !m_curve || !(peak->m_startTime < peak->m_endTime) || peak->m_startTime > world.right ||
        peak->m_endTime < world.left)
        return;
    // A part of the already reduced curve, never the full data.
    Itr2D part(m_curve, std::max(peak->m_startTime, world.left), std::min(peak->m_endTime, world.right));
    dc->Polyline(&part);
}

// Leaves out untouched when there is nothing to show, so the caller should pass an empty string.
void GrChrom::MakePeakName(CString& out, DrawDef2D* def, Peak* peak) {
    if (!peak || !def || !def->IsKindOf(RUNTIME_CLASS(DefChrom)))
        return;
    const DefChrom& settings = *static_cast<DefChrom*>(def);
    const double tag = peak->m_tag;
    // A GPC peak with a tag shows just the tag, whatever the name and time settings say.
    if (peak->IsKindOf(RUNTIME_CLASS(PeakGPC)) && tag != kMissing) {
        out.Format("%.0f", tag);
        return;
    }
    if (!settings.m_names && !settings.m_times)
        return;
    const bool ms = peak->IsKindOf(RUNTIME_CLASS(PeakMS));
    CString name = peak->m_name;
    // The alternative name replaces the normal one even when it is empty, and the peak then counts
    // as unnamed below.
    if (settings.m_pdaMsNames == 1) {
        if (peak->IsKindOf(RUNTIME_CLASS(PeakPDA)))
            name = static_cast<PeakPDA*>(peak)->m_altName;
        else if (ms)
            name = static_cast<PeakMS*>(peak)->m_altName;
    }
    if (name.IsEmpty() && settings.m_unnamedTags != 1)
        return;
    // With names switched off a tag takes the place of the name: tag 3 and time 4.2168 give "3 -
    // 4.217".
    if (!name.IsEmpty() && settings.m_names)
        out = name;
    else if (tag != kMissing)
        out.Format("%.0f", tag);

    if (!settings.m_times)
        return;
    CString time;
    const int choice = ms ? settings.m_msTimeChoice : 0;
    const int mass = ms ? static_cast<PeakMS*>(peak)->m_baseMass : 0;
    // A base mass of INT_MIN means there is none, and the retention time is shown instead. A
    // choice other than 0 or 1 adds nothing to the label.
    if (choice == 0 || (choice == 1 && mass == INT_MIN))
        time.Format("%.3f", peak->m_retTime);
    else if (choice == 1)
        time.Format("%d", mass);
    if (time.IsEmpty())
        return;
    out = out.IsEmpty() ? time : out + " - " + time;
}

void GrChrom::DrawPeakName(MDC* dc, DrawDef2D* def, Peak* peak) {
    const FRect world = dc->GetBoundingWP();
    if (!peak || !def || !m_curve)
        return;
    const double r = peak->m_retTime;
    // Labels hang on the apex, so a peak whose apex is out of view gets none.
    if (r < world.left || r > world.right)
        return;
    const DefChrom& settings = ChromSettings(def);
    CString text;
    MakePeakName(text, def, peak);
    // An empty label still goes on when ticks are wanted for unnamed peaks.
    if (text.IsEmpty() && !settings.m_emptyTicks)
        return;

    const COLORREF colour = def->GetFontColor(4);
    DCScope scope(dc);
    scope.Select(LOGPEN{PS_SOLID, {1, 0}, colour});
    LOGFONTA lf;
    def->GetLogFont(dc, lf, 4);
    scope.TextColor(colour);
    const FPoint apex(r, m_curve->Y(r));
    const int tick = settings.m_emptyTicks ? 75 : 0;
    const int placement = settings.m_labelPlacement;
    const bool arrow = placement == 3 || placement == 4;

    // For the arrow placements the text passed here is empty: the tick is drawn now, and the text
    // comes once, with the arrow below.
    if (settings.m_emptyTicks || (placement >= 0 && placement <= 2))
        DrawLabelWithTick(dc, lf, apex, arrow ? CString() : text, placement, tick, tick);
    // Placement 3 ties the label to the peak's start and 4 to its end, provided that end is inside
    // the view.
    const bool fromStart = placement == 3 && peak->m_startTime > world.left;
    const bool fromEnd = placement == 4 && peak->m_endTime < world.right;
    if ((fromStart || fromEnd) && peak->m_type != Peak::TypeLabelOnly) {
        const double t = fromStart ? peak->m_startTime : peak->m_endTime;
        DrawLabelWithArrow(dc, lf, FPoint(t, m_curve->Y(t)), apex, text, settings.m_arrows);
    }
}

void GrChrom::DrawPeakMarker(MDC* dc, CPoint at, DefChrom::MarkerType type, int size) {
    CDC* out = dc->GetDC();
    if (!out)
        return;
    const int x = at.x, y = at.y, s = MDC::DeviceLength(size), h = s / 2;
    // The triangle and the diamond extend from the point toward device down, right, up, left.
    const int rotation =
        dc->GetRotation() >= Rotate90 && dc->GetRotation() <= Rotate270 ? dc->GetRotation() : 0;
    const bool across = rotation == 1 || rotation == 3;
    switch (type) {
    case DefChrom::Triangle: {
        // For a size of 10 at rotation 0 the corners are (x + 5, y + 10) and (x - 5, y + 10), and
        // the last line returns to (x, y).
        const CPoint figures[4][4] = {
            {{x, y}, {x + h, y + s}, {x + h - s, y + s}, {x + 2 * h - s, y}},
            {{x, y}, {x + s, y - h}, {x + s, y - h + s}, {x, y + s - 2 * h}},
            {{x, y}, {x - h, y - s}, {x - h + s, y - s}, {x + s - 2 * h, y}},
            {{x, y}, {x - s, y + h}, {x - s, y + h - s}, {x, y + 2 * h - s}},
        };
        const CPoint* f = figures[rotation];
        Figure(out, {f[0], f[1], f[2], f[3]});
        break;
    }
    case DefChrom::Diamond: {
        const CPoint figures[4][3] = {
            {{x + h, y + h}, {x, y + 2 * h}, {x - h, y + h}},
            {{x + h, y - h}, {x + 2 * h, y}, {x + h, y + h}},
            {{x - h, y - h}, {x, y - 2 * h}, {x + h, y - h}},
            {{x - h, y + h}, {x - 2 * h, y}, {x - h, y - h}},
        };
        const CPoint* f = figures[rotation];
        Figure(out, {CPoint(x, y), f[0], f[1], f[2], CPoint(x, y)});
        break;
    }
    // Cross and bar are centred on the point, unlike the triangle and the diamond, which start at
    // it and extend to one side.
    case DefChrom::Cross:
        if (across) {
            Figure(out, {CPoint(x - h, y + h), CPoint(x - h + s, y + h - s)});
            Figure(out, {CPoint(x - h, y + h - s), CPoint(x - h + s, y + h)});
        } else {
            Figure(out, {CPoint(x - h, y - h), CPoint(x - h + s, y - h + s)});
            Figure(out, {CPoint(x - h + s, y - h), CPoint(x - h, y - h + s)});
        }
        break;
    case DefChrom::Bar:
        if (across)
            Figure(out, {CPoint(x + h, y), CPoint(x + h - s, y)});
        else
            Figure(out, {CPoint(x, y + h), CPoint(x, y + h - s)});
        break;
    default: break;
    }
}

// The mark crosses the curve by 50 units to either side, cut off at the drawing area. m_curve must
// exist, which DrawTickMarks has checked.
void GrChrom::DrawFractionMark(MDC* dc, double x) {
    const CPoint p = dc->WPtoLP(FPoint(x, m_curve->Y(x)));
    const CRect d = dc->GetBoundingLP();
    auto clampX = [&d](int v) {
        // The edges are sorted first, because they may come in either order and std::clamp needs
        // the lower bound before the upper.
        return std::clamp(v, int(std::min(d.left, d.right)), int(std::max(d.left, d.right)));
    };
    auto clampY = [&d](int v) {
        return std::clamp(v, int(std::min(d.top, d.bottom)), int(std::max(d.top, d.bottom)));
    };
    CDC& out = *dc;
    if (dc->GetRotation() == Rotate90 || dc->GetRotation() == Rotate270) {
        out.MoveTo(clampX(p.x - 50), p.y);
        out.LineTo(clampX(p.x + 50), p.y);
    } else {
        out.MoveTo(p.x, clampY(p.y - 50));
        out.LineTo(p.x, clampY(p.y + 50));
    }
}

void GrChrom::DrawTickMarks(MDC* dc, DrawDef2D* def) {
    if (!def || !def->IsKindOf(RUNTIME_CLASS(DefChrom)) || !m_curve || m_curve->Count() < 2)
        return;
    const DefChrom& settings = *static_cast<DefChrom*>(def);
    const double interval = settings.m_fractionInterval;
    // Only a positive interval moves on: a negative one would never reach the end.
    if (!settings.m_fractions || interval == kMissing || !(interval > 0))
        return;
    // An interval of 30 makes a step of 0.5 on the x axis.
    const double step = interval * (1.0 / 60.0);
    const double first = settings.m_fractionStart, end = settings.m_fractionEnd;
    const double x0 = m_curve->XAt(0), xn = m_curve->XAt(m_curve->Count() - 1);
    const FRect world = dc->GetBoundingWP();
    auto visible = [&world](double x) { return world.left <= x && x <= world.right; };

    DCScope scope(dc);
    scope.Select(def->Pen(FractionPen));
    LOGFONTA lf;
    def->GetLogFont(dc, lf, 7);
    lf.lfEscapement = MDC::TextEscapement(dc->GetRotation());
    scope.Select(lf);
    scope.TextColor(def->GetFontColor(7));
    scope.TextAlign(TA_CENTER | TA_BOTTOM);
    scope.BkMode(TRANSPARENT);

    // Fractions that end before the drawn curve or before the view draw nothing: start at the
    // first one that can, keeping its number.
    const double skip = std::floor((std::max(x0, world.left) - first) / step);
    // With a start of 0, a step of 0.5 and a view from 10.2, skip is 20 and the loop begins at
    // fraction 19, shortly before fraction 21, which holds the view's edge. The cap of 9e15 keeps
    // the conversion to long long in range.
    long long k = skip > 2 ? static_cast<long long>(std::min(skip, 9e15)) - 1 : 1;
    for (;; ++k) {
        // Both ends are computed from k instead of adding step repeatedly, so rounding errors do
        // not pile up over many fractions.
        double a = first + double(k - 1) * step;
        double b = first + double(k) * step;
        // Written so that an end that is not a number stops the loop too.
        if (!(a < end) || a >= xn || a > world.right)
            break;
        if (b <= x0)
            continue;
        // A fraction that sticks out of the data is cut to it, so marks sit on the curve.
        if (a < x0)
            a = x0;
        if (a < xn && xn < b)
            b = xn;
        if (visible(a))
            DrawFractionMark(dc, a);
        // Each fraction marks its start, which is also the end of the one before; only the last
        // has to mark its own end. From 0 to 1.2 in steps of 0.5 the marks are at 0, 0.5, 1.0 and
        // 1.2.
        if (b >= end || b >= xn) {
            b = std::min(end, xn);
            if (visible(b))
                DrawFractionMark(dc, b);
        }
        if (settings.m_fractionNumbers) {
            // The number is centred in the visible part: a fraction from 10 to 14 in a view that
            // begins at 12 has its number at 13.
            const double lo = a < world.left && world.left < b ? world.left : a;
            const double hi = lo < world.right && world.right < b ? world.right : b;
            const double m = lo + (hi - lo) * 0.5;
            if (visible(m)) {
                CPoint p = dc->WPtoLP(FPoint(m, m_curve->Y(m)));
                // Moves the number 25 units off the curve, towards the side that is up in the
                // rotated plot.
                switch (dc->GetRotation()) {
                case Rotate90: p.x -= 25; break;
                case Rotate180: p.y += 25; break;
                case Rotate270: p.x += 25; break;
                default: p.y -= 25; break;
                }
                CString number;
                number.Format("%lld", k);
                dc->TextOut(p.x, p.y, number);
            }
        }
    }
}
