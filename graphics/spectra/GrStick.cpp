/*
 * Draws a curve's points as vertical lines from zero and works out an automatic extent and maxima
 * labels to suit them. Draw takes its pen from the virtual GetSpectPen and GetMinMax its top
 * margin from the virtual RoomAbove, so a derived class can change either alone. SetLabels reads
 * the current curve and so must follow Init; it should also precede GetMinMax, because the top
 * margin depends on whether there are labels.
 */
#include "graphics/spectra/GrStick.h"

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(GrStick, GrCurve)

GrStick::~GrStick() {
    ClearMaxes();
}

CPen* GrStick::GetSpectPen(MDC* dc, DrawDef2D* def) {
    return MakeLinePen(dc, def);
}

int GrStick::Picked(MDC*, DrawDef2D*, PickRegion) {
    return 0;
}

FRect GrStick::GetMinMax(DrawDef2D* def, FRect limits) {
    const int n = m_curve ? m_curve->Count() : 0;
    if (n == 0)
        return GrCurve::GetMinMax(def, limits);
    const Itr2D& c = *m_curve;
    const double first = c.XAt(0), last = c.XAt(n - 1);
    // Sticks from 100 to 500 get a margin of 20 on each side. A single stick has no span and gets
    // 1.0, so the range cannot collapse to zero width.
    const double margin = std::max((last - first) * ExtentMargin, LeastEndMargin);
    if (limits.left == kMissing)
        limits.left = first - margin;
    if (limits.right == kMissing)
        limits.right = last + margin;
    if (limits.top == kMissing || limits.bottom == kMissing) {
        // For an individual y axis over the whole range every stick counts; otherwise only those
        // between the x limits do, which is why left and right are settled first.
        const bool whole = def && def->m_yIndividual && def->m_wholeRange;
        Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
        c.GetMinMaxInfo(&info, whole ? first : limits.left, whole ? last : limits.right);
        // A range without sticks leaves the seeds, which zero replaces.
        const double lo = std::min(info.minY, 0.0), hi = std::max(info.maxY, 0.0);
        // When all values are zero the span would be 0, so 1.0 replaces it: without labels the
        // limits become -0.05 and 0.05.
        const double d = hi > lo ? hi - lo : 1.0;
        if (limits.bottom == kMissing)
            limits.bottom = lo - ExtentMargin * d;
        if (limits.top == kMissing)
            limits.top = hi + RoomAbove(def) * d;
    }
    return GrCurve::GetMinMax(def, limits);
}

double GrStick::RoomAbove(DrawDef2D*) const {
    return HasLabels() ? LabelledTop : ExtentMargin;
}

void GrStick::Draw(MDC* dc, DrawDef2D* def, int) {
    if (!m_curve) {
        Grob::Draw(dc, def, 0);
        return;
    }
    CPen* pen = GetSpectPen(dc, def);
    {
        DCScope scope(dc);
        if (pen)
            scope.Select(pen);
        dc->Line(FPoint(m_view.left, 0.0), FPoint(m_view.right, 0.0));
        const Itr2D& c = *m_curve;
        for (int i = 0; i < c.Count(); ++i) {
            const double x = c.XAt(i);
            dc->Line(FPoint(x, 0.0), FPoint(x, c.YAt(i)));
        }
        DrawLabels(dc, def);
    }
    // The pen is deleted only after the block above has ended its selection, since GDI cannot
    // properly delete a pen still selected into a device context.
    if (pen != m_pen)
        delete pen;
    Grob::Draw(dc, def, 0);
}

void GrStick::SetLabels(int on, int fontIndex, double percent, int allMaxima, LabelData what,
                        const CString& text, const Data1DBuffer* values) {
    m_labelsOn = on;
    ClearMaxes();
    // The old labels are already gone here, so switching off or a curve of fewer than two points
    // leaves none.
    if (!on || !m_curve || m_curve->Count() < 2)
        return;
    m_labelFont = fontIndex;
    const Itr2D& c = *m_curve;
    Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
    c.GetMinMaxInfo(&info);
    if (!allMaxima) {
        AddStickLabel(info.maxIndex, what, text, values);
        return;
    }
    // A largest value of 1000 at 25 percent gives 250. For all-zero data the product is 0, and
    // MinThreshold keeps every point from qualifying.
    const double threshold = std::max(std::fabs(info.maxY * percent * 0.01), MinThreshold);
    const int n = c.Count();
    const double* y = c.YData().Data();
    for (int i = 0; i < n; ++i) {
        const double magnitude = std::fabs(y[i]);
        if (magnitude < threshold)
            continue;
        // For point 20 the window covers points 13 to 26; near the ends it is cut to the points
        // that exist.
        const int from = std::max(i - WindowBefore, 0), to = std::min(i + WindowAfter + 1, n);
        bool greatest = true;
        // Only a strictly greater neighbour rules a point out, so two equal maxima in one window
        // are both labelled.
        for (int j = from; j < to && greatest; ++j)
            greatest = !(std::fabs(y[j]) > magnitude);
        if (greatest)
            AddStickLabel(i, what, text, values);
    }
}

void GrStick::AddStickLabel(int i, LabelData what, const CString& text, const Data1DBuffer* values) {
    const double x = m_curve->XAt(i), y = m_curve->YAt(i);
    if (what != LabelValue) {
        AddLabel(x, y, what, text);
        return;
    }
    CString value;
    if (values && i < values->Count())
        value.Format("%.1f", values->Value(i));
    AddLabel(x, y, LabelText, value);
}
