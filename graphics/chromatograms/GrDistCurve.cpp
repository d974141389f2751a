#include "graphics/chromatograms/GrDistCurve.h"

#include "graphics/labels/LabelSpread.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/results/Dist.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/framework/types/Missing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

IMPLEMENT_DYNAMIC(GrDistCurve, GrCurve)

namespace {

constexpr int kMarkerFont = 4;
constexpr int kMarkerKinds = 6;
// The strings naming the tick markers, then the line markers, in the peak's marker order.
constexpr UINT kTickNames[kMarkerKinds] = {30671, 30669, 30670, 30672, 30673, 30674};
constexpr UINT kLineNames[kMarkerKinds] = {30681, 30682, 30810, 30811, 30812, 30813};
constexpr int kTickPlacement = 150;
// Device units the marker labels keep from the plot's sides and from each other.
constexpr int kLabelInset = 10, kLabelGap = 5;
// Escapement of the line labels by rotation: along the line.
constexpr LONG kLineEscapement[4] = {900, 1800, 2700, 0};

FieldDef FieldOf(int id) {
    if (id < 0)
        return FieldDef();
    const FieldDef* field = Dist::m_fields.GetCurrent(1)->GetDef(static_cast<UINT>(id));
    return field ? *field : FieldDef();
}

CString MarkerLabel(double value, UINT id) {
    CString name, number;
    name.LoadString(id);
    number.Format("=%.0f", value);
    return name + number;
}

} // namespace

GrDistCurve::GrDistCurve(int xId, int yId)
    : m_xField(FieldOf(xId == 0 ? static_cast<int>(LogMwField) : xId)),
      m_yField(FieldOf(yId == 0 ? static_cast<int>(DwdlogMField) : yId)) {
    m_markers = yId == 0 ? 1 : 0;
}

GrDistCurve::GrDistCurve(const GrDistCurve& other) : GrCurve(other), m_peak(other.m_peak) {}

GrDistCurve& GrDistCurve::operator=(const GrDistCurve& other) {
    if (this == &other)
        return *this;
    GrCurve::operator=(other);
    m_peak = other.m_peak;
    return *this;
}

// The iterator is always this object's: made by SetPeakGPC, or the copy's own.
GrDistCurve::~GrDistCurve() {
    delete m_curve;
    m_curve = nullptr;
}

void GrDistCurve::SetPeakGPC(PeakGPC* peak) {
    m_peak = peak;
    delete m_curve;
    m_curve = nullptr;
    Init(peak ? peak->m_dists.Read2D(m_xField, m_yField, true, kMissing, kMissing) : nullptr, 1, 0);
}

void GrDistCurve::Draw(MDC* dc, DrawDef2D* def, int index) {
    GrCurve::Draw(dc, def, index);
    if (!m_altPen || !m_markers || !def || !def->IsKindOf(RUNTIME_CLASS(DefGPCDistPlot)))
        return;
    auto* dist = static_cast<DefGPCDistPlot*>(def);
    if (dist->m_showMarkerTicks || dist->m_showMarkerLines)
        DrawMwMarkers(dc, dist);
}

int GrDistCurve::Picked(MDC* dc, DrawDef2D* def, PickRegion region) {
    m_picked = 0;
    m_picked = GrCurve::Picked(dc, def, region);
    return m_picked;
}

void GrDistCurve::DrawMwMarkers(MDC* dc, DefGPCDistPlot* def) {
    if (!m_curve || m_curve->Count() < 2 || !m_peak)
        return;
    DCScope scope(dc);
    scope.Select(def->Pen(MarkerPen));
    LOGFONT font{};
    def->GetLogFont(dc, font, kMarkerFont);
    scope.TextColor(def->m_labelTextColor);
    scope.BkMode(TRANSPARENT);
    const int logX = m_xField.GetId() == LogMwField;
    if (def->m_showMarkerTicks)
        DrawMarkerTicks(dc, font, logX);
    if (def->m_showMarkerLines)
        for (int k = 0; k < kMarkerKinds; ++k)
            DrawMarkerLine(dc, font, m_peak->m_markers[kMarkerKinds + k], kLineNames[k], logX);
}

// A value of 0 or below has no logarithm: it cannot be placed and is left out.
bool GrDistCurve::MarkerX(double value, int logX, double& x) const {
    if (value == kMissing)
        return false;
    x = logX ? std::log10(value) : value;
    return std::isfinite(x) && x >= m_view.left && x <= m_view.right;
}

// Each label stands on the lower side of its point where it fits there, else on the side the
// automatic placement takes, inside the plot; the labels are moved apart across the x axis,
// where Mw, Mv and Mp often lie closer than a line of text.
void GrDistCurve::DrawMarkerTicks(MDC* dc, LOGFONT& font, int logX) {
    struct Mark {
        FPoint at;
        CString text;
        int placement;
    };
    std::vector<Mark> marks;
    std::vector<LabelSpan> spans;
    const RotationAngle rotation = dc->GetRotation();
    const bool acrossX = rotation == Rotate0 || rotation == Rotate180;
    for (int k = 0; k < kMarkerKinds; ++k) {
        const double value = m_peak->m_markers[k];
        double x = 0.0;
        if (!MarkerX(value, logX, x))
            continue;
        Mark mark{FPoint(x, m_curve->Y(x)), MarkerLabel(value, kTickNames[k]), kTickPlacement};
        const TickLabel label = MeasureTickLabel(dc, font, mark.at, mark.text, 0);
        if (!label.lowerFits)
            mark.placement = 0;
        spans.push_back({(acrossX ? label.point.x : label.point.y) - label.height / 2, label.height});
        marks.push_back(mark);
    }
    const CRect d = dc->GetBoundingLP();
    const std::vector<int> starts =
        acrossX ? SpreadLabels(spans, d.left + kLabelInset, d.right - kLabelInset, kLabelGap)
                : SpreadLabels(spans, d.top + kLabelInset, d.bottom - kLabelInset, kLabelGap);
    for (size_t i = 0; i < marks.size(); ++i) {
        CPoint p = dc->WPtoLP(marks[i].at);
        (acrossX ? p.x : p.y) = starts[i] + spans[i].length / 2;
        const double x = starts[i] == spans[i].start ? marks[i].at.x : dc->LPtoWP(p).x;
        DrawLabelWithTick(dc, font, FPoint(x, marks[i].at.y), marks[i].text, marks[i].placement, 0, 0);
    }
}

void GrDistCurve::DrawMarkerLine(MDC* dc, LOGFONT& font, double value, unsigned int stringId, int logX) {
    double x = 0.0;
    if (!MarkerX(value, logX, x))
        return;
    const int rotation = dc->GetRotation();
    font.lfEscapement = kLineEscapement[rotation >= 0 && rotation < 4 ? rotation : 0];
    DCScope scope(dc);
    scope.Select(font);
    const CPoint bottom = dc->WPtoLP(FPoint(x, m_view.bottom)), top = dc->WPtoLP(FPoint(x, m_view.top));
    CDC* out = dc->GetDC();
    out->MoveTo(bottom.x, bottom.y);
    out->LineTo(top.x, top.y);
    dc->MarkDrawn(bottom, top);
    scope.TextAlign(TA_RIGHT | TA_BOTTOM);
    // The label ends at the line's top and moves down along it where a curve is in the way.
    const CString text = MarkerLabel(value, stringId);
    const int step = std::max<int>(1, out->GetTextExtent(text).cy / 2);
    const CPoint down((bottom.x > top.x) - (bottom.x < top.x), (bottom.y > top.y) - (bottom.y < top.y));
    const int length = std::max(std::abs(bottom.x - top.x), std::abs(bottom.y - top.y));
    dc->PutLabel(top, text, LabelMove{CPoint(down.x * step, down.y * step), length / step, std::nullopt});
}
