/*
 * Converts between world and device coordinates and draws through that mapping. The constructor
 * and the two SetBounding methods store the rectangles and let CalcExtents derive one origin and
 * one scale per device axis, which the conversions then use. Drawing in world units converts first
 * and then calls GDI on the shared handle. While labels are set, lines and rectangles also mark
 * the room they take, and text and figures are handed to the labels instead of being drawn at
 * once.
 */
#include "graphics/drawing/MDC.h"

#include "platform/framework/curves/Itr2D.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr long kShortMin = -32768;
constexpr long kShortMax = 32767;

bool ExchangesAxes(RotationAngle rotation) {
    return rotation == Rotate90 || rotation == Rotate270;
}

// A scaled offset truncated toward zero and added to the device origin. NaN counts as no
// offset and huge values stop at the device limit, so the result always fits an int.
long ToDevice(double scaled, long origin) {
    const double limit = double(MDC::kDeviceLimit);
    double offset = std::isnan(scaled) ? 0.0 : std::trunc(scaled);
    offset = offset < -limit ? -limit : offset > limit ? limit : offset;
    // The offset can reach 2^30, and with an origin of the same size the sum is 2^31, one more
    // than a 32-bit long holds. It is therefore added in 64 bits and limited again.
    int64_t device = int64_t(offset) + origin;
    if (device < -MDC::kDeviceLimit)
        return -MDC::kDeviceLimit;
    return device > MDC::kDeviceLimit ? MDC::kDeviceLimit : long(device);
}

// The device offsets of a world point from `origin`, exchanged under rotations 1 and 3.
FPoint Offset(FPoint p, FPoint origin, RotationAngle rotation) {
    // The origin is subtracted before the exchange because it is held in world x and y. CalcWP
    // undoes the steps in reverse order.
    p.x -= origin.x;
    p.y -= origin.y;
    if (ExchangesAxes(rotation))
        std::swap(p.x, p.y);
    return p;
}

bool InShortRange(long v) {
    return v >= kShortMin && v <= kShortMax;
}

} // namespace

MDC::MDC(CDC* source, const CRect& device, const FRect& world, RotationAngle rotation,
         OriginPosition origin) {
    // m_pSource is set only once the handle is attached, so the destructor detaches nothing that
    // was not taken.
    if (source) {
        if (!Attach(source->m_hDC))
            return;
        m_pSource = source;
    }
    // Leaving here keeps both scales at zero, which is how IsMapped recognises an unmapped
    // context.
    if (world.right - world.left <= 0 || world.top - world.bottom <= 0)
        return;
    m_rectWP = world;
    CRect rect = device;
    rect.NormalizeRect();
    // A zero-size rectangle would give a zero scale.
    if (rect.Width() == 0 || rect.Height() == 0)
        rect = CRect(rect.left - 1, rect.top + 1, rect.right + 1, rect.bottom - 1);
    m_rectLP = rect;
    CalcExtents(rotation, origin);
}

MDC::~MDC() {
    // The handle belongs to the source context.
    if (m_pSource)
        Detach();
}

FRect MDC::SetBoundingWP(const FRect& world) {
    FRect previous = m_rectWP;
    if (world.right - world.left > 0 && world.top - world.bottom > 0) {
        m_rectWP = world;
        // Origins set by hand through SetWPOrigin or SetLPOrigin are overwritten by this, here and
        // in SetBoundingLP.
        CalcExtents(m_rotation, m_originPos);
    }
    return previous;
}

CRect MDC::SetBoundingLP(const CRect& device) {
    m_rectLP = device;
    m_rectLP.NormalizeRect();
    CalcExtents(m_rotation, m_originPos);
    return m_rectLP;
}

// Picks the device corner where the world origin lands and the signed scale of each device axis.
// World 0 to 10 by 0 to 5 on device (100, 50) to (300, 150) gives, unrotated, origin (100, 150)
// and scales 20 and -20, so (5, 2) lands on (200, 110). Under Rotate90 the origin is (300, 150),
// the scales are -40 and -10, and the same point lands on (220, 100). The world rectangle must not
// be empty, or the divisions fail.
void MDC::CalcExtents(RotationAngle rotation, OriginPosition origin) {
    m_rotation = rotation;
    m_originPos = origin;
    const FRect& w = m_rectWP;
    double wx;
    // Reversed x moves the origin to the right edge and also negates the width, so world offsets
    // and scale are both negative and device x still grows from the left edge when unrotated.
    if (origin == OriginRight) {
        m_wpOrigin = FPoint(w.right, w.bottom);
        wx = -(w.right - w.left);
    } else {
        m_wpOrigin = FPoint(w.left, w.bottom);
        wx = w.right - w.left;
    }
    double wy = w.top - w.bottom;
    const CRect& d = m_rectLP;
    double width = d.right - d.left;
    double height = d.bottom - d.top;
    m_lpExtent = CPoint(d.right - d.left, d.bottom - d.top);
    // Under Rotate90 and Rotate270 device x follows world y, so width is divided by the world
    // height and height by the world width.
    switch (rotation) {
    case Rotate90:
        m_wpExtent = FPoint(-wx, -wy);
        m_lpOrigin = CPoint(d.right, d.bottom);
        m_xScale = width / -wy;
        m_yScale = height / -wx;
        break;
    case Rotate180:
        m_wpExtent = FPoint(-wx, wy);
        m_lpOrigin = CPoint(d.right, d.top);
        m_xScale = width / -wx;
        m_yScale = height / wy;
        break;
    case Rotate270:
        m_wpExtent = FPoint(wx, wy);
        m_lpOrigin = CPoint(d.left, d.top);
        m_xScale = width / wy;
        m_yScale = height / wx;
        break;
    default:
        m_wpExtent = FPoint(wx, -wy);
        m_lpOrigin = CPoint(d.left, d.bottom);
        m_xScale = width / wx;
        m_yScale = height / -wy;
        break;
    }
}

void MDC::CalcWP(FPoint& p) const {
    if (ExchangesAxes(m_rotation))
        std::swap(p.x, p.y);
    p.x += m_wpOrigin.x;
    p.y += m_wpOrigin.y;
}

void MDC::CalcWPOffset(FPoint& p) const {
    p = Offset(p, m_wpOrigin, m_rotation);
}

CPoint MDC::WPtoLP(const FPoint& p) const {
    // After the exchange each component belongs to a device axis, which is why x always goes with
    // m_xScale.
    const FPoint d = Offset(p, m_wpOrigin, m_rotation);
    return CPoint(ToDevice(d.x * m_xScale, m_lpOrigin.x), ToDevice(d.y * m_yScale, m_lpOrigin.y));
}

// Two opposite corners are enough because quarter turns keep the sides parallel to the axes; a
// turn can exchange the sides, hence the normalising.
CRect MDC::WPtoLP(const FRect& r) const {
    CPoint a = WPtoLP(FPoint(r.left, r.top));
    CPoint b = WPtoLP(FPoint(r.right, r.bottom));
    CRect out(a.x, a.y, b.x, b.y);
    out.NormalizeRect();
    return out;
}

// Does not exchange the axes, so it agrees with WPtoLP only under rotations that keep them; under
// Rotate90 and Rotate270 m_xScale counts device units per world y.
long MDC::WPXtoLPX(double x) const {
    return ToDevice((x - m_wpOrigin.x) * m_xScale, m_lpOrigin.x);
}

long MDC::WPYtoLPY(double y) const {
    return ToDevice((y - m_wpOrigin.y) * m_yScale, m_lpOrigin.y);
}

FPoint MDC::LPtoWP(const CPoint& q) const {
    // An axis without extent maps every device point onto the world origin.
    FPoint d(m_xScale != 0.0 ? (q.x - m_lpOrigin.x) / m_xScale : 0.0,
             m_yScale != 0.0 ? (q.y - m_lpOrigin.y) / m_yScale : 0.0);
    CalcWP(d);
    return d;
}

FRect MDC::LPtoWP(const CRect& r) const {
    FPoint a = LPtoWP(CPoint(r.left, r.top));
    FPoint b = LPtoWP(CPoint(r.right, r.bottom));
    FRect out(a.x, a.y, b.x, b.y);
    out.NormalizeRect();
    return out;
}

int MDC::GetClipBox(FRect& out) const {
    CRect box;
    int type = CDC::GetClipBox(&box);
    out = LPtoWP(box);
    return type;
}

void MDC::MoveTo(double x, double y) {
    CDC::MoveTo(WPtoLP(FPoint(x, y)));
}

BOOL MDC::LineTo(double x, double y) {
    const CPoint to = WPtoLP(FPoint(x, y));
    // The start point has to be read before the line is drawn, since LineTo moves the current
    // position to its end.
    if (m_labels)
        MarkDrawn(GetCurrentPosition(), to);
    return CDC::LineTo(to);
}

BOOL MDC::Rectangle(const FRect& r) {
    CRect d = WPtoLP(r);
    MarkDrawn(d);
    return ::Rectangle(m_hDC, d.left, d.top, d.right, d.bottom);
}

BOOL MDC::Rectangle(double left, double top, double right, double bottom) {
    return Rectangle(FRect(left, top, right, bottom));
}

void MDC::Line(FPoint a, FPoint b) {
    // a and b are copies that Clipped may shorten and exchange, so the line can be drawn from its
    // other end.
    if (!Clipped(a, b, m_rectWP))
        return;
    MoveTo(a.x, a.y);
    LineTo(b.x, b.y);
}

BOOL MDC::Polyline(POINT* points, int count) {
    // Marks the segments and not their common box, so the space around a curve stays free for
    // labels. Without labels the loop does not run.
    for (int i = 1; m_labels && i < count; ++i)
        MarkDrawn(points[i - 1], points[i]);
    return ::Polyline(m_hDC, points, count);
}

void MDC::Polyline(const Itr2D* curve) {
    int n = curve ? curve->Count() : 0;
    if (n < 2)
        return;
    Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
    curve->GetMinMaxInfo(&info);
    // The device corners of the curve's box, taken through the rotation so that the test
    // holds for the exchanged axes too.
    CPoint lo = WPtoLP(FPoint(curve->XAt(0), info.minY));
    CPoint hi = WPtoLP(FPoint(curve->XAt(n - 1), info.maxY));
    bool fits = InShortRange(lo.x) && InShortRange(lo.y) && InShortRange(hi.x) && InShortRange(hi.y);
    if (fits) {
        std::vector<POINT> points(static_cast<size_t>(n));
        // Nothing is drawn until every point has passed. If one fails, the clipped segments below
        // can therefore start from the first point without drawing anything twice.
        for (int i = 0; i < n && fits; ++i) {
            CPoint p = WPtoLP(FPoint(curve->XAt(i), curve->YAt(i)));
            points[size_t(i)] = p;
            // An x axis that is not monotonic can leave the box of its end points.
            fits = InShortRange(p.x) && InShortRange(p.y);
        }
        if (fits) {
            Polyline(points.data(), n);
            return;
        }
    }
    // Line clips each segment to the world rectangle, which keeps far points away from GDI. The
    // single call above does not clip to that rectangle.
    for (int i = 0; i + 1 < n; ++i)
        Line(FPoint(curve->XAt(i), curve->YAt(i)), FPoint(curve->XAt(i + 1), curve->YAt(i + 1)));
}

void MDC::WriteTitle(const CString& text, int line, TitleLocation where) {
    SIZE size{0, 0};
    ::GetTextExtentPoint32(m_hAttribDC, text, text.GetLength(), &size);
    const int k = (line - 1) * size.cy;

    LOGFONT lf{};
    ::GetObject(::GetCurrentObject(m_hAttribDC, OBJ_FONT), sizeof(lf), &lf);
    // A stored rotation outside 1 to 3 uses column 0, so the table below is never read out of
    // bounds.
    const int rot = m_rotation >= Rotate90 && m_rotation <= Rotate270 ? m_rotation : 0;
    lf.lfEscapement = TextEscapement(m_rotation);
    // Declared before the scope that selects it and so destroyed after it; GDI must not delete a
    // font that is still selected.
    CFont font;
    font.CreateFontIndirect(&lf);
    DCScope scope(this);
    scope.Select(&font);

    const int l = m_rectLP.left, t = m_rectLP.top, r = m_rectLP.right, b = m_rectLP.bottom;
    const int cx = l + (r - l) / 2, cy = t + (b - t) / 2;
    // Reference points by location (rows) and rotation (columns).
    const CPoint at[6][4] = {
        {{l + 50, t + k + 25}, {l + k + 25, b - 50}, {r - 50, b - k - 25}, {r - k - 25, t + 50}},
        {{r - 50, t + k + 25}, {l + k + 25, t + 50}, {l + 50, b - k - 25}, {r - k - 25, b - 50}},
        {{cx, t + k + 25}, {l + k + 25, cy}, {cx, b - k - 25}, {r - k - 25, cy}},
        {{l + 50, b - k - 25}, {r - k - 25, b - 50}, {r - 50, t + k + 25}, {l + k + 25, t + 50}},
        {{r - 50, b - k - 25}, {r - k - 25, t + 50}, {l + 50, t + k + 25}, {l + k + 25, b - 50}},
        {{cx, b - k - 25}, {r - k - 25, cy}, {cx, t + k + 25}, {l + k + 25, cy}},
    };
    // One alignment per location serves all four rotations, because it is applied along the turned
    // text; the table moves only the reference point.
    static constexpr UINT kAlign[6] = {TA_LEFT | TA_TOP,    TA_RIGHT | TA_TOP,    TA_CENTER | TA_TOP,
                                       TA_LEFT | TA_BOTTOM, TA_RIGHT | TA_BOTTOM, TA_CENTER | TA_BOTTOM};
    if (where >= 0 && where < 6) {
        DCScope aligned(this);
        aligned.TextAlign(kAlign[where]);
        const CPoint& p = at[where][rot];
        // In a plot that places its labels, a title moves inward where something is in its way.
        const int step = std::max<int>(1, size.cy / 2);
        // Top titles step toward smaller world y and bottom titles toward larger, both into the
        // plot. The quotient is the number of steps across the longer side, 60 for 600 units at a
        // step of 10; the step is at least 1, so it never divides by zero.
        const bool top = where == TopLeft || where == TopRight || where == TopCenter;
        PutLabel(p, text,
                 LabelMove{UpStep(top ? -step : step), std::max(m_rectLP.Width(), m_rectLP.Height()) / step,
                           std::nullopt, true});
    }
}

void MDC::PutLabel(CPoint at, const CString& text, const LabelMove& move) {
    if (!m_pSource)
        return;
    if (m_labels)
        m_labels->Add(this, at, text, move);
    else
        CDC::TextOut(at.x, at.y, text);
}

// With labels set, draw is moved into them and may run after this call has returned, so whatever
// it refers to must live that long.
void MDC::PutFigure(const CRect& box, const LabelMove& move, PlotLabels::Figure draw) {
    if (!m_pSource || !draw)
        return;
    if (m_labels)
        m_labels->AddFigure(box, move, std::move(draw));
    else
        draw(this, box);
}

// The directions mirror the signs of the world y scale in CalcExtents; the two have to be changed
// together.
CPoint MDC::UpStep(int length) const {
    switch (m_rotation) {
    case Rotate90: return CPoint(-length, 0);
    case Rotate180: return CPoint(0, length);
    case Rotate270: return CPoint(length, 0);
    default: return CPoint(0, -length);
    }
}

void MDC::MarkDrawn(const CRect& box) {
    if (m_labels)
        m_labels->Room().MarkBox(box);
}

void MDC::MarkDrawn(CPoint a, CPoint b) {
    if (m_labels)
        m_labels->Room().MarkSegment(a, b);
}

LONG MDC::TextEscapement(RotationAngle rotation) {
    // Escapement counts tenths of a degree counter-clockwise, so Rotate90 gives 900.
    return rotation >= Rotate90 && rotation <= Rotate270 ? 900 * rotation : 0;
}

int MDC::Outcode(FPoint p, FRect r) {
    // World y grows upwards, so top is the larger bound. A point beyond the top right corner gets
    // 1 + 4 = 5.
    int code = 0;
    if (p.y > r.top)
        code |= 1;
    else if (p.y < r.bottom)
        code |= 2;
    if (p.x > r.right)
        code |= 4;
    else if (p.x < r.left)
        code |= 8;
    return code;
}

// Moves an outer end onto an edge it lies beyond until both ends are inside or both lie beyond the
// same edge. With top = 10, the line from (0, 20) to (10, 0) has its first end moved to x = 0 + 10
// * (10 - 20) / (0 - 20) = 5, y = 10.
int MDC::Clipped(FPoint& a, FPoint& b, FRect r) {
    // Each step puts one end onto an edge; rounding can at worst add a few more.
    for (int step = 0; step < 16; ++step) {
        int ca = Outcode(a, r);
        int cb = Outcode(b, r);
        if (ca & cb)
            return 0;
        if (ca == 0 && cb == 0)
            return 1;
        // The steps below work on a, so an inner a changes places with the outer b.
        if (ca == 0) {
            std::swap(a, b);
            ca = cb;
        }
        // b is not beyond the edge that a is beyond, or the shared bit would have ended the loop,
        // so the divisor is not zero. The other coordinate is computed first because it needs the
        // old one; the edge value is then assigned exactly, so rounding cannot leave the point
        // outside that edge.
        if (ca & 1) {
            a.x += (b.x - a.x) * (r.top - a.y) / (b.y - a.y);
            a.y = r.top;
        } else if (ca & 2) {
            a.x += (b.x - a.x) * (r.bottom - a.y) / (b.y - a.y);
            a.y = r.bottom;
        } else if (ca & 4) {
            a.y += (b.y - a.y) * (r.right - a.x) / (b.x - a.x);
            a.x = r.right;
        } else {
            a.y += (b.y - a.y) * (r.left - a.x) / (b.x - a.x);
            a.x = r.left;
        }
    }
    return 0;
}
