// Layout of a 2-D plot: plot area, scale bands, title, scroll-bar and read-out room, stacked
// sub-plots, and the tick layouts of the scales.
#include "graphics/drawing/PlotDrawable2D.h"

#include "graphics/drawing/SelectedFont.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBand = 60;       // depth of a scale band without labels
constexpr int kMargin = 50;     // outer margin, and the gap beside scroll bars
constexpr int kTitleGap = 10;   // between a title and its band
constexpr int kLabelExtra = 30; // beside the widest value label
// GetScaleLabelInfo takes this off the bounding rectangle together with a label size for a
// labelled band. It is an estimate, because the plot area is not known when the tick steps are
// first chosen.
constexpr int kLabelReserve = 64;
constexpr int kSpacingX = 100; // wanted device units between minor ticks of world x
constexpr int kSpacingY = 60;  // and of world y

// Which stored title (0 left, 1 right, 2 bottom, 3 top) each device side (left, right,
// bottom, top) shows under each rotation.
constexpr int kShownTitle[4][4] = {{0, 1, 2, 3}, {3, 2, 0, 1}, {1, 0, 3, 2}, {2, 3, 1, 0}};

// Each device side by ScaleType: its scale and label bits, whether its band runs along device y,
// and the edge of a margin rectangle that belongs to it.
struct PlotSide {
    long scale, label;
    bool vertical;
    LONG RECT::*edge;
};
// Indexed by ScaleType, so the rows must stay in the order left, right, bottom, top. kShownTitle's
// columns and the scaleRects of StackedSaved use the same order.
constexpr PlotSide kPlotSides[4] = {
    {PlotDrawable2D::LeftScale, PlotDrawable2D::LeftScaleLabel, true, &RECT::left},
    {PlotDrawable2D::RightScale, PlotDrawable2D::RightScaleLabel, true, &RECT::right},
    {PlotDrawable2D::BottomScale, PlotDrawable2D::BottomScaleLabel, false, &RECT::bottom},
    {PlotDrawable2D::TopScale, PlotDrawable2D::TopScaleLabel, false, &RECT::top},
};

// Stacked sub-plots follow each other down the device when upright, and rightward, upward and
// leftward under the other rotations: the step from one to the next as a sign per axis, with the
// edges of a sub-plot behind and ahead of it in that direction.
struct StackStep {
    // One of the two is zero in each row, so dx + dy is the sign of the step along the device axis
    // in use. ArrangeStacked relies on that sum.
    int dx, dy;
    LONG RECT::*nearEdge;
    LONG RECT::*farEdge;
};
constexpr StackStep kStackSteps[4] = {
    {0, 1, &RECT::top, &RECT::bottom},
    {1, 0, &RECT::left, &RECT::right},
    {0, -1, &RECT::bottom, &RECT::top},
    {-1, 0, &RECT::right, &RECT::left},
};

// A rotation outside the four known values takes the upright step instead of indexing past the
// table.
const StackStep& StepOf(int rotation) {
    return kStackSteps[rotation >= Rotate0 && rotation <= Rotate270 ? rotation : Rotate0];
}

// Rounding into device units can put a scale band's inner edge on the plot area: the edge then
// moves to the device unit beside the plot, on the band's side (outward -1 before the plot,
// +1 after it).
void KeepOffPlot(CDC* dc, CRect& band, LONG RECT::*edge, LONG plotEdge, int outward) {
    CRect device = band;
    dc->LPtoDP(&device);
    // A band before the plot may end exactly on the plot's edge, as a rectangle's right and bottom
    // edges lie outside it, but a band after the plot must start beyond it. With a plot top at
    // device 40, a band bottom of 41 moves to 39 and one of 40 stays. With a plot bottom at 200, a
    // band top of 200 moves to 201.
    const bool onPlot = outward < 0 ? device.*edge > plotEdge : device.*edge <= plotEdge;
    if (!onPlot)
        return;
    device.*edge = plotEdge + outward;
    dc->DPtoLP(&device);
    // Just this edge is copied back. The other three keep their logical values and are not rounded
    // by the trip through device units.
    band.*edge = device.*edge;
}

} // namespace

// The layout has to come first, because CalculateScales picks its tick steps from the width and
// height of m_plotArea. For stacked plots the scales are thus computed once more here, for the
// plot area that ArrangeStacked restored.
int PlotDrawable2D::SetBoundingRect(const CRect& rect, CDC* dc) {
    m_boundingRect = rect;
    SelectedFont font(dc, m_def, 2);
    ArrangeElements(dc);
    CalculateScales();
    return 1;
}

// An m_multiCurve of 1 stacks one sub-plot per visible grob. Other values put the grobs into a
// single plot area.
void PlotDrawable2D::ArrangeElements(CDC* dc) {
    if (m_def->m_multiCurve != 1)
        ArrangeOnePlotElements(dc);
    else
        ArrangeStacked(dc);
}

// ArrangeOnePlotElements uses this to widen the bottom margin and ArrangeScales to push the bottom
// scroll bar down, so both must pass the same label info.
bool PlotDrawable2D::ReadoutNeedsRoom(const PlotLabelInfo& info) const {
    if (!Has(ReadoutLine))
        return false;
    // The read-out shares the line of a bottom title.
    const long hide = Upright() ? HideXTitles : HideYTitles;
    if (!info.m_bottom.IsEmpty() && Has(BottomScaleLabel) && !Has(hide))
        return false;
    // With individual scales on both axes no line is reserved, unless m_forcedScales overrides
    // that choice.
    return !m_def->m_xIndividual || !m_def->m_yIndividual || m_forcedScales;
}

// Works from the outside inwards: scroll bars, axis titles, scale bands, overhanging end labels
// and the read-out line add up to margins, and what is left of m_boundingRect becomes m_plotArea.
// The order matters, since the label measurement subtracts the margins gathered so far to estimate
// the length of the scales.
void PlotDrawable2D::ArrangeOnePlotElements(CDC* dc) {
    m_margins = CRect(kMargin, kMargin, kMargin, kMargin);
    CRect margins(kMargin, kMargin, kMargin, kMargin);

    CSize scrollBar(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
    // The system metrics are in pixels, while the margins and rectangles here are in logical
    // units.
    dc->DPtoLP(&scrollBar);
    // A side with a bar holds the outer margin, the bar and a second gap of kMargin. A bar 20
    // units wide makes the left margin 50 + 50 + 20 = 120 before titles and bands are added.
    if (Has(LeftScrollBar))
        margins.left += kMargin + scrollBar.cx;
    if (Has(TopScrollBar))
        margins.top += kMargin + scrollBar.cy;
    if (Has(RightScrollBar))
        margins.right += kMargin + scrollBar.cx;
    if (Has(BottomScrollBar))
        margins.bottom += kMargin + scrollBar.cy;

    PlotLabelInfo info;
    ScaleLabelInfo scaleInfo;
    // Titles go in before GetScaleLabelInfo runs, because it has to see the margins with the title
    // room included.
    AddLabelExtents(dc, 0, margins, info);
    GetScaleLabelInfo(dc, 0, margins, scaleInfo);

    // A labelled band adds to the side's margin; a bare scale's band is the whole margin.
    for (const ScaleType side : {ScaleLeft, ScaleRight, ScaleBottom, ScaleTop}) {
        // A bare scale turns a margin of 50 into 60, and a side without a scale has depth 0 and
        // keeps what it had. A labelled side with a depth of 240 grows from 50 to 290.
        const int depth = BandDepth(side, scaleInfo);
        LONG& margin = margins.*kPlotSides[side].edge;
        if (Has(kPlotSides[side].label))
            margin += depth;
        else if (depth > 0)
            margin = depth;
    }

    const bool upright = Upright();

    // The end labels reach half their size beyond the plot area.
    if (Has(LeftScaleLabel | RightScaleLabel)) {
        // Taken as a minimum and not added, since the overhang may use margin that is already
        // there: a label 160 high raises a top margin of 50 to 80 but leaves one of 100 alone.
        // Under the turned rotations the text runs along device y, so its width counts instead of
        // its height.
        const int half = (upright ? scaleInfo.vValueHeight : scaleInfo.vValueWidth) / 2;
        margins.top = std::max<LONG>(margins.top, half);
        margins.bottom = std::max<LONG>(margins.bottom, half);
    }
    if (Has(BottomScaleLabel | TopScaleLabel)) {
        // The same for the horizontal scales, whose end labels stick out to the left and right.
        // Upright, the text width counts here.
        const int half = (upright ? scaleInfo.hValueWidth : scaleInfo.hValueHeight) / 2;
        margins.left = std::max<LONG>(margins.left, half);
        margins.right = std::max<LONG>(margins.right, half);
    }

    SelectedFont titleFont(dc, m_def, 3);
    const int hx = dc->GetTextExtent(CString("X")).cy;
    // Added after the minimum for the end labels, so the read-out line gets its own room below
    // them.
    if (ReadoutNeedsRoom(info))
        margins.bottom += hx + 20;

    m_plotArea = CRect(m_boundingRect.left + margins.left, m_boundingRect.top + margins.top,
                       m_boundingRect.right - margins.right, m_boundingRect.bottom - margins.bottom);
    // Runs last, because it places the bands and scroll bars outward from the m_plotArea just set.
    ArrangeScales(dc, info, scaleInfo, scrollBar);
}

// Maps a device side to the stored title shown there under the current rotation. For rotation 1
// the left side gives kShownTitle[1][0] = 3, the top title, which belongs to x, so HideXTitles
// decides whether it shows.
const CString& PlotDrawable2D::SideTitle(ScaleType side) const {
    // Static, because the method returns a reference that must stay valid after the call.
    static const CString kNone;
    const int stored = kShownTitle[m_rotation][side];
    const bool xTitle = stored >= 2;
    if (Has(xTitle ? HideXTitles : HideYTitles))
        return kNone;
    const CString* titles[4] = {&m_leftTitle, &m_rightTitle, &m_bottomTitle, &m_topTitle};
    // This refers to the member itself, so a caller that keeps the reference sees later changes,
    // such as the titles ArrangeStacked swaps into m_leftTitle.
    return *titles[stored];
}

// Fills info with the titles by device side, already rotated, and adds their room to the margins.
// The unnamed int is ignored.
void PlotDrawable2D::AddLabelExtents(CDC* dc, int, CRect& margins, PlotLabelInfo& info) {
    SelectedFont font(dc, m_def, 3);
    // Has to stand before the titles are read below, so that a y title from the definition is the
    // one measured in place of m_leftTitle.
    const LeftTitleOverride title(m_leftTitle, m_def->m_yTitle);

    // Measured whatever the hide flags say; the margins below honour them.
    const CString* titles[4] = {&m_leftTitle, &m_rightTitle, &m_bottomTitle, &m_topTitle};
    info.m_left = *titles[kShownTitle[m_rotation][ScaleLeft]];
    info.m_right = *titles[kShownTitle[m_rotation][ScaleRight]];
    info.m_bottom = *titles[kShownTitle[m_rotation][ScaleBottom]];
    info.m_top = *titles[kShownTitle[m_rotation][ScaleTop]];
    info.m_leftExtent = dc->GetTextExtent(info.m_left);
    info.m_rightExtent = dc->GetTextExtent(info.m_right);
    info.m_bottomExtent = dc->GetTextExtent(info.m_bottom);
    info.m_topExtent = dc->GetTextExtent(info.m_top);

    // ArrangeScales calls TitleRoom again with the same info, which keeps the title part of the
    // bands equal to the room added to the margins here.
    CRect room = TitleRoom(info);
    margins.left += room.left;
    margins.top += room.top;
    margins.right += room.right;
    margins.bottom += room.bottom;
}

// The room the axis titles take on each side: its text height and a gap, for a side with a
// labelled scale and a title not hidden.
CRect PlotDrawable2D::TitleRoom(const PlotLabelInfo& info) const {
    CRect room(0, 0, 0, 0);
    // The text height is used on the left and right too, as titles there run along their axis. An
    // extent of 300 by 40 takes 50 units on whichever side it stands.
    auto add = [&](const CString& title, const CSize& extent, long labelBit, LONG& side) {
        if (!title.IsEmpty() && Has(labelBit))
            side += extent.cy + kTitleGap;
    };
    const bool upright = Upright();
    // The y titles stand left and right when upright and at top and bottom when turned, so the
    // hide flag has to be matched with a different pair of sides.
    if (!Has(HideYTitles)) {
        if (upright) {
            add(info.m_left, info.m_leftExtent, LeftScaleLabel, room.left);
            add(info.m_right, info.m_rightExtent, RightScaleLabel, room.right);
        } else {
            add(info.m_top, info.m_topExtent, TopScaleLabel, room.top);
            add(info.m_bottom, info.m_bottomExtent, BottomScaleLabel, room.bottom);
        }
    }
    if (!Has(HideXTitles)) {
        if (upright) {
            add(info.m_top, info.m_topExtent, TopScaleLabel, room.top);
            add(info.m_bottom, info.m_bottomExtent, BottomScaleLabel, room.bottom);
        } else {
            add(info.m_left, info.m_leftExtent, LeftScaleLabel, room.left);
            add(info.m_right, info.m_rightExtent, RightScaleLabel, room.right);
        }
    }
    return room;
}

// Places the bands around m_plotArea and then the scroll bars outside the bands. The depths come
// from the same BandDepth and TitleRoom calls that shaped the margins, so a change to the room on
// one side has to reach both places.
void PlotDrawable2D::ArrangeScales(CDC* dc, const PlotLabelInfo& info, const ScaleLabelInfo& scaleInfo,
                                   const CSize& scrollBar) {
    const bool upright = Upright();
    const CRect room = TitleRoom(info);
    const int l = BandDepth(ScaleLeft, scaleInfo) + room.left;
    const int r = BandDepth(ScaleRight, scaleInfo) + room.right;
    const int t = BandDepth(ScaleTop, scaleInfo) + room.top;
    const int b = BandDepth(ScaleBottom, scaleInfo) + room.bottom;

    // The vertical bands run past the plot area by o at top and bottom, the horizontal ones by p
    // at left and right, which leaves room for labels centred on the end ticks. Upright, o is the
    // text height and p the width of the wider horizontal end label.
    const int o = upright ? scaleInfo.hValueHeight : scaleInfo.hValueWidth;
    const int p = upright ? scaleInfo.hValueWidth : scaleInfo.hValueHeight;
    const CRect& a = m_plotArea;
    // The band stops one unit short of the plot area. With a depth of zero the rectangle has no
    // width and is therefore empty.
    m_leftScaleRect = CRect(a.left - 1 - l, a.top - o, a.left - 1, a.bottom + o);
    m_rightScaleRect = CRect(a.right + 1, a.top - o, a.right + 1 + r, a.bottom + o);
    m_bottomScaleRect = CRect(a.left - p, a.bottom + 1, a.right + p, a.bottom + 1 + b);
    m_topScaleRect = CRect(a.left - p, a.top - t, a.right + p, a.top);
    // Moves the inner edges alone, so the outer edges that the scroll bars are placed against
    // below stay valid.
    AdjustScales(dc);

    // Cleared first, so that a side whose scroll bar was switched off does not keep its earlier
    // rectangle.
    m_leftScrollRect.SetRectEmpty();
    m_rightScrollRect.SetRectEmpty();
    m_topScrollRect.SetRectEmpty();
    m_bottomScrollRect.SetRectEmpty();
    // The read-out line lies between the bottom band and the bottom scroll bar, so this is the one
    // bar that it moves.
    const int readout = ReadoutNeedsRoom(info) ? scaleInfo.hValueHeight + 20 : 0;
    if (Has(LeftScrollBar)) {
        const int x = m_leftScaleRect.left - kMargin;
        m_leftScrollRect = CRect(x - scrollBar.cx, a.top, x, a.bottom);
    }
    if (Has(BottomScrollBar)) {
        const int y = m_bottomScaleRect.bottom + readout + kMargin;
        m_bottomScrollRect = CRect(a.left, y, a.right, y + scrollBar.cy);
    }
    if (Has(RightScrollBar)) {
        const int x = m_rightScaleRect.right + kMargin;
        m_rightScrollRect = CRect(x, a.top, x + scrollBar.cx, a.bottom);
    }
    if (Has(TopScrollBar)) {
        const int y = m_topScaleRect.top - kMargin;
        m_topScrollRect = CRect(a.left, y - scrollBar.cy, a.right, y);
    }
}

// Depth of a band across its axis, without the title. The label bit is tested first: upright, a
// left scale with vValueWidth 180 gives 240, a bare scale gives 60 and a side without either bit
// gives 0.
int PlotDrawable2D::BandDepth(ScaleType side, const ScaleLabelInfo& info) const {
    const PlotSide& bits = kPlotSides[side];
    if (Has(bits.label)) {
        const bool upright = Upright();
        // Across the axis a label shows its width on an upright vertical scale but its height on
        // an upright horizontal one. Turning the plot swaps the two.
        const int labels = bits.vertical ? (upright ? info.vValueWidth : info.vValueHeight)
                                         : (upright ? info.hValueHeight : info.hValueWidth);
        return labels + kBand;
    }
    return Has(bits.scale) ? kBand : 0;
}

// Both the axis bits and a valid alternate view are required. Without them CalculateScales leaves
// m_altScale untouched.
int PlotDrawable2D::HasAltScales() const {
    return Has(AltAxisBits) && m_altView.IsValid() ? 1 : 0;
}

// ---- Stacked sub-plots

PlotDrawable2D::LeftTitleOverride::LeftTitleOverride(CString& title, const CString& yTitle)
    : m_title(title), m_saved(title) {
    // The old text is already in m_saved when the title is overwritten. An empty y title leaves
    // the title as it is.
    if (!yTitle.IsEmpty())
        m_title = yTitle;
}

// The rectangles go in as left, right, bottom, top, and RestoreAfterStacking reads them back by
// position, so both lists must change together.
PlotDrawable2D::StackedSaved PlotDrawable2D::SaveForStacking() const {
    return {{m_leftScaleRect, m_rightScaleRect, m_bottomScaleRect, m_topScaleRect}, m_plotArea, m_leftTitle};
}

// Covers the layout and the left title. The scaling rectangle and the grobs are put back
// separately by ArrangeStacked, and the scales are recomputed by its caller.
void PlotDrawable2D::RestoreAfterStacking(const StackedSaved& saved) {
    m_leftScaleRect = saved.scaleRects[0];
    m_rightScaleRect = saved.scaleRects[1];
    m_bottomScaleRect = saved.scaleRects[2];
    m_topScaleRect = saved.scaleRects[3];
    m_plotArea = saved.plotArea;
    m_leftTitle = saved.leftTitle;
}

// Moves the inner edges of the bands to the new area. Their outer edges and their extent along the
// plot keep the values of the last full layout.
void PlotDrawable2D::PlaceSubPlot(const CRect& area) {
    m_plotArea = area;
    m_leftScaleRect.right = area.left - 1;
    m_rightScaleRect.left = area.right + 1;
    m_bottomScaleRect.top = area.bottom + 1;
    m_topScaleRect.bottom = area.top - 1;
}

// The definition's y title wins over the grob's name. If both are empty, m_leftTitle is left as it
// stands.
void PlotDrawable2D::ShowSubPlotTitle(const Grob* g) {
    if (!m_def->m_yTitle.IsEmpty())
        m_leftTitle = m_def->m_yTitle;
    else if (!g->m_name.IsEmpty())
        m_leftTitle = g->m_name;
}

// Works in two passes with one grob in the drawable at a time. The first finds an area and a
// number of decimals that suit every visible grob, the second divides that area and records a
// SubPlotInfo per grob. The members borrowed along the way are put back at the end.
void PlotDrawable2D::ArrangeStacked(CDC* dc) {
    m_subPlots.clear();
    const int n = CountVisible();
    // The single-plot layout supplies the area to be divided. It is also the final layout when no
    // grob is visible, in which case m_subPlots stays empty.
    ArrangeOnePlotElements(dc);
    if (n == 0)
        return;
    // The second pass writes through k without a bounds test, so CountVisible has to agree with
    // the m_visible tests below.
    m_subPlots.resize(n);

    int gap = kMargin;
    // Where the sub-plots share a y scale, the labels at neighbouring ends come close together, so
    // the gap grows with the text. A text height of 90 gives 60, while one of 60 gives 40 and the
    // margin of 50 stays.
    if (m_def->m_yScale && (!m_def->m_yIndividual || m_forcedScales)) {
        SelectedFont font(dc, m_def, 2);
        gap = std::max(gap, 2 * dc->GetTextExtent(CString("X")).cy / 3);
    }

    // The gaps between sub-plots come off the plot area's far end.
    const StackStep& step = StepOf(m_rotation);
    const int ahead = step.dx + step.dy;
    // For three upright sub-plots with a gap of 50 the bottom moves up by 100. Upside down, ahead
    // is -1 and the far edge is the top, which moves down by 100.
    m_plotArea.*step.farEdge -= ahead * (n - 1) * gap;

    // Saved after the gaps were taken off, so the plot area restored at the end is the shortened
    // one.
    const StackedSaved saved = SaveForStacking();
    CRect stack = m_plotArea;
    const FRect scalingRect = m_scalingRect;
    FRect full = m_fullView;
    const std::vector<Grob*> all = TakeAllGrobs();

    // First pass: the room every sub-plot needs, and the widest labels.
    int decimalsH = 1, decimalsV = 1;
    for (Grob* g : all) {
        if (!g->m_visible)
            continue;
        // The grob and its title must be in place before the layout, which measures the labels
        // from the current view and the current titles.
        AddGrob(g, 1);
        ShowSubPlotTitle(g);
        ArrangeOnePlotElements(dc);
        CalculateScales();
        // The decimals were set while the layout measured the label widths, as CalculateScales
        // does not write them. The largest count wins, so that labels read alike in the whole
        // stack: 1 and 3 give 3.
        decimalsV = std::max(decimalsV, m_scale.decimalsV);
        decimalsH = std::max(decimalsH, m_scale.decimalsH);
        full.left = std::min(full.left, g->m_extent.left);
        full.right = std::max(full.right, g->m_extent.right);
        // Across the stacking direction the narrowest area wins, so that the sub-plots line up.
        // Along it the stack keeps the length it started with.
        if (Upright()) {
            stack.left = std::max(stack.left, m_plotArea.left);
            stack.right = std::min(stack.right, m_plotArea.right);
        } else {
            stack.top = std::max(stack.top, m_plotArea.top);
            stack.bottom = std::min(stack.bottom, m_plotArea.bottom);
        }
        // Leaves the drawable empty for the next grob. The pointers are still held in all.
        m_grobs.RemoveAll();
    }
    // The sub-plots share the x range gathered above, while the y limits come from the definition.
    const FRect combined(full.left, m_def->m_limits.top, full.right, m_def->m_limits.bottom);

    if (n > 1) {
        const int length = step.dx != 0 ? stack.Width() : stack.Height();
        // The gaps are already off, so the length divides evenly except for a remainder: 1000
        // units among three give 333 each and leave one over at the far end. A single sub-plot
        // keeps the whole stack.
        stack.*step.farEdge = stack.*step.nearEdge + ahead * (length / n);
    }

    // Second pass: one sub-plot after the other in the stacking direction.
    int k = 0;
    for (Grob* g : all) {
        if (!g->m_visible)
            continue;
        // Placed before CalculateScales, which reads the size of m_plotArea.
        PlaceSubPlot(stack);
        AddGrob(g, 1);
        SetScalingRect(combined);
        CalculateScales();
        // CalculateScales leaves the decimals alone, so the shared maximum has to be written here
        // to replace those of the last grob measured.
        m_scale.decimalsH = decimalsH;
        m_scale.decimalsV = decimalsV;
        m_subPlots[k++] = SubPlotInfo{stack, m_fullView, m_view, g};
        m_grobs.RemoveAll();
        // The size stays the same and just the position moves: upright, a height of 300 and a gap
        // of 50 put the next sub-plot 350 lower.
        stack.OffsetRect(step.dx * (stack.Width() + gap), step.dy * (stack.Height() + gap));
    }

    RestoreAfterStacking(saved);
    m_scalingRect = scalingRect;
    // The list holds the hidden grobs too, so they return although both passes skipped them.
    PutBackGrobs(all);
}

// ---- Views

Grob* PlotDrawable2D::SetGrobView() {
    for (int i = 0; i < m_grobs.GetSize(); i++) {
        if (m_grobs[i]->m_altPen) {
            SetAxisRects(i, m_fullView, m_view);
            return m_grobs[i];
        }
    }
    if (m_grobs.GetSize() > 0)
        SetAxisRects(0, m_fullView, m_view);
    return nullptr;
}

// The x range is taken from the grob for individual scaling alone, the y range for anything but
// common scaling. The current view is taken in either case. The index must be valid.
void PlotDrawable2D::SetAxisRects(int index, FRect& full, FRect& view) {
    const Grob* g = m_grobs[index];
    if (m_xScaling == ScaleIndividual) {
        full.left = g->m_extent.left;
        full.right = g->m_extent.right;
    }
    if (m_yScaling != ScaleCommon) {
        full.top = g->m_extent.top;
        full.bottom = g->m_extent.bottom;
    }
    view = g->m_view;
}

void PlotDrawable2D::SetClippingRegion(CDC* dc, const CRect& r) {
    // Without a clip rectangle of its own the plot drops the region in the device context and
    // clips to r. Otherwise the region already selected stays and is narrowed further by the
    // overlap of r and m_clipRect.
    if (m_clipRect.IsRectNull()) {
        dc->SelectClipRgn(nullptr);
        dc->IntersectClipRect(&r);
        return;
    }
    const CRect both(std::max(r.left, m_clipRect.left), std::max(r.top, m_clipRect.top),
                     std::min(r.right, m_clipRect.right), std::min(r.bottom, m_clipRect.bottom));
    dc->IntersectClipRect(&both);
}

// ---- Scale computation

void PlotDrawable2D::CalculateScales() {
    CalculateScale(m_view, m_scale);
    if (HasAltScales())
        CalculateScale(m_altView, m_altScale);
}

// Computes steps, first ticks and ends by device axis from a view in world units. Horizontal is
// world x when upright and world y when turned. The decimals returned by ChooseFormat are not used
// here, as ScaleLabelWidth sets them.
void PlotDrawable2D::CalculateScale(const FRect& view, PlotScale& scale) {
    const bool upright = Upright();
    const double minH = upright ? view.left : view.bottom;
    const double maxH = upright ? view.right : view.top;
    const double minV = upright ? view.bottom : view.left;
    const double maxV = upright ? view.top : view.right;
    // The wanted spacing belongs to the world axis, so it changes sides with the rotation.
    const int spacingH = upright ? kSpacingX : kSpacingY;
    const int spacingV = upright ? kSpacingY : kSpacingX;
    const double rangeH = maxH - minH;
    const double rangeV = maxV - minV;
    PlotScale::ChooseFormat(rangeH, m_plotArea.Width(), spacingH, &scale.tickStepH, &scale.majorStepH);
    PlotScale::ChooseFormat(rangeV, m_plotArea.Height(), spacingV, &scale.tickStepV, &scale.majorStepV);

    // Widens the range by 0.05 percent at both ends, so that a tick lying exactly on a limit is
    // not lost to rounding.
    const double padH = 0.0005 * rangeH;
    const double padV = 0.0005 * rangeV;
    // A tick that only rounding keeps off zero is zero, so that it reads 0.
    auto first = [](double min, double step) {
        // The first multiple of the step at or above the padded minimum. A range from 3 to 13 with
        // step 2 gives ceil(2.995 / 2) * 2 = 4.
        const double v = std::ceil(min / step) * step;
        return std::fabs(v) < 1e-10 ? 0.0 : v;
    };
    scale.firstTickH = first(minH - padH, scale.tickStepH);
    scale.firstTickV = first(minV - padV, scale.tickStepV);
    scale.firstMajorH = first(minH - padH, scale.majorStepH);
    scale.firstMajorV = first(minV - padV, scale.majorStepV);
    scale.endH = maxH + padH;
    scale.endV = maxV + padV;
}

// The table holds the world values at the two ends of the horizontal device axis for each
// rotation. Besides returning the width, the call stores the decimals in the scale.
int PlotDrawable2D::GetScaleLabelWidthH(CDC* dc, int pixels, const FRect& view, int, PlotScale& scale) {
    const double ends[4][2] = {
        {view.left, view.right}, {view.top, view.bottom}, {view.right, view.left}, {view.bottom, view.top}};
    return ScaleLabelWidth(dc, pixels, view, true, ends[m_rotation], scale.decimalsH);
}

int PlotDrawable2D::GetScaleLabelWidthV(CDC* dc, int pixels, const FRect& view, int, PlotScale& scale) {
    const double ends[4][2] = {
        {view.top, view.bottom}, {view.right, view.left}, {view.bottom, view.top}, {view.left, view.right}};
    return ScaleLabelWidth(dc, pixels, view, false, ends[m_rotation], scale.decimalsV);
}

// The decimals of one device axis, and the wider of its two end labels.
int PlotDrawable2D::ScaleLabelWidth(CDC* dc, int pixels, const FRect& view, bool horizontal,
                                    const double (&ends)[2], int32_t& decimals) {
    // World x runs horizontally when upright and vertically when turned, so the two flags agree
    // exactly when this axis shows x.
    const bool worldX = horizontal == Upright();
    const double range = worldX ? view.right - view.left : view.top - view.bottom;
    double step = 0.0, major = 0.0;
    // What matters here is the number of decimals; both steps are thrown away and computed again
    // once the plot area is known.
    decimals = PlotScale::ChooseFormat(range, pixels, worldX ? kSpacingX : kSpacingY, &step, &major);
    const int a = dc->GetTextExtent(PlotScale::Format(decimals, ends[0], 0)).cx;
    const int b = dc->GetTextExtent(PlotScale::Format(decimals, ends[1], 0)).cx;
    return std::max(a, b);
}

// The widest label of one device axis, over the alternate view too when it shows there.
int PlotDrawable2D::LabelWidth(CDC* dc, int pixels, bool alternate, bool horizontal) {
    auto measure = [&](const FRect& view, PlotScale& scale) {
        return horizontal ? GetScaleLabelWidthH(dc, pixels, view, 0, scale)
                          : GetScaleLabelWidthV(dc, pixels, view, 0, scale);
    };
    int width = measure(m_view, m_scale);
    if (alternate)
        width = std::max(width, measure(m_altView, m_altScale));
    return width;
}

// Label widths depend on the tick steps, these on the length of the scale, and that on the labels
// beside it. The circle is broken by measuring first the axis whose length depends on text height
// alone, then using its width to estimate the length of the other.
void PlotDrawable2D::GetScaleLabelInfo(CDC* dc, int, const CRect& margins, ScaleLabelInfo& info) {
    SelectedFont font(dc, m_def, 2);
    const int cy = dc->GetTextExtent(CString("X")).cy;
    info.hValueHeight = info.vValueHeight = cy;

    // The alternate view counts towards a width where it is shown on a side that also has labels.
    const bool altValid = m_altView.IsValid();
    const bool altH = altValid && ((Has(TopScaleLabel) && Has(TopAltAxis)) ||
                                   (Has(BottomScaleLabel) && Has(BottomAltAxis)));
    const bool altV = altValid && ((Has(RightScaleLabel) && Has(RightAltAxis)) ||
                                   (Has(LeftScaleLabel) && Has(LeftAltAxis)));
    const bool bothH = Has(BottomScaleLabel) && Has(TopScaleLabel);
    const bool bothV = Has(LeftScaleLabel) && Has(RightScaleLabel);
    const int height = m_boundingRect.Height() - margins.bottom - margins.top;
    const int width = m_boundingRect.Width() - margins.right - margins.left;

    if (Upright()) {
        // Upright, the bands above and below are one text line deep. A height of 40 reserves 104
        // units, or 208 with labels on both sides.
        int reserve = (cy + kLabelReserve) * (bothH ? 2 : 1);
        info.vValueWidth = LabelWidth(dc, height - reserve, altV, false) + kLabelExtra;
        reserve = (info.vValueWidth + kLabelReserve) * (bothV ? 2 : 1);
        // No kLabelExtra here: upright, this width serves for the overhang at the ends and not for
        // the depth of a band.
        info.hValueWidth = LabelWidth(dc, width - reserve, altH, true);
    } else {
        // Turned, the left and right bands are the ones a text line deep, so the horizontal axis
        // is measured first and its width is the one that becomes a band depth.
        int reserve = (cy + kLabelReserve) * (bothV ? 2 : 1);
        info.hValueWidth = LabelWidth(dc, width - reserve, altH, true) + kLabelExtra;
        reserve = (info.hValueWidth + kLabelReserve) * (bothH ? 2 : 1);
        info.vValueWidth = LabelWidth(dc, height - reserve, altV, false);
    }
}

// Compares in device units, where the gap of one logical unit left by ArrangeScales may have
// vanished. The device context must therefore have the mapping used for drawing.
void PlotDrawable2D::AdjustScales(CDC* dc) {
    CRect plot = m_plotArea;
    dc->LPtoDP(&plot);
    KeepOffPlot(dc, m_topScaleRect, &RECT::bottom, plot.top, -1);
    KeepOffPlot(dc, m_bottomScaleRect, &RECT::top, plot.bottom, +1);
    KeepOffPlot(dc, m_leftScaleRect, &RECT::right, plot.left, -1);
    KeepOffPlot(dc, m_rightScaleRect, &RECT::left, plot.right, +1);
}
