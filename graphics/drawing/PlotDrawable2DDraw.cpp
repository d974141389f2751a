// Drawing of a 2-D plot: background, scales with ticks, labels and titles, plot-area fill,
// frame, grid, the Z-offset overlay and every graphic object through its own mapping.
#include "graphics/drawing/PlotDrawable2D.h"

#include "graphics/drawing/SelectedFont.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Tick lengths and offsets are logical units measured outward from the plot area. kMajorTick also
// sets the width of the strip EraseScaleRect clears, so a longer tick is still erased.
constexpr int kMajorTick = 60;
constexpr int kMinorTick = 30;
// Equal to kMajorTick, so a label starts where its major tick ends; change the two together.
constexpr int kLabelOffset = 60;
constexpr int kAreaInset = 10; // the plot-area fill keeps off the frame
constexpr double kRadiansPerDegree = 0.01745329541779437;
// Floor of the limit in TicksFit. An axis 40 units long may still carry 100 ticks, while one of
// 800 units may carry 800.
constexpr double kFewestTicks = 100; // an axis of fewer device units still takes this many

// What each side of the plot area has for its scale (ScaleType order): the feature bits that show the
// scale, the one of its title, the one that gives it the alternate axis, and its frame line, drawn round
// the area in one direction.
struct ScaleSide {
    long shown;
    long title;
    // Takes effect in DrawScalesOf when the alternate view is valid as well; otherwise the side
    // shows the main scale.
    long alternate;
    bool vertical;
    CPoint (*from)(const CRect&);
    CPoint (*to)(const CRect&);
};
using Side2D = PlotDrawable2D;
// Indexed directly by ScaleType, so the rows must stay in the order left, right, bottom, top. The
// lambdas take the area as an argument because the table is constant while the plot area moves
// with the layout.
constexpr ScaleSide kScaleSides[4] = {
    {Side2D::LeftScale | Side2D::LeftScaleLabel, Side2D::LeftScaleLabel, Side2D::LeftAltAxis, true,
     [](const CRect& a) { return CPoint(a.left, a.bottom); },
     [](const CRect& a) { return CPoint(a.left, a.top); }},
    {Side2D::RightScale | Side2D::RightScaleLabel, Side2D::RightScaleLabel, Side2D::RightAltAxis, true,
     [](const CRect& a) { return CPoint(a.right, a.top); },
     [](const CRect& a) { return CPoint(a.right, a.bottom); }},
    {Side2D::BottomScale | Side2D::BottomScaleLabel, Side2D::BottomScaleLabel, Side2D::BottomAltAxis, false,
     [](const CRect& a) { return CPoint(a.right, a.bottom); },
     [](const CRect& a) { return CPoint(a.left, a.bottom); }},
    {Side2D::TopScale | Side2D::TopScaleLabel, Side2D::TopScaleLabel, Side2D::TopAltAxis, false,
     [](const CRect& a) { return CPoint(a.left, a.top); },
     [](const CRect& a) { return CPoint(a.right, a.top); }},
};

// Escapement of text that turns with the plot.
int Escapement(RotationAngle rotation) {
    // GDI counts escapement in tenths of a degree, counterclockwise, so a quarter turn is 900:
    // rotation value 1 gives 900 and value 3 gives 2700.
    return static_cast<int>(rotation) * 900;
}

} // namespace

// Sets the definition, lays the plot out, then hands over to the one-argument Draw. The kind check
// must precede the static_cast, which does no checking of its own. A null definition also keeps
// the held one.
CDC* PlotDrawable2D::Draw(CDC* dc, DrawDef* def) {
    // Only a 2-D definition can be drawn; another one leaves the held definition in place.
    if (def && def->IsKindOf(RUNTIME_CLASS(DrawDef2D)))
        SetDrawDef(static_cast<DrawDef2D*>(def), 0);
    // The scales are computed from the arranged rectangles, so this order matters here and
    // wherever the pair is repeated.
    ArrangeElements(dc);
    CalculateScales();
    return Draw(dc);
}

// Paints the background, then either the stacked sub-plots or one shared plot. The inner block
// makes the font selection end before the outer scope on the device context does.
CDC* PlotDrawable2D::Draw(CDC* dc) {
    DCScope scope(dc);
    scope.BkMode(TRANSPARENT);
    {
        SelectedFont font(dc, m_def, 2);
        // The definition's x title stands in for the plot's own while drawing. It is swapped in
        // before any layout, so that the layout works with the title that will be drawn, and put
        // back at the end; a return added in between would leave the substitute in place.
        const CString bottomTitle = m_bottomTitle;
        if (!m_def->m_xTitle.IsEmpty())
            m_bottomTitle = m_def->m_xTitle;
        if (!m_def->m_noBackFill) {
            CBrush brush(m_def->m_backColor);
            dc->FillRect(&m_boundingRect, &brush);
        }
        const bool stacked = m_def->m_multiCurve == 1;
        const int visible = stacked ? CountVisible() : 0;
        // The layout may have gone stale since the last drawing. The flag is cleared after the
        // work, so later draws reuse the result until it is set again.
        if (m_layoutNeeded) {
            ArrangeElements(dc);
            CalculateScales();
            m_layoutNeeded = 0;
        }
        // With nothing visible to stack, the ordinary branch runs, and the scales and the empty
        // area still appear.
        if (stacked && visible > 0) {
            DrawStacked(dc, visible);
        } else {
            DrawVerticalScales(dc);
            DrawHorizontalScales(dc);
            if (m_plotArea.Width() > 0 && m_plotArea.Height() > 0)
                DrawViewport(dc);
        }
        m_bottomTitle = bottomTitle;
    }
    return dc;
}

// Draws one sub-plot per visible object by running the ordinary drawing steps with the object list
// cut down to that object. Area, views, titles and list are members that those steps read, so they
// are saved first and restored at the end.
void PlotDrawable2D::DrawStacked(CDC* dc, int visible) {
    const StackedSaved saved = SaveForStacking();
    // The list is emptied but the pointers live on in this vector, which PutBackGrobs uses to
    // rebuild it.
    const std::vector<Grob*> all = TakeAllGrobs();

    // Counts the sub-plots drawn, not the objects passed. With objects A, hidden B and C, C takes
    // sub-plot 1 and leaves no gap.
    int k = 0;
    for (Grob* g : all) {
        if (!g->m_visible || k >= static_cast<int>(m_subPlots.size()))
            continue;
        PlaceSubPlot(m_subPlots[k].m_area);
        SetClippingRegion(dc, m_boundingRect);
        ShowSubPlotTitle(g);
        AddGrob(g, 0);
        // Carries the zoom from one object to the next: the view is first expressed as a fraction
        // of the full view, then that fraction is applied to this object's extent. It has to be
        // read before m_fullView is overwritten below. If the view shows the middle half of the
        // previous extent, it shows the middle half of this one too.
        const FRect f = GetNDC(m_fullView, m_view);
        m_fullView = g->m_extent;
        m_view = CalcView(f, g->m_extent);
        CalculateScales();
        // Sub-plots share the axis along which they are lined up, so its scale is drawn once, with
        // the last of them, while the other axis is drawn for each. Which of the two is shared
        // swaps when the plot is turned by a quarter.
        const bool last = k == visible - 1;
        if (Upright()) {
            DrawVerticalScales(dc);
            if (last)
                DrawHorizontalScales(dc);
        } else {
            DrawHorizontalScales(dc);
            if (last)
                DrawVerticalScales(dc);
        }
        if (m_plotArea.Width() > 0 && m_plotArea.Height() > 0)
            DrawViewport(dc);
        // Empties the list for the next object without ending the objects' lives; the vector still
        // refers to them.
        m_grobs.RemoveAll();
        k++;
    }

    RestoreAfterStacking(saved);
    PutBackGrobs(all);
}

// Fill, frame and grid come first, in that order, so that the grid lies over the fill. The clip
// set at the end is meant for the objects drawn afterwards by DrawObjects.
void PlotDrawable2D::DrawPlotArea(CDC* dc) {
    const CRect& a = m_plotArea;
    if (!m_def->m_noAreaFill) {
        CBrush brush(m_def->m_areaColor);
        const CRect inside(a.left + kAreaInset, a.top + kAreaInset, a.right - kAreaInset,
                           a.bottom - kAreaInset);
        dc->FillRect(&inside, &brush);
    }
    // A value of 1 draws the closed rectangle here; with 0, DrawScaleFrames draws a line just for
    // the sides that show a scale. GDI leaves out the end point of a line, but the last line ends
    // on the corner where the first began, so no pixel is missing.
    if (m_def->m_frame == 1) {
        SelectedPen pen(dc, m_def->m_framePen);
        dc->MoveTo(a.left, a.bottom);
        dc->LineTo(a.left, a.top);
        dc->LineTo(a.right, a.top);
        dc->LineTo(a.right, a.bottom);
        dc->LineTo(a.left, a.bottom);
    }
    if (m_def->m_grid == 1)
        DrawGrid(dc);

    // The clip takes in the frame's last device pixel.
    CRect clip = a;
    // One pixel can be added exactly in device units only, hence the trip there and back; in
    // logical units its size depends on the mapping.
    dc->LPtoDP(&clip);
    clip.right += 1;
    clip.bottom += 1;
    dc->DPtoLP(&clip);
    SetClippingRegion(dc, clip);
}

// Collects labels while the objects draw and writes them afterwards, so that no later curve paints
// over them.
void PlotDrawable2D::DrawViewport(CDC* dc) {
    if (!m_def)
        return;
    PlotLabels labels(m_plotArea);
    // Points at a local object. DrawObjects passes it on to each mapping, and it must be reset
    // before this function returns or the member would dangle.
    m_labels = &labels;
    DrawPlotArea(dc);
    DrawObjects(dc);
    m_labels = nullptr;
    // Written while the area clip is still in force; the clip is lifted on the next line.
    labels.Write(dc);
    dc->SelectClipRgn(nullptr);
}

// Draws back to front: the other visible objects from the end of the list to its start, then the
// primary one on top. Each is mapped through its own view, so curves with different ranges share
// the same area.
void PlotDrawable2D::DrawObjects(CDC* dc) {
    const CRect& a = m_plotArea;
    Grob* primary = SetGrobView();
    auto draw = [&](Grob* g, int index, CPoint shift) {
        MDC mdc(dc, a, g->m_view, m_rotation, m_originPosition);
        if (!mdc.IsMapped())
            return; // an empty view has nothing to show
        mdc.SetLabels(m_labels);
        // The offset moves the logical origin of the mapping, so the object itself draws with
        // unchanged world coordinates.
        if (shift.x != 0 || shift.y != 0) {
            const CPoint o = mdc.GetLPOrigin();
            mdc.SetLPOrigin(CPoint(o.x + shift.x, o.y + shift.y));
        }
        g->Draw(&mdc, m_def, index);
    };

    const int mode = m_def->m_multiCurve;
    if (mode != 0) {
        const bool zMode = m_zOffsetOn && mode == 2;
        int j = 0;
        CPoint step(0, 0);
        if (zMode) {
            if (m_zGrid)
                DrawZGrid(dc);
            // Number of steps the rearmost curve is moved. With four visible curves, the primary
            // among them, and a step of (40, -20), the others move by (120, -60), (80, -40) and
            // (40, -20), and the primary stays at zero.
            j = CountVisible() - 1;
            FSize offset;
            CalculateZAxisOffsets(offset);
            const int dx = DeviceUnits(std::trunc(offset.cx));
            const int dy = DeviceUnits(std::trunc(offset.cy));
            // Curves behind the front one move away from it, by rotation.
            static constexpr int kSign[4][2] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
            step = CPoint(kSign[m_rotation][0] * dx, kSign[m_rotation][1] * dy);
        }
        for (int i = m_grobs.GetSize() - 1; i >= 0; i--) {
            Grob* g = m_grobs[i];
            if (g == primary || !g->m_visible)
                continue;
            const CPoint shift =
                zMode ? CPoint(DeviceUnits(double(step.x) * j), DeviceUnits(double(step.y) * j))
                      : CPoint(0, 0);
            draw(g, i, shift);
            // Reached for drawn objects only, so a hidden curve leaves no gap in the depth order.
            j--;
        }
    }
    if (primary) {
        // Other objects are not drawn at all when the mode is 0. Without a primary, the first
        // object takes its place, provided it is visible and the scales are not forced.
        draw(primary, 0, CPoint(0, 0));
    } else if (m_grobs.GetSize() > 0 && mode == 0 && !m_forcedScales && m_grobs[0]->m_visible) {
        draw(m_grobs[0], 0, CPoint(0, 0));
    }
}

// Draws in world coordinates through the main view. The H values of the scale belong to the
// horizontal screen axis, so after a quarter turn they are world y values and their lines run from
// the left to the right of the view.
void PlotDrawable2D::DrawGrid(CDC* dc) {
    MDC mdc(dc, m_plotArea, m_view, m_rotation, m_originPosition);
    if (!mdc.IsMapped())
        return;
    SelectedPen pen(dc, m_def->m_gridPen);
    const FRect& v = m_view;
    const bool upright = Upright();
    const PlotScale& s = m_scale;
    // Needs at least two steps: a range of 100 with a step of 100 gives 1 and no lines, a step of
    // 50 gives 2. A zero step yields infinity or NaN, which TicksFit rejects before the loop could
    // run without end.
    if (std::ceil((s.endH - s.firstMajorH) / s.majorStepH) > 1 &&
        TicksFit(s.firstMajorH, s.majorStepH, s.endH, AxisRoom(dc, true))) {
        ForEachTick(s.firstMajorH, s.majorStepH, s.endH, [&](double x) {
            if (upright) {
                mdc.MoveTo(x, v.bottom);
                mdc.LineTo(x, v.top);
            } else {
                mdc.MoveTo(v.left, x);
                mdc.LineTo(v.right, x);
            }
        });
    }
    if (std::ceil((s.endV - s.firstMajorV) / s.majorStepV) > 1 &&
        TicksFit(s.firstMajorV, s.majorStepV, s.endV, AxisRoom(dc, false))) {
        ForEachTick(s.firstMajorV, s.majorStepV, s.endV, [&](double y) {
            if (upright) {
                mdc.MoveTo(v.left, y);
                mdc.LineTo(v.right, y);
            } else {
                mdc.MoveTo(y, v.bottom);
                mdc.LineTo(y, v.top);
            }
        });
    }
}

// Gives the unsigned shift between neighbouring curves; DrawObjects adds the signs for the
// rotation. The length is a percentage of the area height: 5000 high with an offset of 10 is 500,
// and at 30 degrees that makes about (433, 250) upright, or (250, 433) after a quarter turn.
void PlotDrawable2D::CalculateZAxisOffsets(FSize& offset) {
    const double d = double(m_plotArea.Height()) * m_zOffset * 0.01;
    offset = FSize(0.0, 0.0);
    // Nonzero multiples of 90 would become 0 degrees in the remainder below, so they are taken out
    // here and shift along y alone. An angle of 0 goes on and shifts along x when upright.
    if (m_zAngle / 90 != 0 && m_zAngle % 90 == 0) {
        offset.cy = d;
        return;
    }
    const double r = (m_zAngle % 90) * kRadiansPerDegree;
    if (Upright())
        offset = FSize(std::cos(r) * d, std::sin(r) * d);
    else
        offset = FSize(std::sin(r) * d, std::cos(r) * d);
}

// Draws slanting depth lines from the major ticks, in the direction the curves are shifted.
// DrawObjects calls it before any curve, so the curves cover the lines.
void PlotDrawable2D::DrawZGrid(CDC* dc) {
    const PlotScale& s = m_scale;
    if (!m_zOffsetOn || !m_zGrid || m_grobs.GetSize() <= 1 ||
        !(std::ceil((s.endH - s.firstMajorH) / s.majorStepH) > 1))
        return;
    const bool fit = Upright() ? TicksFit(s.firstMajorH, s.majorStepH, s.endH, AxisRoom(dc, true))
                               : TicksFit(s.firstMajorV, s.majorStepV, s.endV, AxisRoom(dc, false));
    if (!fit)
        return;
    MDC mdc(dc, m_plotArea, m_view, m_rotation, m_originPosition);
    if (!mdc.IsMapped())
        return;
    SelectedPen pen(dc, m_def->m_gridPen);
    const CRect& a = m_plotArea;
    const double d = double(a.Height()) * m_zOffset * 0.01;
    const double r = (m_zAngle % 90) * kRadiansPerDegree;
    // Long enough to reach two steps further than the number of objects; hidden ones count too.
    const double len = (m_grobs.GetSize() + 2) * d;
    const bool vertical = m_zAngle / 90 != 0 && m_zAngle % 90 == 0;
    const int c = DeviceUnits(std::trunc(std::cos(r) * len));
    const int sn = DeviceUnits(std::trunc(std::sin(r) * len));
    const double tanR = std::tan(r);

    // Starts a line in world coordinates and finishes it in logical ones: mdc.MoveTo sets the pen
    // position from which dc->LineTo continues.
    auto line = [&](double v) {
        mdc.MoveTo(v, m_view.bottom);
        if (vertical) {
            mdc.LineTo(v, 0.6 * m_view.top);
            return;
        }
        const CPoint p = mdc.WPtoLP(FPoint(v, m_view.bottom));
        CPoint e;
        switch (m_rotation) {
        case Rotate90:
            e = CPoint(p.x - sn, p.y - c);
            if (e.y < a.top)
                e = CPoint(p.x - DeviceUnits(std::trunc((p.y - a.top) * tanR)), a.top);
            break;
        case Rotate180:
            e = CPoint(p.x - c, p.y + sn);
            if (e.x < a.left)
                e = CPoint(a.left, p.y + DeviceUnits(std::trunc((p.x - a.left) * tanR)));
            break;
        case Rotate270:
            e = CPoint(p.x + sn, p.y + c);
            if (e.y > a.bottom)
                e = CPoint(p.x + DeviceUnits(std::trunc((a.bottom - p.y) * tanR)), a.bottom);
            break;
        default:
            // The end is cut at the edge of the area, and the other coordinate follows from the
            // slope so that the angle stays the same. From (4000, 5000) at 45 degrees with c =
            // 2000 and a right edge of 5000, the line would end at x = 6000; it ends at (5000,
            // 4000) instead. The other rotations do the same at their own edge.
            e = CPoint(p.x + c, p.y - sn);
            if (e.x > a.right)
                e = CPoint(a.right, p.y - DeviceUnits(std::trunc((a.right - p.x) * tanR)));
            break;
        }
        dc->LineTo(e.x, e.y);
    };
    if (Upright())
        ForEachTick(s.firstMajorH, s.majorStepH, s.endH, line);
    else
        ForEachTick(s.firstMajorV, s.majorStepV, s.endV, line);
}

// ---- Scales

void PlotDrawable2D::DrawVerticalScales(CDC* dc) {
    // Font 2 is the tick label font. It stays selected through DrawScalesOf, because DrawMajorTick
    // measures its text with whatever font the context holds.
    SelectedFont font(dc, m_def, 2);
    DCScope text(dc);
    text.TextColor(m_def->m_scaleTextColor);
    DrawScaleFrames(dc, {ScaleLeft, ScaleRight});
    SelectedPen scalePen(dc, m_def->m_scalePen);
    text.BkMode(TRANSPARENT);
    DrawScaleTitles(dc, {ScaleLeft, ScaleRight});
    // The titles are drawn in a font and colour of their own, so those for the tick labels, and
    // the scale pen, are set again before the scales.
    font.Reselect();
    dc->SetTextColor(m_def->m_scaleTextColor);
    scalePen.Select();
    DrawScalesOf(dc, {ScaleLeft, ScaleRight});
    text.Restore(); // before the scale pen goes
}

void PlotDrawable2D::DrawHorizontalScales(CDC* dc) {
    SelectedFont font(dc, m_def, 2);
    DCScope text(dc);
    text.TextColor(m_def->m_scaleTextColor);
    DrawScaleFrames(dc, {ScaleBottom, ScaleTop});
    text.BkMode(TRANSPARENT);
    DrawBottomLabel(dc);
    DrawScaleTitles(dc, {ScaleTop});
    // Selected after the titles, so unlike in DrawVerticalScales it needs no second selection.
    SelectedPen scalePen(dc, m_def->m_scalePen);
    font.Reselect();
    dc->SetTextColor(m_def->m_scaleTextColor);
    DrawScalesOf(dc, {ScaleBottom, ScaleTop});
    text.Restore(); // before the scale pen goes
}

void PlotDrawable2D::DrawScaleFrames(CDC* dc, std::initializer_list<ScaleType> sides) {
    SelectedPen framePen(dc, m_def->m_framePen);
    if (m_def->m_frame != 0)
        return;
    for (ScaleType side : sides) {
        const ScaleSide& s = kScaleSides[side];
        if (Has(s.shown)) {
            dc->MoveTo(s.from(m_plotArea));
            dc->LineTo(s.to(m_plotArea));
        }
    }
}

void PlotDrawable2D::DrawScaleTitles(CDC* dc, std::initializer_list<ScaleType> sides) {
    // Must stay alive through the loop: SideTitle has to be read while the definition's y title is
    // in force.
    LeftTitleOverride title(m_leftTitle, m_def->m_yTitle);
    for (ScaleType side : sides) {
        const CString& text = SideTitle(side);
        if (!text.IsEmpty() && Has(kScaleSides[side].title))
            DrawScaleLabel(dc, text, side);
    }
}

void PlotDrawable2D::DrawScalesOf(CDC* dc, std::initializer_list<ScaleType> sides) {
    const bool alt = m_altView.IsValid();
    for (ScaleType side : sides) {
        const ScaleSide& s = kScaleSides[side];
        if (!Has(s.shown))
            continue;
        // Scale and view are switched together below; ticks from one placed through the other
        // would land at the wrong positions.
        const bool a = Has(s.alternate) && alt;
        if (s.vertical)
            DrawVerticalScale(dc, side, 1, a ? m_altScale : m_scale, a ? m_altView : m_view);
        else
            DrawHorizontalScale(dc, side, 1, a ? m_altScale : m_scale, a ? m_altView : m_view);
    }
}

void PlotDrawable2D::DrawBottomLabel(CDC* dc) {
    LeftTitleOverride title(m_leftTitle, m_def->m_yTitle);
    const CString& bottom = SideTitle(ScaleBottom);
    if (!bottom.IsEmpty() && Has(BottomScaleLabel))
        DrawScaleLabel(dc, bottom, ScaleBottom);
}

void PlotDrawable2D::DrawHorizontalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                         const FRect& view) {
    DrawScaleTicks(dc, type, withLabels, scale, view, true);
}

void PlotDrawable2D::DrawVerticalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                       const FRect& view) {
    DrawScaleTicks(dc, type, withLabels, scale, view, false);
}

// Guards the tick loops: more than one tick per device unit could not be told apart and might take
// very long to walk. An infinite or NaN quotient compares false, so a zero step is refused.
bool PlotDrawable2D::TicksFit(double first, double step, double end, int length) {
    return (end - first) / step <= std::max(kFewestTicks, std::fabs(double(length)));
}

int PlotDrawable2D::AxisRoom(CDC* dc, bool horizontal) const {
    CSize length(m_plotArea.Width(), m_plotArea.Height());
    dc->LPtoDP(&length);
    // Widened to 64 bits before taking the absolute value, which would overflow for the smallest
    // int. The cap is the device's resolution, so an axis zoomed to 5000 units on a display 1920
    // wide counts as 1920.
    const std::int64_t units = std::abs(std::int64_t(horizontal ? length.cx : length.cy));
    return static_cast<int>(std::min<std::int64_t>(units, dc->GetDeviceCaps(horizontal ? HORZRES : VERTRES)));
}

// Turns an axis value into a logical coordinate along the screen axis. The zero given for the
// other world coordinate does not matter, since it affects just the component that is not
// returned.
int PlotDrawable2D::DevicePosition(const MDC& map, double value, bool horizontal) const {
    // The value lies on world x when the axis is the one world x takes under the rotation.
    const bool worldX = horizontal == Upright();
    const CPoint p = map.WPtoLP(worldX ? FPoint(value, 0.0) : FPoint(0.0, value));
    return horizontal ? p.x : p.y;
}

void PlotDrawable2D::DrawScaleTicks(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                    const FRect& view, bool horizontal) {
    // The mapping alone: all drawing goes to dc.
    MDC map(nullptr, m_plotArea, view, m_rotation, m_originPosition);
    if (map.IsMapped()) {
        const double first = horizontal ? scale.firstTickH : scale.firstTickV;
        const double step = horizontal ? scale.tickStepH : scale.tickStepV;
        const double firstMajor = horizontal ? scale.firstMajorH : scale.firstMajorV;
        const double majorStep = horizontal ? scale.majorStepH : scale.majorStepV;
        const double end = horizontal ? scale.endH : scale.endV;
        auto major = [&](double v) {
            if (horizontal)
                DrawMajorHorizontalTick(dc, scale, type, withLabels, view, v, CString());
            else
                DrawMajorVerticalTick(dc, scale, type, withLabels, view, v, CString());
        };
        auto minor = [&](double v) { DrawTick(dc, type, kMinorTick, DevicePosition(map, v, horizontal)); };
        const int length = AxisRoom(dc, horizontal);
        // The last minor tick; ticks too close together for the axis are not walked.
        double last = first + std::floor((end - first) / step) * step;
        // ForEachTick returns the value after the last tick it visited, so one step back is the
        // last tick itself.
        if (TicksFit(first, step, end, length))
            last = ForEachTick(first, step, end, minor) - step;
        if (std::ceil((end - firstMajor) / majorStep) > 1 && TicksFit(firstMajor, majorStep, end, length)) {
            ForEachTick(firstMajor, majorStep, end, major);
        } else {
            // Fewer than two major ticks fit, or far too many: both ends of the axis carry a value.
            major(first);
            major(last);
        }
    }
    dc->SetWindowOrg(0, 0);
}

void PlotDrawable2D::DrawMajorHorizontalTick(CDC* dc, const PlotScale& scale, ScaleType type, int withLabel,
                                             const FRect& view, double value, CString label) {
    DrawMajorTick(dc, scale.decimalsH, type, withLabel, view, value, label, true);
}

void PlotDrawable2D::DrawMajorVerticalTick(CDC* dc, const PlotScale& scale, ScaleType type, int withLabel,
                                           const FRect& view, double value, CString label) {
    DrawMajorTick(dc, scale.decimalsV, type, withLabel, view, value, label, false);
}

// Draws a major tick and, if asked, its label; an empty label stands for the formatted value. The
// text size is taken before DrawTickLabel selects the turned font, so the caller must already have
// font 2 selected.
void PlotDrawable2D::DrawMajorTick(CDC* dc, int decimals, ScaleType type, int withLabel, const FRect& view,
                                   double value, const CString& label, bool horizontal) {
    MDC map(nullptr, m_plotArea, view, m_rotation, m_originPosition);
    if (!map.IsMapped())
        return;
    const int position = DevicePosition(map, value, horizontal);
    DrawTick(dc, type, kMajorTick, position);
    const CString text = label.IsEmpty() ? PlotScale::Format(decimals, value, 0) : label;
    const CSize extent = dc->GetTextExtent(text);
    if (withLabel)
        DrawTickLabel(dc, text, extent, type, kLabelOffset, position);
}

// A tick starts on the edge of the scale rectangle that faces the plot area and runs outward from
// it.
void PlotDrawable2D::DrawTick(CDC* dc, ScaleType type, int length, int position) {
    switch (type) {
    case ScaleLeft:
        dc->MoveTo(m_leftScaleRect.right, position);
        dc->LineTo(m_leftScaleRect.right - length, position);
        break;
    case ScaleRight:
        dc->MoveTo(m_rightScaleRect.left, position);
        dc->LineTo(m_rightScaleRect.left + length, position);
        break;
    case ScaleBottom:
        dc->MoveTo(position, m_bottomScaleRect.top);
        dc->LineTo(position, m_bottomScaleRect.top + length);
        break;
    case ScaleTop:
        dc->MoveTo(position, m_topScaleRect.bottom);
        dc->LineTo(position, m_topScaleRect.bottom - length);
        break;
    }
}

void PlotDrawable2D::DrawTickLabel(CDC* dc, const CString& text, CSize extent, ScaleType type, int offset,
                                   int position) {
    LOGFONT lf;
    m_def->GetLogFont(dc, lf, 2);
    lf.lfEscapement = Escapement(m_rotation);
    SelectedFont font(dc, lf);

    // Anchor along the axis (in units of half the text height) and alignment, by side and rotation.
    struct Place {
        int halves; // position + halves * h
        UINT align;
    };
    // Rows follow ScaleType and columns the rotation. GDI aligns relative to the turned text, so
    // the flags change with the rotation. On the left, unturned, a tick at 1000 with text 120 high
    // anchors the text bottom at 1060; the text spans 940 to 1060 and is centred on the tick.
    static constexpr Place kPlaces[4][4] = {
        // left
        {{1, TA_BOTTOM | TA_RIGHT},
         {0, TA_BOTTOM | TA_CENTER},
         {-1, TA_BOTTOM | TA_LEFT},
         {0, TA_TOP | TA_CENTER}},
        // right
        {{1, TA_BOTTOM | TA_LEFT},
         {0, TA_TOP | TA_CENTER},
         {-1, TA_BOTTOM | TA_RIGHT},
         {0, TA_BOTTOM | TA_CENTER}},
        // bottom
        {{0, TA_TOP | TA_CENTER},
         {1, TA_BOTTOM | TA_RIGHT},
         {0, TA_BOTTOM | TA_CENTER},
         {-1, TA_BOTTOM | TA_LEFT}},
        // top
        {{0, TA_BOTTOM | TA_CENTER},
         {1, TA_BOTTOM | TA_LEFT},
         {0, TA_TOP | TA_CENTER},
         {-1, TA_BOTTOM | TA_RIGHT}},
    };
    const Place& place = kPlaces[type][m_rotation];
    const int along = position + place.halves * (extent.cy / 2);
    CPoint anchor;
    switch (type) {
    case ScaleLeft: anchor = CPoint(m_leftScaleRect.right - offset, along); break;
    case ScaleRight: anchor = CPoint(m_rightScaleRect.left + offset, along); break;
    case ScaleBottom: anchor = CPoint(along, m_bottomScaleRect.top + offset); break;
    case ScaleTop: anchor = CPoint(along, m_topScaleRect.bottom - offset); break;
    }
    DCScope aligned(dc);
    aligned.TextAlign(place.align);
    dc->TextOut(anchor.x, anchor.y, text);
}

void PlotDrawable2D::DrawScaleLabel(CDC* dc, const CString& title, ScaleType type) {
    DCScope state(dc);
    // Saved before the clip and the window origin change, so that both changes last for this title
    // alone.
    state.Save();
    SetClippingRegion(dc, m_boundingRect);
    state.WindowOrg(CPoint(0, 0));
    {
        const bool vertical = type == ScaleLeft || type == ScaleRight;
        const int r = m_rotation;
        LOGFONT lf;
        m_def->GetLogFont(dc, lf, 3);
        // Titles run parallel to their side and follow the rotation in half turns: vertical ones
        // read upward or downward, horizontal ones upright or upside down.
        if (vertical)
            lf.lfEscapement = r <= 1 ? 900 : 2700;
        else
            lf.lfEscapement = r == 0 || r == 3 ? 0 : 1800;
        DCScope scope(dc);
        scope.Select(lf);
        scope.TextColor(m_def->m_titleTextColor);

        const CRect& a = m_plotArea;
        const int midY = a.top + a.Height() / 2;
        const int midX = a.left + a.Width() / 2;
        CPoint anchor;
        // The anchor lies on the outer edge of the scale rectangle, and the text must grow inward
        // from it. At 900 the top of the text faces left, so a left title hangs from its top; at
        // 2700 it faces right, and the bottom is used.
        bool topAligned = false;
        switch (type) {
        case ScaleLeft:
            anchor = CPoint(m_leftScaleRect.left, midY);
            topAligned = r <= 1;
            break;
        case ScaleRight:
            anchor = CPoint(m_rightScaleRect.right, midY);
            topAligned = r > 1;
            break;
        case ScaleBottom:
            anchor = CPoint(midX, m_bottomScaleRect.bottom);
            topAligned = !(r == 0 || r == 3);
            break;
        case ScaleTop:
            anchor = CPoint(midX, m_topScaleRect.top);
            topAligned = r == 0 || r == 3;
            break;
        }
        scope.TextAlign((topAligned ? TA_TOP : TA_BOTTOM) | TA_CENTER);
        dc->TextOut(anchor.x, anchor.y, title);
    }
}

// Clears a scale in two pieces: the strip along the plot area that holds the ticks, and the
// remainder that holds labels and title. On the left and right the remainder reaches one tick
// length past the area, for labels that overhang its ends.
void PlotDrawable2D::EraseScaleRect(CDC* dc, ScaleType type) {
    SetClippingRegion(dc, m_boundingRect);
    CBrush brush(m_def->m_noBackFill ? GetSysColor(COLOR_WINDOW) : m_def->m_backColor);
    const CRect& a = m_plotArea;
    CRect band, rest;
    switch (type) {
    case ScaleLeft: {
        const int edge = m_leftScaleRect.right;
        band = CRect(edge - kMajorTick, m_topScaleRect.bottom, edge, m_bottomScaleRect.top);
        rest = CRect(m_leftScaleRect.left, a.top - kMajorTick, edge - kMajorTick, a.bottom + kMajorTick);
        break;
    }
    case ScaleRight: {
        const int edge = m_rightScaleRect.left;
        band = CRect(edge, m_topScaleRect.bottom, edge + kMajorTick, m_bottomScaleRect.top);
        rest = CRect(edge + kMajorTick, a.top - kMajorTick, m_rightScaleRect.right, a.bottom + kMajorTick);
        break;
    }
    case ScaleBottom: {
        const int edge = m_bottomScaleRect.top;
        band = CRect(m_leftScaleRect.right, edge, m_rightScaleRect.left, edge + kMajorTick);
        rest = CRect(m_bottomScaleRect.left, edge + kMajorTick, m_bottomScaleRect.right,
                     m_bottomScaleRect.bottom);
        break;
    }
    case ScaleTop: {
        const int edge = m_topScaleRect.bottom;
        band = CRect(m_leftScaleRect.right, edge - kMajorTick, m_rightScaleRect.left, edge);
        rest = CRect(m_topScaleRect.left, m_topScaleRect.top, m_topScaleRect.right, edge - kMajorTick);
        break;
    }
    }
    dc->FillRect(&band, &brush);
    // A scale rectangle no wider than a tick leaves nothing beyond the strip: from 100 to 140, the
    // remainder would run from 100 to 80 and is skipped.
    if (rest.Width() > 0 && rest.Height() > 0)
        dc->FillRect(&rest, &brush);
}
