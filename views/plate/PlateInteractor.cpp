/*
 * Turns mouse, menu and scroll bar input of a window into changes of a PlateDrawable's view or of
 * the wells' selection, then repaints and tells the host through PlateHostLink. Mouse points
 * arrive in client pixels and are converted to logical units by a prepared window DC before they
 * are compared with the plate; an MDC takes them on to world units. Zooming saves the old view,
 * asks the drawable for a new one and then refreshes scroll bars, host and window in that order.
 * Scrolling instead reads the bars back into world units and moves the fitted view without
 * touching the zoom stack.
 */
#include "views/plate/PlateInteractor.h"

#include "graphics/drawing/MDC.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/framework/ui/MPopupMenu.h"
#include "platform/mfc/dialogs/CToolTipCtrl.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "views/ViewPropSheet.h"
#include "views/plate/PlateDrawable.h"
#include "views/plate/PlateHostLink.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The tooltip's one tool covers the whole client area.
constexpr UINT_PTR kTipTool = 100;
// Milliseconds before a tip shows; the other delays follow from it.
constexpr int kTipDelay = 250;
// Scroll positions are world units times this.
constexpr double kScrollUnits = 100.0;
// Zoom steps of the context menu, percent of the view.
constexpr double kZoomInPct = 90.0;
constexpr double kZoomOutPct = 110.0;

int ScrollValue(double world) {
    // Cuts toward zero, so 12.345 becomes 1234; positions are good to a hundredth of a world unit.
    return static_cast<int>(world * kScrollUnits);
}

bool Relayed(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return true;
    default: return false;
    }
}

} // namespace

// ---- The rubber band

PlateTracker::PlateTracker(PlateInteractor* interactor)
    : m_interactor(interactor), m_drawable(&interactor->Drawable()), m_window(&interactor->Window()) {}

// The tracker calls this as the mouse moves, with a rectangle in device units. Only the moving
// corner is held to the visible plate, as LButtonDown has checked the starting one: with a plate
// from 50 to 450, a drag to 600 gives 450. m_lastRect keeps the logical rectangle, which Zoom
// needs, while the caller gets device units back.
void PlateTracker::AdjustRect(int, LPRECT rect) {
    CClientDC dc(m_window);
    MDrawable::OnPrepareDC(&dc);
    CRect r(*rect);
    dc.DPtoLP(&r);
    const CRect v = m_drawable->VisiblePlate();
    r.right = std::max(std::min(r.right, v.right), v.left);
    r.bottom = std::max(std::min(r.bottom, v.bottom), v.top);
    m_lastRect = r;
    dc.LPtoDP(&r);
    *rect = r;
}

// ---- The interactor

PlateInteractor::PlateInteractor(PlateDrawable& drawable, CWnd& window)
    : m_drawable(drawable), m_window(window), m_link(std::make_unique<PlateHostLink>(&window)),
      m_tooltip(std::make_unique<CToolTipCtrl>()) {
    if (m_tooltip->Create(&window, TTS_ALWAYSTIP)) {
        m_tooltip->SetDelayTime(TTDT_AUTOMATIC, kTipDelay);
        m_tooltip->Activate(TRUE);
    } else {
        // Without a tip window the pointer is dropped; TooltipUp then answers false and the plate
        // works without tips.
        m_tooltip.reset();
    }
}

PlateInteractor::~PlateInteractor() {
    if (m_tooltip && m_tooltip->GetSafeHwnd()) {
        m_tooltip->DestroyWindow();
    }
}

bool PlateInteractor::TooltipUp() const {
    return m_tooltip && m_tooltip->GetSafeHwnd();
}

void PlateInteractor::Prepare(CDC& dc) const {
    MDrawable::OnPrepareDC(&dc);
}

CPoint PlateInteractor::ToLogical(CPoint client) const {
    CClientDC dc(&m_window);
    Prepare(dc);
    dc.DPtoLP(&client);
    return client;
}

BOOL PlateInteractor::PreTranslateMessage(MSG* msg) {
    if (TooltipUp() && msg->hwnd == m_window.GetSafeHwnd() && Relayed(msg->message)) {
        m_tooltip->RelayEvent(msg);
    }
    // FALSE lets the message go on to its normal handling; the tooltip has only been shown a copy
    // of it.
    return FALSE;
}

void PlateInteractor::Resize(CDC* dc, int) {
    CalcVScroll(dc);
    CalcHScroll(dc);
    if (!TooltipUp()) {
        return;
    }
    // The tool's rectangle stays in client pixels, as the tooltip control expects, and is not
    // converted like the plate's.
    CRect client;
    m_window.GetClientRect(&client);
    if (client.IsRectEmpty()) {
        return;
    }
    const int tools = m_tooltip->GetToolCount();
    if (tools == 0) {
        // The first usable size registers the tool and later ones only move its edges. The
        // callback text makes the control ask for the tip each time, which ToolTipNeedText
        // answers.
        m_tooltip->AddTool(&m_window, LPSTR_TEXTCALLBACK, &client, kTipTool);
    } else if (tools == 1) {
        m_tooltip->SetToolRect(&m_window, kTipTool, &client);
    }
}

void PlateInteractor::SizeToClient() {
    CClientDC dc(&m_window);
    Prepare(dc);
    CRect client;
    m_window.GetClientRect(&client);
    dc.DPtoLP(&client);
    // Must come before Resize, which computes the scroll bars from the viewport and the fitted
    // view set here.
    m_drawable.SetBoundingRect(client, &dc);
    Resize(&dc, 1);
}

// ---- Mouse

void PlateInteractor::CheckButtonDown(CClientDC& dc, UINT, CPoint point, int& inside, WellGrob** well) {
    // Both results are cleared first, so that an early return reads as a miss.
    inside = 0;
    *well = nullptr;
    // point is a copy: the caller's stays in client pixels, which the rubber band needs.
    dc.DPtoLP(&point);
    if (!m_drawable.GetFittedView().IsValid()) {
        return;
    }
    if (m_drawable.VisiblePlate().PtInRect(point)) {
        inside = 1;
        *well = HitTest(point);
    }
}

void PlateInteractor::LButtonDown(UINT flags, CPoint point) {
    CClientDC dc(&m_window);
    Prepare(dc);
    int inside = 0;
    WellGrob* well = nullptr;
    CheckButtonDown(dc, flags, point, inside, &well);
    if (!inside) {
        return;
    }
    PlateTracker tracker(this);
    // Tracking runs until the button is released. m_lastRect is used only after a real drag, and a
    // click, or a drag too small to make a view, falls through to picking the well.
    const bool zoomed = tracker.TrackRubberBand(&m_window, point, TRUE) && Zoom(tracker.m_lastRect, 1);
    if (!zoomed && well) {
        WellPicked(dc, well, flags);
    }
}

void PlateInteractor::RButtonDown(UINT flags, CPoint point) {
    CClientDC dc(&m_window);
    Prepare(dc);
    int inside = 0;
    WellGrob* well = nullptr;
    CheckButtonDown(dc, flags, point, inside, &well);
    if (inside && well) {
        // WellPicked asks for the left button, so a right press changes the selection only while
        // the left one is held too.
        WellPicked(dc, well, flags);
    }
}

void PlateInteractor::RButtonUp(UINT, CPoint point) {
    m_window.ClientToScreen(&point);
    int command = m_link->RButtonUpNotify(point);
    // 0 leaves the choice to the context menu; any other answer from the host is carried out as
    // the command, without a menu.
    if (command == 0) {
        command = ShowMenu(point);
    }
    Carry(static_cast<UINT>(command));
}

void PlateInteractor::LButtonDblClk(UINT, CPoint point) {
    m_link->DoubleClick(point);
}

void PlateInteractor::MouseMove(UINT, CPoint point) {
    if (!TooltipUp()) {
        return;
    }
    WellGrob* well = HitTest(ToLogical(point));
    // On a new well the tip is switched off and on again, so the old text goes and new text is
    // asked for. Off the wells it stays off, and m_tipWell keeps the last well.
    if (!well || well != m_tipWell) {
        m_tooltip->Activate(FALSE);
    }
    if (well) {
        m_tooltip->Activate(TRUE);
        m_tipWell = well;
    }
}

void PlateInteractor::WellPicked(CClientDC&, WellGrob* well, UINT flags) {
    // Wells without data cannot be picked, and Shift leaves the selection alone.
    if (!well || !well->m_data || !(flags & MK_LBUTTON) || (flags & MK_SHIFT)) {
        return;
    }
    bool changed = false;
    auto set = [&](WellGrob* w, int selected) {
        // Set before the host is told, so that it reads the new state from the well.
        w->m_selected = selected;
        m_link->WellSelectChanged(w);
        changed = true;
    };
    if (flags & MK_CONTROL) {
        set(well, !well->m_selected);
    } else {
        const WellGrobs& wells = m_drawable.Wells();
        for (int i = 0; i < wells.GetSize(); ++i) {
            WellGrob* w = wells[i];
            // Only wells whose state differs from the wanted one are set and reported. With A and
            // B selected, a click on A reports B alone; a click on the only selected well reports
            // nothing and repaints nothing.
            if (w == well ? !w->m_selected : w->m_selected != 0) {
                set(w, w == well);
            }
        }
    }
    if (changed) {
        InvalidatePlate();
    }
}

WellGrob* PlateInteractor::HitTest(CPoint point) {
    if (!m_drawable.GetFittedView().IsValid()) {
        return nullptr;
    }
    // Takes a logical point. The MDC has no device context, as it serves only to map between
    // logical and world units.
    MDC mdc(nullptr, m_drawable.GetViewport(), m_drawable.GetFittedView(), Rotate0, MDC::OriginLeft);
    const WellGrobs& wells = m_drawable.Wells();
    // From the last well to the first, so that the one added later is found where wells overlap.
    for (int i = wells.GetSize() - 1; i >= 0; --i) {
        if (wells[i]->Picked(&mdc, point)) {
            return wells[i];
        }
    }
    return nullptr;
}

// ---- Tooltips

int PlateInteractor::ToolTipNeedText(UINT, NMHDR* header, LRESULT*) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    m_window.ScreenToClient(&cursor);
    CRect client;
    m_window.GetClientRect(&client);
    CClientDC dc(&m_window);
    Prepare(dc);
    dc.DPtoLP(&cursor);
    dc.DPtoLP(&client);
    // The conversion can turn the rectangle over, and PtInRect needs its edges in order.
    client.NormalizeRect();
    if (!client.PtInRect(cursor)) {
        return 0;
    }
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    // A cleared buffer is also the answer when no well is under the cursor: an empty text shows no
    // tip.
    std::memset(info->szText, 0, sizeof info->szText);
    m_tipWell = HitTest(cursor);
    if (m_tipWell) {
        // The last character of the buffer stays its terminating zero.
        const CString& text = m_tipWell->TipText();
        std::strncpy(info->szText, text, sizeof info->szText - 1);
    }
    if (TooltipUp()) {
        // Raises the tip to the top of the window order without moving, sizing or activating it.
        m_tooltip->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return 1;
}

// ---- Menu and commands

int PlateInteractor::ShowMenu(CPoint& point) {
    MPopupMenu menu;
    if (!menu.LoadMenu(PlateResource::Menu)) {
        return 0;
    }
    CMenu* popup = menu.GetPopup();
    if (!popup) {
        return 0;
    }
    popup->EnableMenuItem(PlateResource::Properties, MF_BYCOMMAND | MF_ENABLED);
    // The host may run the menu itself or answer with a command; only -1 brings up the menu here.
    int command = m_link->ExecutePopupMenu(point, *popup);
    if (command == -1) {
        // TPM_RETURNCMD hands back the chosen command instead of posting it to the window, or 0
        // when the menu is dismissed.
        command = popup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, &m_window);
    }
    menu.DestroyMenu();
    return command;
}

void PlateInteractor::Carry(UINT command) {
    switch (command) {
    case PlateResource::FullView: FullView(); break;
    case PlateResource::UnZoom: UnZoom(); break;
    // Both percentage steps save the view first, so that UnZoom can take them back.
    case PlateResource::ZoomIn: ZoomPct(kZoomInPct, 1); break;
    case PlateResource::ZoomOut: ZoomPct(kZoomOutPct, 1); break;
    case PlateResource::Print: m_drawable.Print("", 0); break;
    case PlateResource::Properties: ShowProperties(); break;
    default: break;
    }
}

int PlateInteractor::ShowProperties() {
    return ViewPropSheet::Show(
        PlateResource::SheetCaption, m_drawable.GetDrawDef(), [this](DrawDef* def) { UpdateProperties(def); },
        &m_window);
}

void PlateInteractor::UpdateProperties(DrawDef* def) {
    auto* plate = dynamic_cast<DefPlate*>(def);
    if (!plate || !m_drawable.GetDrawDef()) {
        return;
    }
    *m_drawable.GetDrawDef() = *plate;
    m_link->PropertiesUpdate();
    OnChangePlateProps(0, 0);
}

LRESULT PlateInteractor::OnChangePlateProps(WPARAM, LPARAM) {
    // Repaints the whole window at once and erases it first, because new properties may uncover
    // background the old plate had filled.
    m_window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

// ---- Zoom

void PlateInteractor::Refresh(UpdateReason reason) {
    CClientDC dc(&m_window);
    Prepare(dc);
    // The fitted view must already be the new one. The bars are set before the host is told, so it
    // finds them up to date.
    CalcHScroll(&dc);
    CalcVScroll(&dc);
    m_link->ViewUpdate(reason);
    InvalidatePlate();
}

void PlateInteractor::InvalidatePlate() {
    CClientDC dc(&m_window);
    Prepare(dc);
    CRect r = m_drawable.GetBoundingRect();
    dc.LPtoDP(&r);
    r.NormalizeRect();
    const DefPlate* def = m_drawable.GetDrawDef();
    // The background is erased only for a transparent plate, where old drawing would show through;
    // otherwise leaving it out spares flicker.
    m_window.InvalidateRect(&r, def && def->m_transparent);
}

int PlateInteractor::Zoom(CRect& rect, int push) {
    // The old view has to be saved before NewView replaces it. If the new one is refused, the
    // saved entry is removed again, but only if this call added it; otherwise an earlier view
    // would be lost.
    const bool pushed = push && m_drawable.PushZoom();
    if (m_drawable.NewView(rect)) {
        Refresh(ZoomIn);
        return 1;
    }
    if (pushed) {
        m_drawable.DeleteLastZoomFromStack();
    }
    return 0;
}

int PlateInteractor::ZoomPct(double pct, int push) {
    const bool pushed = push && m_drawable.PushZoom();
    FRect proposal = m_drawable.PercentCurrView(pct);
    // PercentCurrView answers the zero rectangle for a view it refuses, which is caught here
    // before NewView.
    if (proposal.IsValid() && m_drawable.NewView(proposal)) {
        Refresh(ZoomIn);
        return 1;
    }
    if (pushed) {
        m_drawable.DeleteLastZoomFromStack();
    }
    return 0;
}

int PlateInteractor::UnZoom() {
    if (!m_drawable.PopZoom()) {
        return 0;
    }
    Refresh(ZoomBack);
    return 1;
}

int PlateInteractor::FullView() {
    // The whole plate is the end of the way back, so no earlier view is kept.
    m_drawable.DeleteZoomStack();
    if (!m_drawable.FullView()) {
        return 0;
    }
    Refresh(Full);
    return 1;
}

// ---- Scroll bars

int PlateInteractor::CalcHScroll(CDC*, SCROLLINFO& info) {
    const FRect& F = m_drawable.GetFullView();
    const FRect& V = m_drawable.GetFittedView();
    return FitScroll(info, {F.left, F.right}, {V.left, V.right}, false);
}

int PlateInteractor::CalcVScroll(CDC*, SCROLLINFO& info) {
    const FRect& F = m_drawable.GetFullView();
    const FRect& V = m_drawable.GetFittedView();
    // World y runs upwards but a scroll bar downwards, so the vertical position is counted from
    // the high end.
    return FitScroll(info, {F.bottom, F.top}, {V.bottom, V.top}, true);
}

int PlateInteractor::FitScroll(SCROLLINFO& info, AxisRange full, AxisRange view, bool fromHigh) const {
    info = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    if (m_drawable.GetViewport().IsRectEmpty()) {
        return 0;
    }
    // The fitted view can reach past the plate, so the range covers both. A plate of 0 to 100 with
    // a view of -10 to 50 scrolls from -10 to 100.
    const double low = std::min(full.low, view.low);
    const double high = std::max(full.high, view.high);
    const double page = view.high - view.low;
    // When all of it fits, the info stays zero, which hides the bar and makes VScroll and HScroll
    // return early. For a plate of 0 to 100 and a view of 20 to 60, the range is 0 to 10000, the
    // page 4000, and the position 2000 across or 4000 down.
    if (high - low > page) {
        info.nMin = ScrollValue(low);
        info.nMax = ScrollValue(high);
        info.nPage = static_cast<UINT>(ScrollValue(page));
        info.nPos = fromHigh ? info.nMin + ScrollValue(high - view.high) : ScrollValue(view.low);
    }
    return 1;
}

int PlateInteractor::CalcHScroll(CDC* dc) {
    SCROLLINFO info;
    if (CalcHScroll(dc, info)) {
        m_window.SetScrollInfo(SB_HORZ, &info, TRUE);
    }
    return 0;
}

int PlateInteractor::CalcVScroll(CDC* dc) {
    SCROLLINFO info;
    if (CalcVScroll(dc, info)) {
        m_window.SetScrollInfo(SB_VERT, &info, TRUE);
    }
    return 0;
}

namespace {

// One bar's scroll in world units: the range, the page, a line and where the thumb was dragged.
struct ScrollSpan {
    double min;
    double max;
    double page;
    double line;
};

ScrollSpan SpanOf(const SCROLLINFO& info) {
    const double min = info.nMin / kScrollUnits;
    const double max = info.nMax / kScrollUnits;
    // One line step is a hundredth of the whole range.
    return {min, max, info.nPage / kScrollUnits, (max - min) / 100.0};
}

} // namespace

void PlateInteractor::VScroll(UINT code, UINT, CScrollBar*) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    // A page of 0 is what FitScroll leaves when there is nothing to scroll.
    if (!m_window.GetScrollInfo(SB_VERT, &info) || info.nPage == 0) {
        return;
    }
    const ScrollSpan s = SpanOf(info);
    // Turns the downward thumb position back into the view's top: with a range of 0 to 10000, a
    // thumb at 4000 gives 60. nTrackPos is used because it holds the full 32-bit position, unlike
    // the message's own parameter.
    const double trackTop = s.min + (info.nMax - info.nTrackPos) / kScrollUnits;
    const FRect V = m_drawable.GetFittedView();
    FRect N = V;
    auto up = [&](double step) {
        // One edge is held to the range and the other set a page away, so the view keeps its
        // height at the ends.
        N.top = std::min(V.top + step, s.max);
        N.bottom = N.top - s.page;
    };
    auto down = [&](double step) {
        N.bottom = std::max(V.bottom - step, s.min);
        N.top = N.bottom + s.page;
    };
    // Releasing the thumb has to go through even if the view is unchanged: the last tracking step
    // has already moved it, but the bar's position and the host are still to be updated.
    bool always = false;
    switch (code) {
    case SB_LINEUP: up(s.line); break;
    case SB_LINEDOWN: down(s.line); break;
    case SB_PAGEUP: up(s.page); break;
    case SB_PAGEDOWN: down(s.page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (trackTop >= s.min && trackTop <= s.max) {
            N.top = trackTop;
            N.bottom = N.top - s.page;
        }
        always = code == SB_THUMBPOSITION;
        break;
    case SB_TOP:
        N.top = s.max;
        N.bottom = s.max - s.page;
        break;
    case SB_BOTTOM:
        N.bottom = s.min;
        N.top = s.min + s.page;
        break;
    default: return;
    }
    if (!always && N == V) {
        return;
    }
    m_drawable.SetScrolledView(N);
    // While the thumb is dragged only the plate follows; the bar's position and the host wait for
    // the release.
    if (code != SB_THUMBTRACK) {
        info.fMask = SIF_POS;
        // The reverse of trackTop: a top of 60 in a range up to 100 gives 4000.
        info.nPos = info.nMin + ScrollValue(s.max - N.top);
        m_window.SetScrollInfo(SB_VERT, &info, TRUE);
        m_link->ViewUpdate(VScrolled);
    }
    InvalidatePlate();
}

void PlateInteractor::HScroll(UINT code, UINT, CScrollBar*) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    if (!m_window.GetScrollInfo(SB_HORZ, &info) || info.nPage == 0) {
        return;
    }
    const ScrollSpan s = SpanOf(info);
    // World x and the bar run the same way, so the thumb gives the left edge without turning
    // round.
    const double trackLeft = info.nTrackPos / kScrollUnits;
    const FRect V = m_drawable.GetFittedView();
    FRect N = V;
    auto left = [&](double step) {
        // As in VScroll, the edge moved is limited and the other follows a page away, so the width
        // is kept.
        N.left = std::max(V.left - step, s.min);
        N.right = N.left + s.page;
    };
    auto right = [&](double step) {
        N.right = std::min(V.right + step, s.max);
        N.left = N.right - s.page;
    };
    bool always = false;
    switch (code) {
    case SB_LINELEFT: left(s.line); break;
    case SB_LINERIGHT: right(s.line); break;
    case SB_PAGELEFT: left(s.page); break;
    case SB_PAGERIGHT: right(s.page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (trackLeft >= s.min && trackLeft <= s.max) {
            N.left = trackLeft;
            N.right = N.left + s.page;
        }
        always = code == SB_THUMBPOSITION;
        break;
    case SB_LEFT:
        N.left = s.min;
        N.right = s.min + s.page;
        break;
    case SB_RIGHT:
        N.right = s.max;
        N.left = s.max - s.page;
        break;
    default: return;
    }
    // A step at the end of the range changes nothing and stops here, except for the thumb's
    // release, which must still set the bar and tell the host.
    if (!always && N == V) {
        return;
    }
    m_drawable.SetScrolledView(N);
    if (code != SB_THUMBTRACK) {
        info.fMask = SIF_POS;
        info.nPos = ScrollValue(N.left);
        m_window.SetScrollInfo(SB_HORZ, &info, TRUE);
        m_link->ViewUpdate(HScrolled);
    }
    InvalidatePlate();
}
