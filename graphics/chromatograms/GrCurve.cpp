/*
 * Draws a sampled curve as a line, point markers and text labels, works out its world extent and
 * answers picks on it. Init hands over the iterator and says whether this object deletes it.
 * SetLabels then builds the labels from that iterator. GetMinMax fills the sides the caller left
 * missing and stores the result as the view, which the label drawing uses to leave out labels
 * beyond it, so it has to run before Draw when the visible range changes. Picking works in world
 * coordinates on the data itself and needs no earlier drawing.
 */
#include "graphics/chromatograms/GrCurve.h"

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_DYNAMIC(GrCurve, Grob)

namespace {

constexpr double kCurveMargin = 0.05; // of the curve's height, below and above it

// A marker number out of range falls back to 0, so the result can index the definition's marker
// arrays.
int MarkerIndex(int marker) {
    return marker >= 0 && marker < DrawDef2D::MarkerCount ? marker : 0;
}

// Text of a label: x, y, the given text or nothing.
CString FormatLabel(double x, double y, GrCurve::LabelData what, const CString& text) {
    CString out;
    switch (what) {
    case GrCurve::LabelX: out.Format("%.1f", x); break;
    case GrCurve::LabelY: out.Format("%.5f", y); break;
    case GrCurve::LabelText: out = text; break;
    case GrCurve::LabelValue: // a plain curve has no value buffer
        break;
    }
    return out;
}

// `at least` first, `at most` second, so that the upper bound wins a conflict.
int Bound(int v, int atLeast, int atMost) {
    if (v < atLeast)
        v = atLeast;
    // With a frame from 0 to 100 and a text 120 wide, DrawLabel passes the bounds 10 and -30. The
    // result is -30, so the text ends at 90 and overhangs on the left.
    if (v > atMost)
        v = atMost;
    return v;
}

} // namespace

GrCurve::GrCurve() = default;

GrCurve::GrCurve(const GrCurve& other) : Grob(other) {
    // The common copy made this object its own iterator.
    m_ownsCurveCopy = 0;
    m_ownsCurve = 1;
    CopyCommon(other);
}

// Self-assignment has to leave early, since the curve would be deleted and CopyCommon would clear
// the labels it is about to copy. The other object's curve is not taken over: the target has none
// until it is given one.
GrCurve& GrCurve::operator=(const GrCurve& other) {
    if (this == &other)
        return *this;
    if (m_ownsCurve)
        delete m_curve;
    m_curve = nullptr;
    Grob::operator=(other);
    m_ownsCurveCopy = 0;
    m_ownsCurve = 1;
    CopyCommon(other);
    return *this;
}

GrCurve::~GrCurve() {
    if (m_ownsCurve)
        delete m_curve;
    m_curve = nullptr;
    ClearMaxes();
}

// The labels are copied one by one because each object deletes its own in ClearMaxes.
void GrCurve::CopyCommon(const GrCurve& other) {
    m_labelsOn = other.m_labelsOn;
    m_labelFont = other.m_labelFont;
    ClearMaxes();
    for (int i = 0; i < other.GetLabelCount(); ++i)
        m_labels.Add(new CurveLabel(other.GetLabel(i)));
}

void GrCurve::ClearMaxes() {
    for (int i = 0; i < m_labels.GetSize(); ++i)
        delete static_cast<CurveLabel*>(m_labels.GetAt(i));
    m_labels.RemoveAll();
}

// Compacts the list in place: kept never passes i, so no unread entry is overwritten. Depth counts
// like height, so with a least of 2 the labels at 5, -1 and -3 leave 5 and -3.
void GrCurve::DropLabelsUnder(double least) {
    int kept = 0;
    for (int i = 0; i < m_labels.GetSize(); ++i) {
        auto* label = static_cast<CurveLabel*>(m_labels.GetAt(i));
        if (std::fabs(label->y) >= least)
            m_labels.SetAt(kept++, label);
        else
            delete label;
    }
    m_labels.SetSize(kept);
}

void GrCurve::AddLabel(double x, double y, LabelData what, const CString& text) {
    m_labels.Add(new CurveLabel{x, y, FormatLabel(x, y, what, text)});
}

void GrCurve::Init(Itr2D* curve, int recompute, int own) {
    if (m_curve && m_ownsCurve)
        delete m_curve;
    m_ownsCurve = own;
    m_curve = curve;
    if (recompute) {
        DrawDef2D def(0);
        def.m_wholeRange = 1;
        // With all four limits missing, GetMinMax takes every side from the curve, or the unit
        // square when there are fewer than two points.
        GetMinMax(&def, FRect(kMissing, kMissing, kMissing, kMissing));
    }
}

// ---- Drawing

// A zero line has a pen of its own, whatever the definition's pens are.
CPen* GrCurve::MakeLinePen(MDC* dc, DrawDef2D* def) const {
    // The caller must delete the returned pen unless it is m_pen, which is why Draw compares the
    // two.
    if (m_pen)
        return m_pen;
    if (def) {
        auto* pen = new CPen;
        pen->CreatePenIndirect(&def->Pen(m_altPen ? m_altPenNumber : m_penNumber));
        return pen;
    }
    if (m_altPen)
        return new CPen(PS_SOLID, 2, dc->IsPrinting() ? RGB(0, 0, 0) : RGB(255, 255, 255));
    return new CPen(PS_SOLID, 2, RGB(255, 0, 0));
}

void GrCurve::Draw(MDC* dc, DrawDef2D* def, int) {
    if (!m_curve) {
        Grob::Draw(dc, def, 0);
        return;
    }
    CPen* pen = MakeLinePen(dc, def);
    DCScope scope(dc);
    scope.Select(pen);
    // Without a definition only the line is drawn.
    if (!def || def->m_line)
        dc->Polyline(m_curve);
    if (def && def->m_points)
        DrawMarkers(dc, def);
    DrawLabels(dc, def);
    // The pen must be out of the device context before it is deleted, as GDI does not delete a
    // selected pen.
    scope.Restore();
    if (pen != m_pen)
        delete pen;
    Grob::Draw(dc, def, 0);
}

void GrCurve::DrawMarkers(MDC* dc, DrawDef2D* def) {
    const int marker = MarkerIndex(m_marker);
    const int size = MDC::DeviceLength(def->m_markerSizes[marker]);
    // The outline is no wider than the marker: a wider pen only smears each point over the page.
    LOGPEN outline = def->m_markerPens[marker];
    // A marker of size 40 with a pen of width 60 is outlined with width 40.
    outline.lopnWidth.x = std::min<LONG>(outline.lopnWidth.x, std::abs(size));
    CBrush brush;
    brush.CreateBrushIndirect(&def->m_markerBrushes[marker]);
    DCScope scope(dc);
    scope.Select(outline);
    scope.Select(&brush);
    const int r = size / 2;
    const FRect world = dc->GetBoundingWP();
    for (int i = 0; i < m_curve->Count(); ++i) {
        const double x = m_curve->XAt(i);
        if (x < world.left || x > world.right)
            continue;
        CPoint p = dc->WPtoLP(FPoint(x, m_curve->YAt(i)));
        ::Ellipse(dc->m_hDC, p.x - r, p.y - r, p.x + r, p.y + r);
        dc->MarkDrawn(CRect(p.x - r, p.y - r, p.x + r, p.y + r));
    }
}

void GrCurve::DrawLabels(MDC* dc, DrawDef2D* def) {
    if (!m_labelsOn || m_labels.GetSize() == 0 || !def)
        return;
    CFont font;
    def->CreateFont(dc, font, m_labelFont);
    DCScope scope(dc);
    scope.Select(&font);
    scope.TextColor(def->Pen(m_altPen ? m_altPenNumber : m_penNumber).lopnColor);
    scope.BkMode(TRANSPARENT);
    for (int i = 0; i < GetLabelCount(); ++i) {
        const CurveLabel& label = GetLabel(i);
        // World y grows upwards, so bottom is the lower bound. The view is the one the last
        // GetMinMax stored.
        if (label.x >= m_view.left && label.x <= m_view.right && label.y >= m_view.bottom &&
            label.y <= m_view.top)
            DrawLabel(dc, label.text, FPoint(label.x, label.y));
    }
}

// Expects the label font to be selected already: it is measured unturned, so w runs along the
// writing and h across it, and then selected again with the plot's rotation.
void GrCurve::DrawLabel(MDC* dc, CString text, FPoint at) {
    CDC* source = dc->GetDC();
    if (!source)
        return;
    SIZE size{0, 0};
    ::GetTextExtentPoint32(source->m_hAttribDC, text, text.GetLength(), &size);
    const int w = size.cx, h = size.cy;
    const CPoint p = dc->WPtoLP(at);
    const CRect d = dc->GetBoundingLP();

    LOGFONT lf{};
    ::GetObject(::GetCurrentObject(dc->m_hDC, OBJ_FONT), sizeof(lf), &lf);
    const RotationAngle rotation = dc->GetRotation();
    lf.lfEscapement = MDC::TextEscapement(rotation);
    DCScope scope(dc);
    scope.Select(lf);

    int x = p.x, y = p.y;
    // Each case centres the text on the point along the writing direction and sets it on the side
    // that is up in the rotated plot. The anchor is the corner where the text starts, so the
    // bounds reserve w and h on different sides. Unrotated, in a frame from 0 to 1000, a text 100
    // wide at 980 would start at 930 and is held at 890.
    switch (rotation) {
    case Rotate0:
        x = Bound(p.x - w / 2, d.left + 10, d.right - w - 10);
        y = Bound(p.y - h, d.top + 10, d.bottom - h - 10);
        break;
    case Rotate90:
        x = Bound(p.x - h, d.left + 10, d.right - h - 10);
        y = Bound(p.y + w / 2, d.top + w + 10, d.bottom - 10);
        break;
    case Rotate180:
        x = Bound(p.x + w / 2, d.left + w + 10, d.right - 10);
        y = Bound(p.y + h, d.top + h + 10, d.bottom - 10);
        break;
    case Rotate270:
        x = Bound(p.x + h, d.left + h + 10, d.right - 10);
        y = Bound(p.y - w / 2, d.top + 10, d.bottom - w - 10);
        break;
    default: break;
    }
    // Crowded, the label moves on away from the curve, with a leader from its point.
    const int step = std::max(1, h / 2);
    // The step is at least 1, which keeps the division defined. A text 40 high in a frame of 2000
    // by 1000 moves in steps of 20, at most 100 times, enough to cross the longer side.
    dc->PutLabel(CPoint(x, y), text, LabelMove{dc->UpStep(step), std::max(d.Width(), d.Height()) / step, p});
}

// ---- Labels

void GrCurve::SetLabels(int on, int fontIndex, double width, int allMaxima, LabelData what,
                        const CString& text, const Data1DBuffer*) {
    // The old labels go even when labelling is switched off or the curve is too short, so none
    // remain from an earlier call.
    m_labelsOn = on;
    ClearMaxes();
    if (!on || !m_curve || m_curve->Count() < 2)
        return;
    m_labelFont = fontIndex;
    const Itr2D& c = *m_curve;
    const int n = c.Count();

    // The first two points stand for the spacing of the whole curve. A width of 0.5 at a spacing
    // of 0.1 gives 2.5 points, cut to k = 2.
    const double spacing = c.XAt(1) - c.XAt(0);
    const double halfPoints = width / spacing * 0.5;
    // A window wider than the curve needs no more points than the curve has.
    const int k = halfPoints > 0 ? int(std::min(halfPoints, double(n))) : 0;
    const double h = width * 0.5;

    Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
    c.GetMinMaxInfo(&info);
    // A maximum must stand out by 0.2 percent of the curve's height: 1 for a curve from 0 to 500.
    // A flat curve gets no label at all.
    const double threshold = (info.maxY - info.minY) * 0.002;
    if (info.maxY == info.minY)
        return;
    if (!allMaxima) {
        AddLabel(info.maxX, info.maxY, what, text);
        return;
    }

    const double x0 = c.XAt(0), xn = c.XAt(n - 1);
    for (int i = 0; i < n; ++i) {
        // The window includes i - k but not i + k: for i = 10 and k = 2 it holds points 8 to 11.
        // The interpolated edge values below cover the rest.
        const int from = std::max(0, i - k), to = std::min(n, i + k);
        // The curve's end points have neighbours on one side only and are passed over. When k is 0
        // the window is empty, and they are judged by the edge values alone.
        if (from < to && (i == 0 || i == n - 1))
            continue;
        const double yi = c.YAt(i);
        double drop = 0.0;
        bool candidate = true;
        for (int j = from; j < to && candidate; ++j) {
            // Equal neighbours do not rule a point out, so several points of a flat top can each
            // get a label.
            candidate = c.YAt(j) <= yi;
            drop = std::max(drop, yi - c.YAt(j));
        }
        if (!candidate)
            continue;
        const double xi = c.XAt(i);
        const double yl = c.Y(std::max(xi - h, x0));
        const double yr = c.Y(std::min(xi + h, xn));
        if (!(yl <= yi && yr <= yi))
            continue;
        // The drops to the window's edges count, not the edge values themselves.
        if (std::max({drop, yi - yl, yi - yr}) >= threshold)
            AddLabel(xi, yi, what, text);
    }
}

// ---- Extent

FRect GrCurve::GetMinMax(DrawDef2D* def, FRect limits) {
    m_extent = limits;
    const int n = m_curve ? m_curve->Count() : 0;
    if (n < 2) {
        if (m_extent.left == kMissing)
            m_extent.left = 0.0;
        if (m_extent.top == kMissing)
            m_extent.top = 1.0;
        if (m_extent.right == kMissing)
            m_extent.right = 1.0;
        if (m_extent.bottom == kMissing)
            m_extent.bottom = 0.0;
        Grob::GetMinMax(def, limits);
        m_view = m_extent;
        return m_extent;
    }
    const Itr2D& c = *m_curve;
    const double x0 = c.XAt(0), xn = c.XAt(n - 1);
    if (m_extent.left == kMissing)
        m_extent.left = x0;
    if (m_extent.right == kMissing)
        m_extent.right = xn;

    if (m_extent.top == kMissing || m_extent.bottom == kMissing) {
        const bool whole = def && def->m_yIndividual && def->m_wholeRange;
        // A limit outside the curve is replaced by the curve's end on that side. For a curve from
        // 0 to 10, limits -5 and 4 measure 0 to 4, while 12 and 15 measure the whole curve.
        const double a = m_extent.left < x0 || m_extent.left > xn || whole ? x0 : m_extent.left;
        const double b = m_extent.right < x0 || m_extent.right > xn || whole ? xn : m_extent.right;
        Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
        c.GetMinMaxInfo(&info, a, b);
        double lo = info.minY, hi = info.maxY;
        if (lo > hi) {
            // No sample lies in the range: the curve's values at its ends.
            lo = std::min(c.Y(a), c.Y(b));
            hi = std::max(c.Y(a), c.Y(b));
        }
        // A flat range is widened so the extent has a height: a constant 5 becomes 4.99 to 5.01
        // before the margins are added.
        if (hi - lo == 0) {
            lo -= 0.01;
            hi += 0.01;
        }
        // Values from 0 to 100 give a bottom of -5 and, without labels, a top of 105. Sides the
        // caller gave are kept without a margin.
        const double d = hi - lo;
        if (m_extent.bottom == kMissing)
            m_extent.bottom = lo - kCurveMargin * d;
        if (m_extent.top == kMissing)
            m_extent.top = hi + (HasLabels() ? LabelledTop : kCurveMargin) * d;
    }
    Grob::GetMinMax(def, limits);
    m_view = m_extent;

    m_refValue = kMissing;
    // The reference value is taken strictly inside the curve's x range; at its ends or beyond, it
    // stays missing.
    if (def && def->m_normX != kMissing && def->m_normX > x0 && def->m_normX < xn)
        m_refValue = c.Y(def->m_normX);
    return m_extent;
}

// ---- Picking

// -1 when the line rules the pick out, 1 when a segment meets the rectangle, else 0.
int GrCurve::PickedLine(const FRect& rect) const {
    const Itr2D& c = *m_curve;
    const int n = c.Count();
    if (n < 2 || !c.XAxis())
        return -1;
    // The x values may run downwards, so the ends are sorted before the comparison.
    const double lo = std::min(c.XAt(0), c.XAt(n - 1)), hi = std::max(c.XAt(0), c.XAt(n - 1));
    if (rect.right < lo || rect.left > hi)
        return -1;
    // Clamping to the curve's range keeps both index lookups on the axis when the rectangle
    // reaches past an end.
    const int i0 = c.XAxis()->LowIndexOfValue(std::max(rect.left, lo));
    const int i1 = c.XAxis()->HighIndexOfValue(std::min(rect.right, hi));
    for (int i = i0; i < i1; ++i) {
        FPoint a(c.XAt(i), c.YAt(i)), b(c.XAt(i + 1), c.YAt(i + 1));
        if (MDC::Clipped(a, b, rect))
            return 1;
    }
    return 0;
}

int GrCurve::Picked(MDC*, DrawDef2D* def, PickRegion region) {
    // The pick point is stored first and stays for a hit on the line; a hit on a marker replaces
    // it with the data point.
    m_pickedX = region.m_pickPoint.x;
    m_pickedY = region.m_pickPoint.y;
    if (!m_curve)
        return 0;
    const FRect& r = region.m_pickRect;
    if (!def || def->m_line) {
        const int line = PickedLine(r);
        // Both 1 and -1 settle the pick here. Only 0, a rectangle within the x range that meets no
        // segment, goes on to the points.
        if (line != 0)
            return line > 0;
    }
    if (def && def->m_points) {
        for (int i = 0; i < m_curve->Count(); ++i) {
            const double x = m_curve->XAt(i), y = m_curve->YAt(i);
            // The data point itself must lie in the rectangle, whatever the size of its drawn
            // marker, and the first match in curve order wins.
            if (x >= r.left && x <= r.right && y >= r.bottom && y <= r.top) {
                m_pickedX = x;
                m_pickedY = y;
                return 1;
            }
        }
    }
    return 0;
}
