/*
 * Draws one peak's purity plot as two overlaid coordinate systems on the same plot area: the
 * chromatogram in m_view, the purity and threshold curves in m_altView. DisplayPeak loads the
 * curve objects, sets both views and the titles and asks for a new layout; DrawObjects then paints
 * from that state, so it shows whatever the last DisplayPeak left. The highlighted peak index kept
 * in the chromatogram object and m_pass tell the drawing step which peak and passes to mark. The
 * two purity curves are created and deleted as a pair, so a test of one stands for both.
 */
#include "graphics/spectra/PurityDrawable.h"

#include "graphics/chromatograms/GrChrom.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>
#include <memory>

namespace {

constexpr UINT kPurityNotIntegrated = 5040, kPurityAxis = 5041, kPurityTitle = 5042, kShownPassMark = 5047;
// The subtitle of each purity mode; the modes 1 and 2 take the mode's parameter.
constexpr UINT kModeTitles[4] = {5044, 5046, 5045, 5043};
constexpr int kTitleFont = 5;

} // namespace

PurityDrawable::PurityDrawable(DrawDef2D*) : PlotDrawable2D(nullptr) {}

PurityDrawable::~PurityDrawable() {
    delete m_chromGrob;
    DeleteCurves();
}

// Both pointers are cleared together because DrawObjects tests only m_purity before it uses
// m_threshold as well.
void PurityDrawable::DeleteCurves() {
    delete m_purity;
    delete m_threshold;
    m_purity = m_threshold = nullptr;
}

// With individual y scales the alternate axis appears only when scales are forced: m_yScale 1,
// m_yIndividual 1 and m_forcedScales 0 give false.
bool PurityDrawable::YShown() const {
    return m_def->m_yScale && (!m_def->m_yIndividual || m_forcedScales);
}

void PurityDrawable::SetDrawDef(DrawDef2D* def, int deleteOld) {
    PlotDrawable2D::SetDrawDef(def, deleteOld);
    // The bits are taken out before a side is added, so a side added earlier for another
    // definition does not linger.
    SubtractFeature(AltAxisBits);
    if (YShown())
        AddFeature(AltAxisSide[m_rotation]);
}

void PurityDrawable::DisplayPeak(Chrom2D* chrom, Result* result, int peakIndex, int pass) {
    m_pass = pass;
    m_title.Empty();
    m_subtitle.Empty();
    // Nothing to show: the objects go, the titles stay empty, and the views keep their last
    // values. The layout flag is raised on this path too, as on the other ways out.
    if (!result || peakIndex < 0 || peakIndex >= result->m_peaks.GetSize() ||
        result->m_type != Result::TypePDA) {
        delete m_chromGrob;
        m_chromGrob = nullptr;
        DeleteCurves();
        m_layoutNeeded = 1;
        return;
    }
    if (chrom)
        m_leftTitle = chrom->m_label; // the channel's stored unit
    if (!m_chromGrob) {
        m_chromGrob = new GrChrom;
        m_chromGrob->m_altPen = 1;
        m_chromGrob->m_penNumber = m_chromGrob->m_altPenNumber = ChromPen;
    }
    Peak* peak = result->m_peaks.GetAt(peakIndex);
    FRect limits;
    // A peak without integration has no frame to zoom onto, so the chromatogram object is emptied
    // and carries a message as its title instead.
    if (!peak->IsIntegrated()) {
        m_chromGrob->SetChrom(nullptr);
        m_chromGrob->SetPeaks(nullptr);
        limits = m_chromGrob->GetMinMax(m_def, FRect(kMissing, kMissing, kMissing, kMissing));
        CString text;
        text.LoadString(kPurityNotIntegrated);
        m_chromGrob->SetTitle(text, kTitleFont, 1, MDC::TopLeft);
    } else {
        m_chromGrob->SetChrom(chrom);
        m_chromGrob->m_highlightedPeak = peakIndex;
        m_chromGrob->SetPeaks(&result->m_peaks);
        // The object is reused from peak to peak, so the message of an earlier peak that was not
        // integrated has to be cleared here.
        m_chromGrob->SetTitle("", 0, 1, MDC::TopLeft);
        limits = m_chromGrob->ScaleToPeak(0);
    }
    // The peak's frame is this drawable's view; the host's definition keeps its limits.
    m_scalingRect = m_fullView = m_view = limits;

    // Passes exist only on PeakPDA, so the class is checked before the cast; a pass counts only if
    // its index is in range and its purity is set.
    const auto* pda = peak->IsKindOf(RUNTIME_CLASS(PeakPDA)) ? static_cast<const PeakPDA*>(peak) : nullptr;
    const bool hasPass = pda && pass >= 0 && pass < static_cast<int>(pda->m_passes.size()) &&
                         pda->m_passes[static_cast<size_t>(pass)].purity != kMissing;
    // Without a usable pass the chromatogram stays, while the curves and the alternate axis that
    // would measure them are removed.
    if (!hasPass) {
        DeleteCurves();
        SubtractFeature(AltAxisSide[m_rotation]);
        m_layoutNeeded = 1;
        return;
    }
    const PeakPDA::PurityPass& p = pda->m_passes[static_cast<size_t>(pass)];
    if (!m_purity) {
        m_purity = new GrCurve;
        m_purity->m_penNumber = PurityPen;
        m_threshold = new GrCurve;
        m_threshold->m_penNumber = ThresholdPen;
    }
    m_purity->Init(p.purityCurve.get(), 0, 0);
    m_threshold->Init(p.thresholdCurve.get(), 0, 0);
    Itr2D::MinMaxInfo a = Itr2D::SeededInfo(), b = Itr2D::SeededInfo();
    if (p.purityCurve)
        p.purityCurve->GetMinMaxInfo(&a);
    if (p.thresholdCurve)
        p.thresholdCurve->GetMinMaxInfo(&b);
    const double lo = std::min(a.minY, b.minY), hi = std::max(a.maxY, b.maxY);
    // The margin is 5% of the common range of both curves: 2 to 12 gives a view from 1.5 to 12.5.
    // A flat pair at 3 would give an empty range, so d becomes 1 and the view runs from 2.95 to
    // 3.05. Left and right come from m_fullView, which keeps both systems on one time axis.
    const double d = hi - lo == 0.0 ? 1.0 : hi - lo;
    m_altFullView = m_altView = FRect(m_fullView.left, hi + 0.05 * d, m_fullView.right, lo - 0.05 * d);
    m_rightTitle.LoadString(kPurityAxis);
    if (YShown())
        AddFeature(AltAxisSide[m_rotation]);
    m_title.LoadString(kPurityTitle);
    const int mode = pda->m_purityMode;
    // Only modes 1 and 2 have a parameter to format in. A mode outside 0 to 3 must not index the
    // table and leaves the subtitle empty.
    if (mode == 1 || mode == 2)
        m_subtitle.Format(kModeTitles[mode], pda->m_purityParam);
    else if (mode == 0 || mode == 3)
        m_subtitle.LoadString(kModeTitles[mode]);
    m_layoutNeeded = 1;
}

void PurityDrawable::DrawObjects(CDC* dc) {
    PlotDrawable2D::DrawObjects(dc);
    SetClippingRegion(dc, m_plotArea);
    if (m_chromGrob) {
        MDC m1(dc, m_plotArea, m_view, m_rotation, MDC::OriginLeft);
        m1.SetLabels(m_labels);
        const int highlighted = m_chromGrob->m_highlightedPeak;
        // The highlight is switched off only while the chromatogram draws itself; the index is put
        // back because DrawPassMarks finds its peak through it.
        m_chromGrob->m_highlightedPeak = -1;
        m_chromGrob->Draw(&m1, m_def, 0);
        m_chromGrob->m_highlightedPeak = highlighted;

        const auto* def =
            m_def->IsKindOf(RUNTIME_CLASS(DefPurity)) ? static_cast<DefPurity*>(m_def) : nullptr;
        Peaks* peaks = m_chromGrob->GetPeaks();
        const bool marks = def && def->m_marks && peaks && highlighted >= 0 && highlighted < peaks->GetSize();
        Chrom2D* chrom = m_chromGrob->GetChrom();
        const std::unique_ptr<Itr2D> full(chrom ? chrom->Read() : nullptr);
        // The marks end on the curve, so they need a reader that has not failed and holds at least
        // two points.
        const bool usable = full && !full->Failed() && full->Count() >= 2;
        if (marks && usable) {
            const Peak* peak = peaks->GetAt(highlighted);
            DCScope scope(dc);
            scope.Select(m_def->Pen(ApexPen));
            const double a = peak->m_apexTime;
            m1.Line(FPoint(a, peak->BaselineValue(a)), FPoint(a, full->Y(a)));
        }
        if (m_purity) {
            const bool titled = !m_reporting;
            // The titles are set anew at each drawing, so the same curve objects serve the screen,
            // with titles, and reports, without.
            m_purity->SetTitle(titled ? m_title : CString(), kTitleFont, 1, MDC::TopLeft);
            m_threshold->SetTitle(titled ? m_subtitle : CString(), kTitleFont, 2, MDC::TopLeft);
            MDC m2(dc, m_plotArea, m_altView, m_rotation, MDC::OriginLeft);
            m2.SetLabels(m_labels);
            if (m2.IsMapped()) {
                m_purity->Draw(&m2, m_def, 0);
                m_threshold->Draw(&m2, m_def, 0);
            }
            // This stands inside the test of m_purity for a reason: the curves exist only if
            // DisplayPeak found a PeakPDA, which the cast in DrawPassMarks relies on.
            if (marks && usable)
                DrawPassMarks(dc, *full);
        }
    }
    dc->SelectClipRgn(nullptr);
}

void PurityDrawable::DrawPassMarks(CDC* dc, const Itr2D& full) {
    const auto* peak =
        static_cast<const PeakPDA*>(m_chromGrob->GetPeaks()->GetAt(m_chromGrob->m_highlightedPeak));
    MDC m3(dc, m_plotArea, m_view, m_rotation, MDC::OriginLeft);
    m3.SetLabels(m_labels);
    DCScope scope(dc);
    scope.Select(m_def->Pen(ThresholdPen));
    LOGFONT lf{};
    m_def->GetLogFont(dc, lf, kTitleFont);
    lf.lfEscapement = MDC::TextEscapement(m_rotation);
    scope.Select(lf);
    scope.TextColor(m_def->GetFontColor(kTitleFont));
    scope.TextAlign(TA_CENTER | TA_BOTTOM);
    // Marks run up to the pass shown, bounded by the passes stored. With m_pass 2 and five passes,
    // the first two marks read 1 and 2, the third takes the text of the shown pass, and the last
    // two passes get none.
    const int last = std::min(m_pass, static_cast<int>(peak->m_passes.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const double x = peak->m_passes[static_cast<size_t>(i)].time;
        const double top = full.Y(x);
        m3.Line(FPoint(x, peak->BaselineValue(x)), FPoint(x, top));
        CString text;
        if (i == m_pass)
            text.LoadString(kShownPassMark);
        else
            text.Format("%d", i + 1);
        // A mark crowded by the curves moves on up its line.
        const CPoint at = m3.WPtoLP(FPoint(x, top));
        // Half a text height a step, at least 1 because the step is also a divisor: a text 20 high
        // in a plot 400 by 300 gives steps of 10 and a count of 40, enough to cross the longer
        // side.
        const int step = std::max(1, static_cast<int>(dc->GetTextExtent(text).cy) / 2);
        m3.PutLabel(at, text,
                    LabelMove{m3.UpStep(step), std::max(m_plotArea.Width(), m_plotArea.Height()) / step, at});
    }
}
