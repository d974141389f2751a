/*
 * Lays out and draws a plot of a three-dimensional box seen at an angle, with its axes, titles and
 * a round handle for turning it. The view is held as two fractions, the front face's share of the
 * device rectangle's width and height, plus the side to which the depth recedes. A definition sets
 * these from its angle and depth, and the handle's position can be turned back into them. Drawing
 * first arranges the device rectangle, then paints the box, the axes and the grob, and finally the
 * handle. The axes and the grob go through a 3-D device context built from the same rectangle and
 * fractions.
 */
#include "graphics/drawing/PlotDrawable3D.h"

#include "graphics/drawing/PlotScale.h"
#include "graphics/drawing/SelectedFont.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands in when any of the definition's limits is missing, until a grob supplies its own box.
const FRect3D kDefaultBox(0.0, 1.0, 1.0, 0.0, 190.0, 800.0);
constexpr int k3DMinorTick = 30;
constexpr int k3DMajorTick = 60;
// Also the half-width of the gap that DrawFrontEdges leaves in the front face's upper edge for the
// handle.
constexpr int kHotSpotRadius = 40;
constexpr int kMaxTicks = 10000; // a degenerate step never runs a tick loop away

int Trunc3D(double v) {
    return static_cast<int>(std::trunc(v));
}

// The box rectangle's edges and the sizes of the front face.
struct BoxGeometry {
    // W and H must stay declared before dx and dy, since members are initialised in this order and
    // the face sizes are computed from them.
    int L, T, Rt, B, W, H, dx, dy;
    BoxGeometry(const CRect& r, double fx, double fy)
        : L(r.left), T(r.top), Rt(r.right), B(r.bottom), W(r.Width()), H(r.Height()), dx(Trunc3D(W * fx)),
          dy(Trunc3D(H * fy)) {}
};

// The ticks of one axis: step, major step and label decimals, first minor and major tick, end.
struct AxisTicks {
    int decimals = 0;
    double step = 0.0, majorStep = 0.0, first = 0.0, firstMajor = 0.0, end = 0.0;

    AxisTicks(double low, double high, int pixels, int spacing) {
        decimals = PlotScale::ChooseFormat(high - low, pixels, spacing, &step, &majorStep);
        // The padding lets ticks that lie exactly on a limit survive rounding at both ends, so
        // Each can treat the end as exclusive.
        const double pad = 0.0005 * (high - low);
        first = NearZero(std::ceil((low - pad) / step) * step);
        firstMajor = NearZero(std::ceil((low - pad) / majorStep) * majorStep);
        end = high + pad;
    }
    // Calls f(value, index) for every tick below the end from `from` on.
    template <class F> static void Each(double from, double by, double end, F f) {
        // Written as a negation so that a NaN step is turned away along with zero and negative
        // ones.
        if (!(by > 0.0))
            return;
        for (int k = 0; k < kMaxTicks; ++k) {
            // Multiplied afresh from the start value, so rounding errors do not add up along the
            // axis.
            const double v = from + k * by;
            if (!(v < end))
                break;
            f(v, k);
        }
    }
    static double NearZero(double v) { return std::fabs(v) < 1e-10 ? 0.0 : v; }
};

int TextHeight(CDC* dc) {
    return dc->GetTextExtent("X", 1).cy;
}

// Text written with an alignment that is restored afterwards.
void AlignedText(CDC* dc, int x, int y, UINT align, const CString& text) {
    DCScope scope(dc);
    scope.TextAlign(align);
    dc->TextOut(x, y, text);
}

} // namespace

PlotDrawable3D::PlotDrawable3D() : PlotDrawable(nullptr) {}

PlotDrawable3D::PlotDrawable3D(const PlotDrawable3D& other)
    : PlotDrawable(other), grob(other.grob ? other.grob->Clone() : nullptr), deviceRect(other.deviceRect),
      hotSpot(other.hotSpot), fullBox(other.fullBox), box(other.box), frontFx(other.frontFx),
      frontFy(other.frontFy), depthLeft(other.depthLeft), zMaxFront(other.zMaxFront), xTitle(other.xTitle),
      yTitle(other.yTitle), zTitle(other.zTitle) {}

PlotDrawable3D& PlotDrawable3D::operator=(const PlotDrawable3D& other) {
    // Without this test a self-assignment would delete the grob and then clone the deleted object.
    if (this == &other)
        return *this;
    PlotDrawable::operator=(other);
    delete grob;
    grob = other.grob ? other.grob->Clone() : nullptr;
    deviceRect = other.deviceRect;
    hotSpot = other.hotSpot;
    fullBox = other.fullBox;
    box = other.box;
    frontFx = other.frontFx;
    frontFy = other.frontFy;
    depthLeft = other.depthLeft;
    zMaxFront = other.zMaxFront;
    xTitle = other.xTitle;
    yTitle = other.yTitle;
    zTitle = other.zTitle;
    return *this;
}

PlotDrawable3D::~PlotDrawable3D() {
    delete grob;
}

// Without a Def3D the limits are missing on all six sides, which makes SetDrawDef fall back to the
// default box.
FRect3D PlotDrawable3D::Limits() const {
    if (m_def && m_def->IsKindOf(RUNTIME_CLASS(Def3D)))
        return static_cast<const Def3D*>(m_def)->m_limits3D;
    return FRect3D(kMissing, kMissing, kMissing, kMissing, kMissing, kMissing);
}

// With deleteOld zero the previous grob is left to the caller. Setting the same grob again does
// not delete it, but refreshes the box. A null grob leaves the box as it was.
void PlotDrawable3D::SetGrob(Grob3D* g, int deleteOld) {
    if (deleteOld && grob != g)
        delete grob;
    grob = g;
    if (grob)
        fullBox = box = grob->GetMinMax(Limits());
}

void PlotDrawable3D::SetDrawDef(DrawDef2D* def, int deleteOld) {
    PlotDrawable::SetDrawDef(def, deleteOld);
    if (m_def && m_def->IsKindOf(RUNTIME_CLASS(Def3D))) {
        const auto* d = static_cast<const Def3D*>(m_def);
        // When set, larger z values lie in front: DrawAxis then puts the y axis at z0 and the x
        // axis at z1.
        zMaxFront = d->m_zDirection == 0 ? 1 : 0;
        const double angle = d->m_viewAngle;
        depthLeft = angle < 0 ? 1 : 0;
        // The factor is 1/90, so an angle of 0 gives a front face of full width and 45 gives half.
        // An angle of -30 gives 60/90, about 0.67, with the depth to the left.
        frontFx = (angle >= 0 ? 90.0 - angle : angle + 90.0) * 0.011111111111111112;
        // A depth of 30 percent leaves 0.7 of the height to the front face.
        frontFy = (100.0 - d->m_depthPct) * 0.01;
    }
    const FRect3D limits = Limits();
    const double sides[6] = {limits.left, limits.top, limits.right, limits.bottom, limits.z0, limits.z1};
    // Compared as float, so a missing value that has passed through single precision is still
    // recognised. One missing side is enough to discard the other five.
    const bool automatic =
        std::any_of(std::begin(sides), std::end(sides), [](double v) { return float(v) == float(kMissing); });
    fullBox = box = automatic ? kDefaultBox : limits;
    if (grob) {
        // The grob's own box replaces the one just chosen, and has to be in place before the grob
        // resamples.
        fullBox = box = grob->GetMinMax(limits);
        grob->Resample();
    }
}

int PlotDrawable3D::SetBoundingRect(const CRect& r, CDC* dc) {
    m_boundingRect = r;
    {
        SelectedFont scaleFont(dc, m_def, 2);
        ArrangeElements(dc);
    }
    if (grob)
        grob->Resample();
    return 1;
}

// The label widths are needed for deviceRect but depend on its size through the tick steps. A
// provisional rectangle with fixed margins breaks the circle: formats are chosen from it, and the
// real margins follow from the measured text.
void PlotDrawable3D::ArrangeElements(CDC* dc) {
    const CRect& bounds = m_boundingRect;
    int tH = 0, sH = 0;
    {
        SelectedFont titleFont(dc, m_def, 3);
        tH = TextHeight(dc);
    }
    const CRect provisional(bounds.left + 400, bounds.top + 100, bounds.right - 400, bounds.bottom - tH - 60);
    const int faceW = Trunc3D(provisional.Width() * frontFx);
    const int faceH = Trunc3D(provisional.Height() * frontFy);
    // The z axis gets the part of the height that the front face leaves free, as in DrawAxis.
    const int depthH = Trunc3D(provisional.Height() * (1.0 - frontFy));
    SelectedFont scaleFont(dc, m_def, 2);
    sH = TextHeight(dc);
    auto widest = [dc](double low, double high, int pixels, int spacing) {
        double step = 0.0, major = 0.0;
        const int d = PlotScale::ChooseFormat(high - low, pixels, spacing, &step, &major);
        return std::max(dc->GetTextExtent(PlotScale::Format(d, low, 0)).cx,
                        dc->GetTextExtent(PlotScale::Format(d, high, 0)).cx);
    };
    const int wX = widest(box.left, box.right, faceW, 100);
    // The y and z labels stand on the same side of the box, so one width has to serve both.
    const int w = std::max(widest(box.bottom, box.top, faceH, 60), widest(box.z0, box.z1, depthH, 60));
    deviceRect.top = bounds.top + 100;
    deviceRect.bottom = bounds.bottom - sH - tH - 110;
    // The side the depth recedes to carries the y and z labels and the y title. The other side
    // needs room for half an x label reaching past the corner. A title height of 60 and a label
    // width of 120 give 320 on the left.
    if (depthLeft == 1) {
        deviceRect.left = bounds.left + tH + 140 + w;
        deviceRect.right = bounds.right - wX / 2 - 20;
    } else {
        deviceRect.left = bounds.left + wX / 2 + 20;
        deviceRect.right = bounds.right - tH - w - 140;
    }
}

// To erase, lines are drawn in the colour behind them: the area colour, without an area fill the
// background colour, and without that the system's window colour.
LOGPEN PlotDrawable3D::OutlinePen(int mode) const {
    if (mode != Erase)
        return m_def->m_scalePen;
    COLORREF color = m_def->m_areaColor;
    if (m_def->m_noAreaFill)
        color = m_def->m_noBackFill ? GetSysColor(COLOR_WINDOW) : m_def->m_backColor;
    return LOGPEN{PS_SOLID, {1, 0}, color};
}

// Draws the six-sided silhouette of the box, then the three edges that meet at the inner lower
// corner of the back face.
void PlotDrawable3D::DrawBack(CDC* dc, int mode) {
    const BoxGeometry g(deviceRect, frontFx, frontFy);
    SelectedPen pen(dc, OutlinePen(mode));
    CPoint outline[7];
    if (depthLeft == 1) {
        const CPoint p[7] = {{g.L, g.T},         {g.L + g.dx, g.T}, {g.Rt, g.B - g.dy}, {g.Rt, g.B},
                             {g.Rt - g.dx, g.B}, {g.L, g.T + g.dy}, {g.L, g.T}};
        std::copy(std::begin(p), std::end(p), outline);
    } else {
        const CPoint p[7] = {{g.Rt - g.dx, g.T}, {g.Rt, g.T},       {g.Rt, g.T + g.dy}, {g.L + g.dx, g.B},
                             {g.L, g.B},         {g.L, g.B - g.dy}, {g.Rt - g.dx, g.T}};
        std::copy(std::begin(p), std::end(p), outline);
    }
    if (mode == Filled) {
        SelectedBrush brush(dc, m_def->m_areaColor);
        // Polygon closes the figure itself and takes six points. Polyline does not, so it needs
        // the repeated seventh.
        dc->Polygon(outline, 6);
    } else {
        dc->Polyline(outline, 7);
    }
    auto line = [dc](int x1, int y1, int x2, int y2) {
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
    };
    if (depthLeft == 1) {
        line(g.L, g.T + g.dy, g.L + g.dx, g.T + g.dy);
        line(g.L + g.dx, g.T, g.L + g.dx, g.T + g.dy);
        line(g.Rt, g.B, g.L + g.dx, g.T + g.dy);
    } else {
        line(g.L, g.B, g.Rt - g.dx, g.T + g.dy);
        line(g.Rt - g.dx, g.T, g.Rt - g.dx, g.T + g.dy);
        line(g.Rt, g.T + g.dy, g.Rt - g.dx, g.T + g.dy);
    }
}

// Draw calls the two halves separately, because the object has to go between them.
void PlotDrawable3D::DrawFront(CDC* dc, int mode) {
    DrawFrontEdges(dc, mode);
    DrawHotSpot(dc, mode);
}

// Draws the three edges that meet at the inner upper corner of the front face. The horizontal one
// comes in two pieces: with a right edge of 1000 and dx 400 they run from 1000 to 840 and from 760
// to 600, leaving the handle's circle free around 800.
void PlotDrawable3D::DrawFrontEdges(CDC* dc, int mode) {
    const BoxGeometry g(deviceRect, frontFx, frontFy);
    SelectedPen pen(dc, OutlinePen(mode));
    const int h = g.dx / 2;
    const int top = g.B - g.dy;
    auto line = [dc](int x1, int y1, int x2, int y2) {
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
    };
    if (depthLeft == 1) {
        line(g.L, g.T, g.Rt - g.dx, top);
        line(g.Rt - g.dx, g.B, g.Rt - g.dx, top);
        line(g.Rt, top, g.Rt - h + kHotSpotRadius, top);
        line(g.Rt - h - kHotSpotRadius, top, g.Rt - g.dx, top);
    } else {
        line(g.L, top, g.L + h - kHotSpotRadius, top);
        line(g.L + h + kHotSpotRadius, top, g.L + g.dx, top);
        line(g.L + g.dx, g.B, g.L + g.dx, top);
        line(g.Rt, g.T, g.L + g.dx, top);
    }
}

void PlotDrawable3D::DrawHotSpot(CDC* dc, int mode) {
    SelectedPen pen(dc, OutlinePen(mode));
    // Recomputed before drawing, so the circle sits in the gap of the edges even after the
    // rectangle or the fractions have changed.
    ComputeHotSpot();
    const CRect circle(hotSpot.x - kHotSpotRadius, hotSpot.y - kHotSpotRadius, hotSpot.x + kHotSpotRadius,
                       hotSpot.y + kHotSpotRadius);
    if (mode == Filled) {
        SelectedBrush brush(dc, m_def->m_areaColor);
        dc->Ellipse(&circle);
    } else {
        DCScope hollow(dc);
        // Ellipse fills with the selected brush, so outline mode needs the null brush to keep what
        // lies beneath visible.
        hollow.SelectStock(NULL_BRUSH);
        dc->Ellipse(&circle);
    }
}

void PlotDrawable3D::ComputeHotSpot() {
    const BoxGeometry g(deviceRect, frontFx, frontFy);
    hotSpot = CPoint(depthLeft == 1 ? g.Rt - g.dx / 2 : g.L + g.dx / 2, g.B - g.dy);
}

// The inverse of ComputeHotSpot, for a handle position within deviceRect. In a rectangle from 0 to
// 1000, a handle at 800 lies in the right half, so the depth goes left and frontFx is 2 * 200 /
// 1000 = 0.4, which puts the handle at 1000 - 400 / 2 = 800 again.
void PlotDrawable3D::ComputeAngle() {
    const CRect& r = deviceRect;
    const int w = r.Width();
    // An empty rectangle would divide by zero below, so the old view is kept.
    if (w <= 0 || r.Height() <= 0)
        return;
    if (hotSpot.x - r.left <= w / 2) {
        depthLeft = 0;
        frontFx = 2.0 * (hotSpot.x - r.left) / w;
    } else {
        depthLeft = 1;
        frontFx = 2.0 * (r.right - hotSpot.x) / w;
    }
    frontFy = static_cast<double>(r.bottom - hotSpot.y) / r.Height();
}

CDC* PlotDrawable3D::Draw(CDC* dc) {
    DCScope scope(dc);
    scope.BkMode(TRANSPARENT);
    if (!m_def->m_noBackFill) {
        CBrush back(m_def->m_backColor);
        dc->FillRect(&m_boundingRect, &back);
    }
    // Must precede the drawing steps, which take their geometry from deviceRect.
    ArrangeElements(dc);
    const int mode = m_def->m_noAreaFill ? Outline : Filled;
    // The box is drawn behind the object, which hides the edges it stands in front of; the handle stays on
    // top.
    DrawBack(dc, mode);
    DrawFrontEdges(dc, mode);
    {
        // Built after the layout because it is given the rectangle, the box and the fractions. It
        // lives in its own block, so it is gone before the handle is drawn on the plain context.
        MDC3D context(dc, deviceRect, box, 0.0, zMaxFront, depthLeft, frontFx, frontFy);
        DrawAxis(&context);
        if (grob)
            grob->Draw(&context, m_def);
    }
    DrawHotSpot(dc, mode);
    return dc;
}

// Ticks are placed by converting world values through the 3-D context, whose result depends on the
// z set last. A SetZ call therefore has to come before the conversions for its plane.
void PlotDrawable3D::DrawAxis(MDC3D* m) {
    const BoxGeometry g(deviceRect, frontFx, frontFy);
    const CRect& bounds = m_boundingRect;
    const bool left = depthLeft == 1;
    SelectedFont scaleFont(m, m_def, 2);
    // The text colour goes back first, then the background, then the pen.
    DCScope pen(m), back(m), text(m);
    text.TextColor(m_def->m_scaleTextColor);
    back.BkColor(m_def->m_backColor);
    pen.Select(m_def->m_scalePen);
    auto line = [m](int x1, int y1, int x2, int y2) {
        m->MoveTo(x1, y1);
        m->LineTo(x2, y2);
    };

    // y on the back plane
    const AxisTicks y(box.bottom, box.top, g.dy, 60);
    m->SetZ(zMaxFront ? box.z0 : box.z1);
    const int yEdge = left ? g.L : g.Rt;
    // Ticks and labels of y and z point outwards, away from the box on the side where the depth
    // recedes.
    const int out = left ? -1 : 1;
    AxisTicks::Each(y.first, y.step, y.end, [&](double v, int) {
        line(yEdge, m->WPYtoLPY(v), yEdge + out * k3DMinorTick, m->WPYtoLPY(v));
    });
    AxisTicks::Each(y.firstMajor, y.majorStep, y.end, [&](double v, int k) {
        const int py = m->WPYtoLPY(v);
        line(yEdge, py, yEdge + out * k3DMajorTick, py);
        const CString label = PlotScale::Format(y.decimals, v, 0);
        const CSize size = m->GetTextExtent(label);
        // The first label is raised by 60, since the lower end of the y axis meets the back end of
        // the z axis and their labels would collide there.
        m->TextOut(left ? g.L - size.cx - 80 : g.Rt + 80, py - size.cy / 2 - (k == 0 ? 60 : 0), label);
    });

    if (!yTitle.IsEmpty()) {
        DCScope colour(m);
        colour.TextColor(m_def->m_titleTextColor);
        LOGFONT lf{};
        m_def->GetLogFont(m, lf, 3);
        // In tenths of a degree, so the title reads upwards.
        lf.lfEscapement = lf.lfOrientation = 900;
        SelectedFont titleFont(m, lf);
        // The tops of the turned letters face left. Aligning by the top on the left and by the
        // baseline on the right makes the text extend into the bounds from either edge.
        AlignedText(m, left ? bounds.left + 50 : bounds.right - 50, g.T + g.dy / 2,
                    left ? TA_TOP | TA_CENTER : TA_BASELINE | TA_CENTER, yTitle);
    }

    // x on the front plane
    const AxisTicks x(box.left, box.right, g.dx, 100);
    m->SetZ(zMaxFront ? box.z1 : box.z0);
    AxisTicks::Each(x.first, x.step, x.end, [&](double v, int) {
        const int px = m->WPXtoLPX(v);
        line(px, g.B, px, g.B + k3DMinorTick);
    });
    AxisTicks::Each(x.firstMajor, x.majorStep, x.end, [&](double v, int) {
        const int px = m->WPXtoLPX(v);
        line(px, g.B, px, g.B + k3DMajorTick);
        const CString label = PlotScale::Format(x.decimals, v, 0);
        // Centred on the tick, which is why ArrangeElements keeps half a label's width free on the
        // side away from the depth.
        m->TextOut(px - m->GetTextExtent(label).cx / 2, g.B + k3DMajorTick, label);
    });

    if (!xTitle.IsEmpty()) {
        DCScope colour(m);
        colour.TextColor(m_def->m_titleTextColor);
        SelectedFont titleFont(m, m_def, 3);
        AlignedText(m, left ? g.Rt - g.dx / 2 : g.L + g.dx / 2, bounds.bottom - 50, TA_BASELINE | TA_CENTER,
                    xTitle);
    }

    // z along the box edge at the far x end of the floor
    const AxisTicks z(box.z0, box.z1, Trunc3D(g.H * (1.0 - frontFy)), 60);
    const FPoint edge(left ? box.left : box.right, box.bottom);
    AxisTicks::Each(z.first, z.step, z.end, [&](double v, int) {
        // Set for each tick, because along this axis z is what changes while x and y stay at the
        // edge point.
        m->SetZ(v);
        const CPoint p = m->WPtoLP(edge);
        line(p.x, p.y, p.x + out * k3DMinorTick, p.y);
    });
    AxisTicks::Each(z.firstMajor, z.majorStep, z.end, [&](double v, int k) {
        m->SetZ(v);
        const CPoint p = m->WPtoLP(edge);
        line(p.x, p.y, p.x + out * k3DMajorTick, p.y);
        const CString label = PlotScale::Format(z.decimals, v, 0);
        const CSize size = m->GetTextExtent(label);
        // Lowered by 60 for the first label when larger z is in front, as that label then sits at
        // the back corner beside the first y label. Otherwise the first z label is at the front
        // end and needs no shift.
        m->TextOut(left ? p.x - size.cx - 100 : p.x + 90, p.y - size.cy / 2 + (k == 0 && zMaxFront ? 60 : 0),
                   label);
    });

    // In the corner beside the front face, on the x title's line, where the depth axis comes forward.
    if (!zTitle.IsEmpty()) {
        DCScope colour(m);
        colour.TextColor(m_def->m_titleTextColor);
        SelectedFont titleFont(m, m_def, 3);
        AlignedText(m, left ? bounds.left + 50 : bounds.right - 50, bounds.bottom - 50,
                    TA_BASELINE | (left ? TA_LEFT : TA_RIGHT), zTitle);
    }
}
