// The chromatogram's peak labels that stand upright where the plot places them (GrChrom).
#include "graphics/chromatograms/GrChrom.h"
#include "graphics/labels/UprightLabels.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>

namespace {

// Device units: a label's distance from the curve and the point it names, and from the frame.
constexpr int kUprightLabelGap = 25;
constexpr int kUprightLabelMargin = 10;
// The tick at a peak's apex when the definition asks for ticks.
constexpr int kUprightApexTick = 75;
// Upright text reads upwards.
constexpr LONG kUprightEscapement = 900;

} // namespace

void GrChrom::DrawUprightPeakNames(MDC* dc, DrawDef2D* def, const DefChrom& settings,
                                   const std::vector<Peak*>& peaks) {
    CDC* out = dc->GetDC();
    if (peaks.empty() || !out || !def || !m_curve)
        return;
    const FRect world = dc->GetBoundingWP();
    const CRect frame = dc->GetBoundingLP();
    const int tick = settings.m_emptyTicks ? kUprightApexTick : 0;
    const COLORREF colour = def->GetFontColor(4);
    DCScope scope(out);
    scope.Select(LOGPEN{PS_SOLID, {1, 0}, colour});
    LOGFONTA lf;
    def->GetLogFont(dc, lf, 4);
    lf.lfEscapement = kUprightEscapement;
    scope.Select(lf);
    scope.TextColor(colour);
    scope.BkMode(TRANSPARENT);

    std::vector<UprightLabel> labels;
    std::vector<CString> texts;
    for (Peak* peak : peaks) {
        const double r = peak->m_retTime;
        if (r < world.left || r > world.right)
            continue;
        CString text;
        MakePeakName(text, def, peak);
        if (text.IsEmpty() && !settings.m_emptyTicks)
            continue;
        const CPoint apex = dc->WPtoLP(FPoint(r, m_curve->Y(r)));
        if (tick && apex.y >= frame.top && apex.y <= frame.bottom) {
            out->MoveTo(apex.x, apex.y + tick);
            out->LineTo(apex.x, apex.y - tick);
            dc->MarkDrawn(CPoint(apex.x, apex.y + tick), CPoint(apex.x, apex.y - tick));
        }
        if (text.IsEmpty())
            continue;
        SIZE size{0, 0};
        ::GetTextExtentPoint32(out->m_hAttribDC, text, text.GetLength(), &size);
        labels.push_back({apex.x, apex.y - tick, size.cx, size.cy});
        texts.push_back(text);
    }
    if (labels.empty())
        return;

    CurveSkyline skyline(frame.left, frame.top, frame.right, frame.bottom);
    for (int i = 1; i < m_curve->Count(); ++i) {
        const CPoint a = dc->WPtoLP(FPoint(m_curve->XAt(i - 1), m_curve->YAt(i - 1)));
        const CPoint b = dc->WPtoLP(FPoint(m_curve->XAt(i), m_curve->YAt(i)));
        skyline.AddSegment(a.x, a.y, b.x, b.y);
    }
    // The other curves of an overlay, and whatever else the plot drew so far, stand in the way too: a
    // label of a small peak under a taller one of another run stands above that or beside it, never
    // on a leader along it.
    if (PlotLabels* placed = dc->Labels())
        for (const LabelRoom::DrawnColumn& drawn : placed->Room().DrawnTops())
            skyline.AddSegment(static_cast<int>(drawn.left), static_cast<int>(drawn.y),
                               static_cast<int>(drawn.right), static_cast<int>(drawn.y));
    const std::vector<UprightPlace> places =
        PlaceUprightLabels(labels, skyline, kUprightLabelGap, kUprightLabelMargin);
    // Where other labels or what is drawn later stand in the way, a label moves on up its column;
    // its leader is drawn only where it crosses nothing.
    for (size_t i = 0; i < labels.size(); ++i) {
        const UprightPlace& place = places[i];
        const int step = std::max(1, labels[i].breadth / 2);
        const CPoint foot(place.left + labels[i].breadth / 2, place.foot);
        dc->PutLabel(CPoint(place.left, place.foot), texts[i],
                     LabelMove{CPoint(0, -step), (place.foot - frame.top) / step, foot});
    }
}
