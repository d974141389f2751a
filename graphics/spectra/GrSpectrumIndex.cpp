/*
 * Adds its marks over a chromatogram: dotted lines at the times of each indexed peak's spectra,
 * then the peak's number where the chromatogram's definition yields no name. Draw sets the clip,
 * reads the curve once and passes it to MarkCurve before any mark or label, because labels find
 * their room from what has been recorded as drawn. DrawMark and DrawPeakNumber take their heights
 * from that same curve.
 */
#include "graphics/spectra/GrSpectrumIndex.h"

#include "graphics/chromatograms/GrChrom.h"
#include "graphics/spectra/SIInfo.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(GrSpectrumIndex, Grob)

namespace {

constexpr UINT kPeakNumber = 5039;
constexpr int kRise = 50; // a mark starts this far above the curve
constexpr int kLabelFont = 4, kLabelTick = 75;

} // namespace

void GrSpectrumIndex::Draw(MDC* dc, DrawDef2D* def, int) {
    if (!m_info || !def || !def->IsKindOf(RUNTIME_CLASS(DefSpecIndex)))
        return;
    auto* d = static_cast<DefSpecIndex*>(def);
    const CRect r = dc->GetBoundingLP();
    CDC* out = dc->GetDC();
    // IntersectClipRect can only shrink the current region, so the old clip is dropped first;
    // otherwise one left by an earlier plot would cut the marks off.
    out->SelectClipRgn(nullptr);
    out->IntersectClipRect(r.left, r.top, r.right, r.bottom);
    // Without a chromatogram an empty iterator stands in, so the helpers need no null test.
    const std::unique_ptr<Itr2D> chrom(m_info->m_chrom ? m_info->m_chrom->Read() : new Itr2D);
    MarkCurve(dc, *chrom);
    for (int i = 0; i < m_info->m_peaks.GetSize(); ++i) {
        const SIPeak& row = *m_info->m_peaks.GetAt(i);
        for (int slot = 0; slot < SIPeak::SlotCount; ++slot)
            if (slot != SIPeak::LibraryHitSlot && row.m_spectra[slot])
                DrawMark(dc, def, *chrom, row.m_spectra[slot]->m_kind, row.m_spectra[slot]->m_time);
        CString name;
        GrChrom::MakePeakName(name, &d->m_chromDef, row.m_peak);
        // The number is the position in the whole index, named peaks included: the third peak
        // shows 3 even when the first two have names.
        if (name.IsEmpty())
            DrawPeakNumber(dc, &d->m_chromDef, *chrom, row.m_peak, i + 1);
    }
    out->SelectClipRgn(nullptr);
}

void GrSpectrumIndex::DrawMark(MDC* dc, DrawDef2D* def, const Itr2D& chrom, int kind, double t) {
    const FRect world = dc->GetBoundingWP();
    if (t < world.left || t > world.right)
        return;
    // The pen is a copy, so the dotted style does not touch the definition's own pen.
    LOGPEN lp = def->Pen(kind);
    lp.lopnStyle = PS_DOT;
    const CRect r = dc->GetBoundingLP();
    CPoint start = dc->WPtoLP(FPoint(t, chrom.Y(t)));
    const CPoint end = dc->WPtoLP(FPoint(t, world.bottom));
    // Up on the page is a different device direction in each rotation. In Rotate0 it is smaller y:
    // a curve point at 300 starts its mark at 250, and one at 20 under a top of 0 is held at 0
    // instead of -30.
    switch (dc->GetRotation()) {
    case Rotate0: start.y = std::clamp(start.y - kRise, r.top, r.bottom); break;
    case Rotate180: start.y = std::clamp(start.y + kRise, r.top, r.bottom); break;
    case Rotate90: start.x = std::clamp(start.x - kRise, r.left, r.right); break;
    case Rotate270: start.x = std::clamp(start.x + kRise, r.left, r.right); break;
    default: start.x = std::clamp(start.x, r.left, r.right); break;
    }
    CDC* out = dc->GetDC();
    DCScope scope(out);
    scope.Select(lp);
    scope.BkMode(TRANSPARENT);
    out->MoveTo(start.x, start.y);
    out->LineTo(end.x, end.y);
    dc->MarkDrawn(start, end);
}

void GrSpectrumIndex::MarkCurve(MDC* dc, const Itr2D& chrom) {
    if (!dc->Labels())
        return;
    // Starts at 1 because each segment needs its predecessor; a curve of fewer than two points
    // records nothing.
    for (int i = 1; i < chrom.Count(); ++i)
        dc->MarkDrawn(dc->WPtoLP(FPoint(chrom.XAt(i - 1), chrom.YAt(i - 1))),
                      dc->WPtoLP(FPoint(chrom.XAt(i), chrom.YAt(i))));
}

void GrSpectrumIndex::DrawPeakNumber(MDC* dc, DrawDef2D* chromDef, const Itr2D& chrom, Peak* peak,
                                     int number) {
    // The cast is unchecked, so callers must pass a DefChrom, as Draw does with its m_chromDef.
    auto* cd = static_cast<DefChrom*>(chromDef);
    CString text;
    text.Format(kPeakNumber, number);
    DCScope scope(dc);
    scope.Select(LOGPEN{PS_SOLID, {1, 0}, cd->m_peakLabelColor});
    LOGFONT font{};
    cd->GetLogFont(dc, font, kLabelFont);
    scope.TextColor(cd->m_peakLabelColor);
    const int tick = cd->m_labelTick ? kLabelTick : 0;
    // Placed as the plot finds room for it, above the apex where it fits, never inside the peak.
    constexpr int kAutomatic = 0;
    DrawLabelWithTick(dc, font, FPoint(peak->m_retTime, chrom.Y(peak->m_retTime)), text, kAutomatic, tick, 0);
}
