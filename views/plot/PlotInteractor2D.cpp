/*
 * Turns mouse, scroll and menu input on a plot window into changes of the drawable's view, and
 * repaints what they touch. The drawable holds the view, the full range, the zoom stack and the
 * layout; this code sets a new view there, tells the host through PlotHostLink and invalidates or
 * draws the affected part. Points pass from client pixels to logical units through a prepared DC,
 * and from there to plot values through an MDC map. CreateScrollbars has to come before
 * FitToClient or Paint can place the bars.
 */
#include "views/plot/PlotInteractor2D.h"

#include "graphics/drawing/Grob.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/framework/ui/MPopupMenu.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/CPrintJob.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "views/ViewPropSheet.h"
#include "views/plot/PlotDataSource.h"
#include "views/plot/PlotDefCopy.h"
#include "views/plot/PlotHostLink.h"
#include "views/plot/PlotView2D.h"

#include <algorithm>
#include <cmath>

namespace {

// A view covering all but this fraction of the full range cannot scroll.
constexpr double ScrollSlack = 0.001;
// Room of the read-out: its distance from the left edge and above the bottom, and its extra width.
constexpr int ReadoutIndent = 50, ReadoutLift = 10, ReadoutPad = 50;

// The extents along one axis of the full range and the view, and whether the view can move within
// the full range at all. A full range of no extent (or of NaN) cannot scroll.
struct AxisSpan {
    // Along y the start is the bottom edge, because these rectangles hold plot values, where the
    // top is the larger one.
    AxisSpan(const FRect& full, const FRect& view, bool xAxis)
        : fullStart(xAxis ? full.left : full.bottom), viewStart(xAxis ? view.left : view.bottom),
          full(xAxis ? full.right - full.left : full.top - full.bottom),
          view(xAxis ? view.right - view.left : view.top - view.bottom) {}
    // With a full range of 10, a view of 9.995 leaves a fraction of 0.0005 and cannot scroll,
    // while a view of 9.9 leaves 0.01 and can. True also means that full - view is above zero,
    // which the division in CalcScrollParams relies on.
    bool Scrolls() const {
        return full > 0.0 && std::isfinite(full) && std::isfinite(view) &&
               (full - view) / full >= ScrollSlack;
    }

    double fullStart, viewStart, full, view;
};

int Clamp(int pos) {
    return std::clamp(pos, 0, PlotInteractor2D::ScrollRange);
}

// The clip box in device units, whatever mapping the host has set on the paint DC already.
CRect DeviceClipBox(CDC* dc) {
    // GetClipBox answers in the DC's current logical units, so the mapping is set aside while it
    // is read.
    DCScope scope(dc);
    scope.SaveInDeviceUnits();
    CRect clip;
    dc->GetClipBox(&clip);
    return clip;
}

} // namespace

PlotInteractor2D::PlotInteractor2D(PlotDrawable2D& drawable, CWnd& window)
    : m_drawable(drawable), m_link(std::make_unique<PlotHostLink>(&window)), m_window(window) {}

PlotInteractor2D::~PlotInteractor2D() {
    for (CScrollBar* bar : {m_leftBar, m_bottomBar, m_rightBar, m_topBar})
        delete bar;
}

void PlotInteractor2D::PrepareDC(CDC& dc) const {
    MDrawable::OnPrepareDC(&dc);
}

// ---- Scroll bars

void PlotInteractor2D::CreateScrollbars() {
    struct Made {
        CScrollBar*& bar;
        DWORD style;
        UINT id;
    };
    // Each entry refers to the member pointer itself, so the assignment in the loop stores the new
    // bar in the interactor.
    const Made bars[] = {{m_leftBar, SBS_VERT, LeftBarId},
                         {m_bottomBar, SBS_HORZ, BottomBarId},
                         {m_topBar, SBS_HORZ, TopBarId},
                         {m_rightBar, SBS_VERT, RightBarId}};
    for (const Made& made : bars) {
        // Makes a second call replace the bars instead of adding to them.
        delete made.bar;
        made.bar = new CScrollBar;
        // Created empty and without WS_VISIBLE; ResizeScrollBar places and shows the bar once the
        // layout has given it a rectangle.
        made.bar->Create(WS_CHILD | made.style, CRect(0, 0, 0, 0), &m_window, made.id);
        made.bar->SetScrollRange(0, ScrollRange, FALSE);
    }
}

void PlotInteractor2D::Paint(CDC* dc, int repaintBars) {
    // Taken before PrepareDC and compared in pixels with the plot area, so that the test below
    // does not depend on the mapping.
    const CRect clip = DeviceClipBox(dc);
    PrepareDC(*dc);
    const CRect plotArea = m_drawable.GetViewState().plotArea;
    CRect area = plotArea;
    dc->LPtoDP(&area);
    area.NormalizeRect();
    const DrawDef2D* def = m_drawable.GetDrawDef();
    // Scroll invalidates exactly the plot area when it has already redrawn the scales. That case
    // is recognised here and just the viewport is drawn; a different clip box leads to the full
    // drawing below.
    if (clip == area && def) {
        // The plot area's old content goes first, whether or not the plot fills it itself.
        if (def->m_noAreaFill)
            dc->FillSolidRect(&plotArea, Background());
        m_drawable.DrawViewport(dc);
        return;
    }
    m_drawable.SetClippingRegion(dc, m_drawable.m_boundingRect);
    m_drawable.Draw(dc);
    Resize(dc, repaintBars);
    DrawVerticalBars(1);
    DrawHorizontalBars(1);
    if (m_readoutWidth) {
        // Zero tells DrawXYCoord that no read-out is on the screen, so it measures the text height
        // afresh before it clears the place.
        m_readoutWidth = 0; // the repaint took it away
        DrawXYCoord(dc, m_readoutPoint, 1);
    }
}

CRect PlotInteractor2D::ClientRect(CWnd& wnd, CDC& dc) {
    // The DC stays prepared on return, and FitToClient goes on to use it for the layout and the
    // bars.
    MDrawable::OnPrepareDC(&dc);
    CRect client;
    wnd.GetClientRect(&client);
    dc.DPtoLP(&client);
    return client;
}

void PlotInteractor2D::FitToClient(CClientDC& dc) {
    m_drawable.SetBoundingRect(ClientRect(m_window, dc), &dc);
    Resize(&dc, 1);
}

void PlotInteractor2D::Resize(CDC* dc, int repaint) {
    // The layout comes first, as it sets the rectangles that the bars are moved to.
    m_drawable.ArrangeElements(dc);
    ResizeScrollBar(dc, m_leftBar, m_drawable.m_leftScrollRect, repaint);
    ResizeScrollBar(dc, m_bottomBar, m_drawable.m_bottomScrollRect, repaint);
    ResizeScrollBar(dc, m_topBar, m_drawable.m_topScrollRect, repaint);
    ResizeScrollBar(dc, m_rightBar, m_drawable.m_rightScrollRect, repaint);
}

void PlotInteractor2D::ResizeScrollBar(CDC* dc, CScrollBar* bar, CRect rect, int repaint) {
    if (!bar || !bar->GetSafeHwnd())
        return;
    // An empty rectangle means that the layout gives this bar no room, so it is hidden and keeps
    // its old place.
    if (rect.IsRectEmpty()) {
        bar->ShowWindow(SW_HIDE);
        return;
    }
    // MoveWindow takes pixels, the layout is in logical units, and the conversion may turn the
    // rectangle over. The parameter is a copy, so the drawable's rectangle is not changed.
    dc->LPtoDP(&rect);
    rect.NormalizeRect();
    bar->MoveWindow(&rect, repaint);
    bar->ShowWindow(SW_SHOW);
}

void PlotInteractor2D::CalcScrollParams(int& pos, int& page, int& line, int vertical) {
    const RotationAngle r = m_drawable.m_rotation;
    // Unturned or turned by half, the plot has x along the horizontal bars and y along the
    // vertical ones; at a quarter turn the axes change places.
    const bool upright = r == Rotate0 || r == Rotate180;
    const PlotViewState state = m_drawable.GetViewState();
    const AxisSpan span(state.fullView, state.view, vertical ? !upright : upright);
    // The thumb goes to the middle, and page and line keep the values the caller preset.
    if (!span.Scrolls()) {
        pos = ScrollRange / 2;
        return;
    }
    // A vertical bar counts from the top down while the values of an unturned plot grow upwards,
    // so the position is counted from the other end. Turning the plot changes which bars need
    // this.
    const bool reversed = vertical ? (r == Rotate0 || r == Rotate90) : (r == Rotate90 || r == Rotate180);
    // Steps are proportional to the visible share. A full range of 0 to 200 with a view of 50 to
    // 100 gives a page of 50 * 1000 / 200 + 1 = 251 and a line of 26. The added 1 keeps a step
    // from becoming 0 in a deep zoom.
    page = static_cast<int>(span.view * 1000.0 / span.full) + 1;
    line = static_cast<int>(span.view * 100.0 / span.full) + 1;
    // The position is the view's way through the part it can move in: in the same example 50 *
    // 1000 / (200 - 50) = 333.
    const int p =
        Clamp(static_cast<int>((span.viewStart - span.fullStart) * 1000.0 / (span.full - span.view)));
    pos = reversed ? ScrollRange - p : p;
}

int PlotInteractor2D::ScrollNewView(const FRect& full, const FRect& view, int pos, CScrollBar* bar,
                                    int vertical, FRect& out) {
    const RotationAngle r = m_drawable.m_rotation;
    const bool upright = r == Rotate0 || r == Rotate180;
    const bool xAxis = vertical ? !upright : upright;
    const AxisSpan span(full, view, xAxis);
    // Returning 0 leaves both the bar and the output rectangle untouched.
    if (!span.Scrolls())
        return 0;
    // The caller passes no bar when it moves the alternative ranges, whose position the bar
    // already shows.
    if (bar)
        bar->SetScrollPos(pos, TRUE);
    const bool reversed = vertical ? (r == Rotate0 || r == Rotate90) : (r == Rotate90 || r == Rotate180);
    const int p = reversed ? ScrollRange - pos : pos;
    // The reverse of CalcScrollParams: with a full range of 0 to 200 and a view 50 wide, position
    // 333 starts the view at 333 * 150 * 0.001 = 49.95. Positions are whole numbers, so the view
    // moves in steps of 0.15 here.
    const double start = span.fullStart + p * (span.full - span.view) * 0.001;
    // The other axis keeps its range; along the scrolled axis the extent stays the same and just
    // the start moves.
    out = view;
    if (xAxis) {
        out.left = start;
        out.right = start + span.view;
    } else {
        out.bottom = start;
        out.top = start + span.view;
    }
    return 1;
}

void PlotInteractor2D::DrawHorizontalBars(int redraw) {
    int pos = ScrollRange / 2;
    // These steps hold while the view cannot scroll; otherwise CalcScrollParams replaces them.
    // Scroll reads them on the next bar message.
    m_hPage = 100;
    m_hLine = 10;
    CalcScrollParams(pos, m_hPage, m_hLine, 0);
    if (m_bottomBar && !m_drawable.m_bottomScrollRect.IsRectEmpty())
        m_bottomBar->SetScrollPos(pos, redraw);
    if (m_topBar && !m_drawable.m_topScrollRect.IsRectEmpty())
        m_topBar->SetScrollPos(pos, redraw);
}

void PlotInteractor2D::DrawVerticalBars(int redraw) {
    int pos = ScrollRange / 2;
    m_vPage = 100;
    m_vLine = 10;
    // As for the horizontal bars: the call either replaces the preset steps or leaves them, and
    // puts the thumb in place for the current rotation.
    CalcScrollParams(pos, m_vPage, m_vLine, 1);
    if (m_leftBar && !m_drawable.m_leftScrollRect.IsRectEmpty())
        m_leftBar->SetScrollPos(pos, redraw);
    if (m_rightBar && !m_drawable.m_rightScrollRect.IsRectEmpty())
        m_rightBar->SetScrollPos(pos, redraw);
}

CScrollBar* PlotInteractor2D::OwnBar(CScrollBar* bar, int vertical) const {
    CScrollBar* const first = vertical ? m_leftBar : m_bottomBar;
    CScrollBar* const second = vertical ? m_rightBar : m_topBar;
    // A bar of the other direction, a foreign bar or null is not accepted; the fallback is the
    // first bar if it is visible, else the second if there is one.
    if (bar && (bar == first || bar == second))
        return bar;
    const bool firstShown = first && first->GetSafeHwnd() && first->IsWindowVisible();
    return firstShown || !second ? first : second;
}

CScrollBar* PlotInteractor2D::OtherBar(const CScrollBar* bar, int vertical) const {
    CScrollBar* const first = vertical ? m_leftBar : m_bottomBar;
    return bar == first ? (vertical ? m_rightBar : m_topBar) : first;
}

void PlotInteractor2D::HScroll(UINT code, UINT pos, CScrollBar* bar) {
    Scroll(code, pos, bar, 0);
}

void PlotInteractor2D::VScroll(UINT code, UINT pos, CScrollBar* bar) {
    Scroll(code, pos, bar, 1);
}

void PlotInteractor2D::Scroll(UINT code, UINT pos, CScrollBar* given, int vertical) {
    CScrollBar* bar = OwnBar(given, vertical);
    if (!bar || !bar->GetSafeHwnd())
        return;
    const int line = vertical ? m_vLine : m_hLine;
    const int page = vertical ? m_vPage : m_hPage;
    // The step starts from the bar's own position rather than from the view. SB_ENDSCROLL matches
    // no case below and so keeps this position.
    int position = bar->GetScrollPos();
    switch (code) {
    case SB_LINELEFT: // SB_LINEUP
    case SB_LEFT:     // SB_TOP: a line step, as the horizontal bars have it
        position -= line;
        break;
    case SB_LINERIGHT: // SB_LINEDOWN
    case SB_RIGHT:     // SB_BOTTOM
        position += line;
        break;
    case SB_PAGELEFT: position -= page; break;
    case SB_PAGERIGHT: position += page; break;
    // These codes carry the new position in the message itself, so it replaces the old one instead
    // of being added to it.
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<int>(pos); break;
    }
    position = Clamp(position);
    PlotViewState state = m_drawable.GetViewState();
    FRect view;
    // A view that covers the full range ends here: the state stays as it is and the host is not
    // told.
    if (!ScrollNewView(state.fullView, state.view, position, bar, vertical, view))
        return;
    // Both bars along the axis show where the view now is, whichever of them moved it.
    if (CScrollBar* other = OtherBar(bar, vertical); other && other->GetSafeHwnd())
        other->SetScrollPos(position, TRUE);
    state.view = view;
    m_drawable.SetViewState(state);
    // The second set of ranges moves to the same position, so both sets stay in step although
    // their extents may differ.
    if (m_drawable.HasAltScales()) {
        FRect alt;
        if (ScrollNewView(m_drawable.m_altFullView, m_drawable.m_altView, position, nullptr, vertical, alt))
            m_drawable.m_altView = alt;
    }
    const bool ended = code == SB_ENDSCROLL;
    // Sent after SetViewState, so the host already finds the new view in the drawable.
    m_link->ViewUpdate(vertical ? (ended ? VScrollEnded : VScrolled) : (ended ? HScrollEnded : HScrolled));
    m_drawable.NewView();

    CClientDC dc(&m_window);
    PrepareDC(dc);
    const DrawDef2D* def = m_drawable.GetDrawDef();
    // Three sizes of repaint follow. The end of a scroll repaints the whole plot, a plot in panes
    // its plot area and scales, and a plain plot draws the scales of the moved axis at once and
    // leaves the plot area to Paint.
    if (ended) {
        Invalidate(m_drawable.m_boundingRect);
    } else if (def && def->m_multiCurve == 1) {
        CRect area = state.plotArea;
        // In this mode the old scales are wiped together with the plot area, so the rectangle is
        // widened to take in the scales on all four sides.
        for (const CRect* scale : {&m_drawable.m_leftScaleRect, &m_drawable.m_rightScaleRect,
                                   &m_drawable.m_topScaleRect, &m_drawable.m_bottomScaleRect})
            area |= *scale;
        DCScope scope(&dc);
        scope.Save();
        m_drawable.SetClippingRegion(&dc, area);
        dc.FillSolidRect(&area, Background());
        scope.Restore();
        Invalidate(area);
    } else {
        using P = PlotDrawable2D;
        const long features = m_drawable.m_features;
        // Just the scales along the moved axis change, so the other pair is neither erased nor
        // drawn.
        if (!vertical) {
            if (features & (P::BottomScale | P::BottomScaleLabel))
                m_drawable.EraseScaleRect(&dc, P::ScaleBottom);
            if (features & (P::TopScale | P::TopScaleLabel))
                m_drawable.EraseScaleRect(&dc, P::ScaleTop);
        } else {
            if (features & (P::LeftScale | P::LeftScaleLabel))
                m_drawable.EraseScaleRect(&dc, P::ScaleLeft);
            if (features & (P::RightScale | P::RightScaleLabel))
                m_drawable.EraseScaleRect(&dc, P::ScaleRight);
        }
        // The old scales are erased before this, and the new ones are drawn after it from the new
        // view.
        m_drawable.CalculateScales();
        if (vertical)
            m_drawable.DrawVerticalScales(&dc);
        else
            m_drawable.DrawHorizontalScales(&dc);
        // Exactly this rectangle lets Paint take its short way, which draws the viewport alone.
        Invalidate(state.plotArea);
    }
}

void PlotInteractor2D::Invalidate(const CRect& logical) {
    CClientDC dc(&m_window);
    PrepareDC(dc);
    CRect device = logical;
    dc.LPtoDP(&device);
    device.NormalizeRect();
    const DrawDef2D* def = m_drawable.GetDrawDef();
    // The background is erased just when the plot does not fill its own area; otherwise the
    // erasing would add flicker.
    m_window.InvalidateRect(&device, def && def->m_noAreaFill);
}

COLORREF PlotInteractor2D::Background() const {
    const DrawDef2D* def = m_drawable.GetDrawDef();
    return !def || def->m_noBackFill ? ::GetSysColor(COLOR_WINDOW) : def->m_backColor;
}

// ---- Zoom

void PlotInteractor2D::ZoomIn(CRect rect, int push) {
    const PlotViewState state = m_drawable.GetViewState();
    // No DC is needed, as the map is used for its arithmetic alone. If the plot area and view give
    // no mapping, the zoom is dropped.
    MDC map(nullptr, state.plotArea, state.view, m_drawable.m_rotation, m_drawable.m_originPosition);
    if (!map.IsMapped())
        return;
    ZoomIn(map.LPtoWP(rect), push);
}

void PlotInteractor2D::ZoomIn(FRect rect, int push) {
    const PlotViewState before = m_drawable.GetViewState();
    // The push comes before the new axes, so that the stacked entry is the view ZoomOut returns
    // to.
    if (push)
        m_drawable.PushZoom();
    m_drawable.UpdateZoomAxes(rect);
    // The drawable decides whether it accepts the range, and comparing its view with the wanted
    // one shows the answer. The saved state includes the zoom depth, so setting it back also drops
    // the pushed entry.
    if (!(m_drawable.GetViewState().view == rect)) {
        // Refused (too narrow): the pushed entry goes again and the host hears of nothing.
        m_drawable.SetViewState(before);
        return;
    }
    m_drawable.NewView();
    m_link->ViewUpdate(ZoomedIn);
    Relayout();
}

void PlotInteractor2D::ZoomOut() {
    // With nothing stacked the view stays and the host is not told.
    if (m_drawable.GetZoomStackSize() == 0)
        return;
    m_drawable.PopZoom();
    m_drawable.NewView();
    m_link->ViewUpdate(ZoomedOut);
    Relayout();
}

void PlotInteractor2D::FullView() {
    PlotViewState state = m_drawable.GetViewState();
    state.view = state.fullView;
    // A depth of 0 empties the zoom stack, so ZoomOut has nothing to return to after a full view.
    state.zoomDepth = 0;
    m_drawable.SetViewState(state);
    if (m_drawable.HasAltScales())
        m_drawable.m_altView = m_drawable.m_altFullView;
    m_drawable.NewView();
    m_link->ViewUpdate(FullViewShown);
    Relayout();
}

void PlotInteractor2D::Relayout() {
    CClientDC dc(&m_window);
    PrepareDC(dc);
    // The layout is made before the scales are calculated. Nothing is drawn here: the invalidated
    // rectangle brings a paint message, and Paint does the drawing.
    m_drawable.ArrangeElements(&dc);
    m_drawable.CalculateScales();
    Invalidate(m_drawable.m_boundingRect);
}

// ---- Mouse

int PlotInteractor2D::PaneAt(CPoint point) const {
    // Panes are numbered by visible objects alone. With objects A, B and C and B hidden, C has
    // pane 1, so a point on it gives 1 and not its index 2. A point outside the panes gives -1.
    const auto& panes = m_drawable.m_subPlots;
    int pane = 0;
    for (int i = 0; i < m_drawable.m_grobs.GetSize(); ++i) {
        const Grob* g = m_drawable.m_grobs[i];
        if (!g->m_visible)
            continue;
        if (pane >= static_cast<int>(panes.size()))
            return -1; // no panes yet (nothing drawn), or fewer than objects
        if (panes[pane].m_area.PtInRect(point))
            return pane;
        ++pane;
    }
    return -1;
}

int PlotInteractor2D::TestGrob(Grob* grob, CPoint point, UINT flags, const CRect& plotArea) const {
    // The map uses the object's own view, which can differ from the view of the whole plot.
    // Without a mapping the object counts as missed.
    MDC map(nullptr, plotArea, grob->m_view, m_drawable.m_rotation, m_drawable.m_originPosition);
    if (!map.IsMapped())
        return 0;
    PickRegion region = grob->CalcPickRegion(&map, point);
    region.m_control = (flags & MK_CONTROL) ? 1 : 0;
    region.m_shift = (flags & MK_SHIFT) ? 1 : 0;
    return grob->Picked(&map, m_drawable.GetDrawDef(), region);
}

// A marked object, one whose m_altPen is set, is tried first and at the unshifted point. The
// others follow in list order, and the first hit wins.
Grob* PlotInteractor2D::PickAmong(const std::vector<Grob*>& grobs, CPoint point, UINT flags,
                                  bool markedOnly) {
    const CRect plotArea = m_drawable.GetViewState().plotArea;
    auto marked = std::find_if(grobs.begin(), grobs.end(), [](const Grob* g) { return g->m_altPen != 0; });
    if (marked != grobs.end() && TestGrob(*marked, point, flags, plotArea))
        return *marked;
    if (markedOnly)
        return nullptr;
    FSize offset{0.0, 0.0};
    if (m_drawable.m_zOffsetOn)
        m_drawable.CalculateZAxisOffsets(offset);
    const int dx = static_cast<int>(offset.cx), dy = static_cast<int>(offset.cy);
    int k = 0;
    for (Grob* g : grobs) {
        if (g->m_altPen)
            continue;
        // Undoes the offset with which the objects are staggered, counting unmarked ones from 1.
        // With offsets of 5 and 3 the second object is tested at 10 to the left of the point and 6
        // further down.
        ++k;
        const CPoint shifted = m_drawable.m_zOffsetOn ? CPoint(point.x - k * dx, point.y + k * dy) : point;
        if (TestGrob(g, shifted, flags, plotArea))
            return g;
    }
    return nullptr;
}

void PlotInteractor2D::CheckButtonDown(CClientDC& dc, UINT flags, CPoint point, int& picked, int& inPlot,
                                       PlotViewState& at) {
    // The results are cleared first, so an early return means that the point is outside the plot.
    picked = inPlot = 0;
    at = m_drawable.GetViewState();
    PrepareDC(dc);
    // The point is this method's own copy; the caller keeps its point in client pixels, which the
    // rubber band needs.
    dc.DPtoLP(&point);
    const DrawDef2D* def = m_drawable.GetDrawDef();
    const int mode = def ? def->m_multiCurve : 0;
    Grob* hit = nullptr;
    // A single object is handled as a plain plot even in this mode.
    if (mode == 1 && m_drawable.m_grobs.GetSize() > 1) {
        const int pane = PaneAt(point);
        if (pane < 0)
            return;
        // The caller gets the pane's ranges and area instead of the whole plot's, and TrackZoom
        // then works within that pane.
        at = m_drawable.GetSubPlotState(pane);
        inPlot = 1;
        Grob* g = m_drawable.m_subPlots[pane].m_grob;
        if (g && TestGrob(g, point, flags, at.plotArea))
            hit = g;
    } else {
        if (!at.plotArea.PtInRect(point))
            return;
        inPlot = 1;
        std::vector<Grob*> visible;
        // A marked object takes part even when it is hidden.
        for (int i = 0; i < m_drawable.m_grobs.GetSize(); ++i)
            if (m_drawable.m_grobs[i]->m_visible || m_drawable.m_grobs[i]->m_altPen)
                visible.push_back(m_drawable.m_grobs[i]);
        // In mode 0 just the marked object can be picked.
        hit = PickAmong(visible, point, flags, mode == 0);
    }
    if (hit) {
        picked = 1;
        m_link->GrobPicked(hit);
    }
}

void PlotInteractor2D::TrackZoom(CPoint point, const PlotViewState& at) {
    PlotTrackerView tracker(this, at);
    // Tracking runs until the button is released. False means that it was cancelled or the pointer
    // hardly moved, and the plot stays as it is.
    if (!tracker.TrackRubberBand(&m_window, point, TRUE))
        return;
    // A pane is zoomed in its own ranges, which the plot shows from then on; a refused zoom changes nothing.
    const PlotViewState before = m_drawable.GetViewState();
    // ZoomIn converts the band with the drawable's current state, so the pane's state has to be in
    // place before the call.
    m_drawable.SetViewState(at);
    ZoomIn(tracker.m_lastRect, 1);
    // A zoom that took effect has pushed an entry, so a depth of 2 has become 3. An unchanged
    // depth means a refusal, and the state from before the pane's is put back.
    if (m_drawable.GetZoomStackSize() == before.zoomDepth)
        m_drawable.SetViewState(before);
}

void PlotInteractor2D::LButtonDown(UINT flags, CPoint point) {
    CClientDC dc(&m_window);
    int picked = 0, inPlot = 0;
    PlotViewState at;
    CheckButtonDown(dc, flags, point, picked, inPlot, at);
    // The band starts on an empty spot of the plot; a click that picked an object stays a pick.
    if (inPlot && !picked && !(m_drawable.m_features & PlotDrawable2D::NoZoomTracker))
        TrackZoom(point, at);
}

void PlotInteractor2D::LButtonDblClk(UINT, CPoint point) {
    m_link->DoubleClick(point);
}

void PlotInteractor2D::RButtonDown(UINT flags, CPoint point) {
    CClientDC dc(&m_window);
    int picked = 0, inPlot = 0;
    PlotViewState at;
    // Just the pick and its message to the host happen here; the menu waits for RButtonUp, so the
    // host knows the object before the menu appears.
    CheckButtonDown(dc, flags, point, picked, inPlot, at);
}

void PlotInteractor2D::MouseMove(UINT, CPoint point) {
    CClientDC dc(&m_window);
    PrepareDC(dc);
    dc.DPtoLP(&point);
    PlotViewState at = m_drawable.GetViewState();
    CString leftTitle = m_drawable.m_leftTitle;
    const DrawDef2D* def = m_drawable.GetDrawDef();
    if (def && def->m_multiCurve == 1) {
        const int pane = PaneAt(point);
        if (pane >= 0) {
            // Over a pane the read-out uses that pane's ranges and, if its object has a title,
            // that title as the unit of y. An empty title leaves the plot's own left title.
            at = m_drawable.GetSubPlotState(pane);
            const Grob* g = m_drawable.m_subPlots[pane].m_grob;
            if (g && !g->m_title.IsEmpty())
                leftTitle = g->m_title;
        }
    }
    // The test result decides between showing and wiping: leaving the plot area takes the read-out
    // away.
    DrawXYCoord(&dc, point, at.plotArea.PtInRect(point), at, leftTitle);
}

void PlotInteractor2D::RButtonUp(UINT, CPoint point) {
    CPoint screen = point;
    m_window.ClientToScreen(&screen);
    // The host may answer with a command of its own, which then runs without a menu; 0 brings up
    // the menu. A result of 0 from the menu matches no case in Execute.
    UINT command = static_cast<UINT>(m_link->RButtonNotify(screen));
    if (command == 0)
        command = ShowMenu(screen);
    Execute(command);
}

UINT PlotInteractor2D::ShowMenu(CPoint& screen) {
    MPopupMenu menu;
    if (!menu.LoadMenu(MenuId))
        return 0;
    CMenu* popup = menu.GetPopup();
    if (!popup)
        return 0;
    popup->EnableMenuItem(IdProperties, MF_BYCOMMAND | MF_ENABLED);
    popup->EnableMenuItem(IdCopy, MF_BYCOMMAND | MF_ENABLED);
    if (m_drawable.GetZoomStackSize() == 0)
        popup->EnableMenuItem(IdZoomOut, MF_BYCOMMAND | MF_GRAYED);
    popup->CheckMenuItem(
        IdScrollBars,
        MF_BYCOMMAND | ((m_drawable.m_features & m_drawable.m_scrollBarMask) ? MF_CHECKED : MF_UNCHECKED));
    // The host may track the menu itself. Its answer counts unless it is -1, so 0 ends the matter
    // without a second menu.
    const int answer = m_link->ExecutePopupMenu(screen, *popup);
    if (answer != -1)
        return static_cast<UINT>(answer);
    // The return value is used as the command, so PlotMenuFlags has to ask TrackPopupMenu to
    // return the choice.
    return static_cast<UINT>(popup->TrackPopupMenu(PlotMenuFlags, screen.x, screen.y, &m_window));
}

void PlotInteractor2D::Execute(UINT command) {
    switch (command) {
    case IdProperties: ShowProperties(); break;
    case IdCopy: CopyToClipboard(); break;
    case IdFullView: FullView(); break;
    case IdZoomOut: ZoomOut(); break;
    case IdScrollBars:
    case IdPrint:
        if (command == IdScrollBars) {
            // All four bars come or go together; no other feature changes.
            if (m_drawable.m_features & m_drawable.m_scrollBarMask)
                m_drawable.m_features &= ~m_drawable.m_scrollBarMask;
            else
                m_drawable.m_features |= m_drawable.m_scrollBarMask;
        } else {
            PrintPlot();
        }
        // Both commands end in a new layout and a full repaint: the bars change the room left for
        // the plot, and a control prints through the same drawable that it shows.
        m_drawable.m_layoutNeeded = 1;
        m_drawable.m_redraw = 1;
        m_window.Invalidate(TRUE);
        break;
    }
}

void PlotInteractor2D::PrintPlot() {
    // A view has printing of its own; other windows take the route below.
    if (auto* view = dynamic_cast<CView*>(&m_window)) {
        view->PrintToFile(CPrintJob::GetPrintFile());
        return;
    }
    // A control prints its drawable through the drawable's own print cycle.
    class DrawablePages : public CPrintJob::Pages {
    public:
        explicit DrawablePages(PlotDrawable2D& drawable) : m_drawable(drawable) {}
        void OnBeginPrinting(CDC* dc, CPrintInfo* info) override { m_drawable.OnBeginPrinting(dc, info); }
        void OnPrint(CDC* dc, CPrintInfo* info) override { m_drawable.OnPrint(dc, info); }
        void OnEndPrinting(CDC* dc, CPrintInfo* info) override { m_drawable.OnEndPrinting(dc, info); }

    private:
        PlotDrawable2D& m_drawable;
    } pages(m_drawable);
    // The pages object is local and refers to the drawable, so it serves for the length of this
    // call and no longer.
    CPrintJob::Run(pages, CPrintJob::GetPrintFile());
}

// ---- Read-out

void PlotInteractor2D::DrawXYCoord(CDC* dc, CPoint point, int show) {
    // Stands for the whole plot, with its own ranges and left title. Paint uses it to bring the
    // read-out back.
    DrawXYCoord(dc, point, show, m_drawable.GetViewState(), m_drawable.m_leftTitle);
}

// Shows or wipes the line with the plot values under a point. A nonzero m_readoutWidth means that
// a line is on the screen, and with the height it gives the box to clear before the next text is
// drawn.
void PlotInteractor2D::DrawXYCoord(CDC* dc, CPoint point, int show, const PlotViewState& at,
                                   const CString& leftTitle) {
    if (!(m_drawable.m_features & PlotDrawable2D::ReadoutLine))
        return;
    const DrawDef2D* def = m_drawable.GetDrawDef();
    CFont font;
    if (!def || !def->CreateFontA(dc, font, 2))
        return;
    // Declared after the font, so it ends first and the font is out of the DC before it is
    // destroyed.
    DCScope scope(dc);
    scope.Select(&font);
    scope.BkMode(TRANSPARENT);
    const CRect& bounds = m_drawable.m_boundingRect;
    // The line sits above the bottom scroll bar if that has room in the layout, else above the
    // plot's lower edge: an edge at 400 puts the baseline at 390, a bar starting at 380 puts it at
    // 370.
    const int baseline =
        (!m_drawable.m_bottomScrollRect.IsRectEmpty() ? m_drawable.m_bottomScrollRect.top : bounds.bottom) -
        ReadoutLift;
    const int x = bounds.left + ReadoutIndent;
    auto clearShown = [&] {
        // Measured from the last text drawn: with x at 60 and a width of 80 the box runs from 60
        // to 190, which includes the extra 50.
        const CRect box(x, baseline - m_readoutHeight, x + m_readoutWidth + ReadoutPad, baseline);
        dc->FillSolidRect(&box, Background());
    };
    if (!show) {
        if (m_readoutWidth) {
            clearShown();
            m_readoutWidth = 0;
            // The cleared box may have cut into the bottom label, so the label is drawn again.
            m_drawable.DrawBottomLabel(dc);
        }
    } else {
        MDC map(nullptr, at.plotArea, at.view, m_drawable.m_rotation, m_drawable.m_originPosition);
        if (map.IsMapped()) {
            const FPoint world = map.LPtoWP(point);
            const bool upright = m_drawable.m_rotation == Rotate0 || m_drawable.m_rotation == Rotate180;
            // The decimals are kept per screen direction, so on a plot at a quarter turn x takes
            // those of the vertical scale.
            const int xDecimals = upright ? m_drawable.m_scale.decimalsH : m_drawable.m_scale.decimalsV;
            const int yDecimals = upright ? m_drawable.m_scale.decimalsV : m_drawable.m_scale.decimalsH;
            CString xText = PlotScale::Format(xDecimals, world.x, 2);
            CString yText = PlotScale::Format(yDecimals, world.y, 2);
            // The title at the bottom serves as the unit, or the one at the top if the bottom has
            // none; for y the left title comes before the right one.
            CString xUnit =
                " " + (m_drawable.m_bottomTitle.IsEmpty() ? m_drawable.m_topTitle : m_drawable.m_bottomTitle);
            CString yUnit = " " + (leftTitle.IsEmpty() ? m_drawable.m_rightTitle : leftTitle);
            // At a quarter turn the y value is named first. Value and unit change places together,
            // so each value keeps its own unit.
            if (!upright) {
                std::swap(xText, yText);
                std::swap(xUnit, yUnit);
            }
            // With panes both values are shown, whatever the two flags in the definition say.
            const bool stacked = !m_drawable.m_subPlots.empty();
            const bool showX = !def->m_xIndividual || stacked;
            const bool showY = !def->m_yIndividual || stacked;
            CString line;
            if (showX)
                line += xText + xUnit;
            if (showX && showY)
                line += ", ";
            if (showY)
                line += yText + yUnit;
            // With no earlier line the height is still unknown, and the box cleared next would
            // have none.
            if (!m_readoutWidth) {
                const CSize size = dc->GetTextExtent(line);
                m_readoutHeight = size.cy;
            }
            clearShown();
            const CSize size = dc->GetTextExtent(line);
            // Kept at 1 or more even for an empty text, since 0 stands for no read-out on the
            // screen.
            m_readoutWidth = std::max(1, static_cast<int>(size.cx));
            m_readoutHeight = size.cy;
            dc->TextOut(x, baseline - size.cy, line);
            // Paint needs the point to draw the line again after a full repaint.
            m_readoutPoint = point;
        }
    }
}

// ---- Properties, clipboard and drag

int PlotInteractor2D::ShowProperties() {
    // The sheet hands its definition to UpdateProperties, which copies the settings over instead
    // of taking the object.
    return ViewPropSheet::Show(
        CaptionId, m_drawable.GetDrawDef(), [this](DrawDef* def) { UpdateProperties(def); }, &m_window);
}

void PlotInteractor2D::UpdateProperties(DrawDef* def) {
    DrawDef2D* own = m_drawable.GetDrawDef();
    // A missing definition or one of another class changes nothing, and the host is not told.
    if (!def || !own || !AssignDrawDef(*own, *def))
        return;
    m_link->PropertiesUpdate();
    // The drawable gets its own definition again, now with new contents, so that it takes up the
    // changed settings before the repaint.
    m_drawable.SetDrawDef(own, 0);
    OnChangePlotProps(0, 0);
}

LRESULT PlotInteractor2D::OnChangePlotProps(WPARAM, LPARAM) {
    // Erases and repaints before returning, so the new settings show without waiting for the next
    // paint message.
    m_window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

void PlotInteractor2D::CopyToClipboard() {
    PlotDataSource::CopyToClipboard(&m_drawable);
}

void PlotInteractor2D::DoDragDrop(int emf) {
    // Dragging starts just from a plot view; in a control the call has no effect.
    if (!dynamic_cast<PlotView2D*>(&m_window))
        return;
    // DoDragDrop returns once the drag is over, so a local source lives long enough to render what
    // the target asks for.
    PlotDataSource source(&m_drawable, emf);
    source.DelayRenderPlot(TRUE);
    source.DoDragDrop(DROPEFFECT_COPY);
}

// ---- The rubber band

PlotTrackerView::PlotTrackerView(PlotInteractor2D* interactor)
    : PlotTrackerView(interactor, interactor->Drawable().GetViewState()) {}

PlotTrackerView::PlotTrackerView(PlotInteractor2D* interactor, const PlotViewState& at)
    : m_drawable(&interactor->Drawable()), m_window(&interactor->Window()), m_interactor(interactor),
      m_at(at) {}

void PlotTrackerView::AdjustRect(int, RECT* rect) {
    CDC* dc = m_window->GetDC();
    MDrawable::OnPrepareDC(dc);
    CRect r(rect);
    dc->DPtoLP(&r);
    const CRect& area = m_at.plotArea;
    // Just the moving corner is held inside the plot area: a pointer at 350 with the right edge at
    // 300 gives 300. The fixed corner is the starting point, which LButtonDown has already found
    // to be in the plot.
    r.right = std::clamp(r.right, area.left, area.right);
    r.bottom = std::clamp(r.bottom, area.top, area.bottom);
    // The read-out follows the moving corner in the ranges of the tracked pane or plot.
    m_interactor->DrawXYCoord(dc, CPoint(r.right, r.bottom), 1, m_at, m_drawable->m_leftTitle);
    // Kept in logical units, before the conversion back to pixels, because TrackZoom passes it to
    // the ZoomIn that expects them.
    m_lastRect = r;
    dc->LPtoDP(&r);
    *rect = r;
    m_window->ReleaseDC(dc);
}
