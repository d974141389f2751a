/*
 * Shows a 3-D plot through a drawable and lets the mouse turn it. A press near the hot spot starts
 * a drag, during which the drawable holds the trial angle and only an outline is shown. Releasing
 * the button writes the angle into the definition, while losing the capture discards it, and both
 * repaint the whole plot. Property edits are made on a copy of the definition and reach the plot
 * through UpdateProperties.
 */
#include "views/plot/PlotView3D.h"

#include "graphics/drawing/PlotDrawable3D.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/framework/ui/MPopupMenu.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/CPrintJob.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "sheets/MPreviewSheet.h"
#include "views/plot/PlotDataSource.h"
#include "views/plot/PlotDefCopy.h"
#include "views/plot/PlotInteractor2D.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

IMPLEMENT_DYNCREATE(PlotView3D, CView)

BEGIN_MESSAGE_MAP(PlotView3D, CView)
ON_MESSAGE(WM_USER + 4, OnChangeScaling)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_WM_CREATE()
ON_MESSAGE(WM_USER + 1, OnChangeProperties)
ON_WM_MOUSEWHEEL()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {

// Room around the axis box that the drag repaints.
constexpr int BoxMargin = 50;

} // namespace

PlotView3D::~PlotView3D() {
    delete m_drawable;
}

int PlotView3D::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A drawable that a derived view set earlier is kept; replacing it would leak it.
    if (!m_drawable)
        m_drawable = new PlotDrawable3D;
    return 0;
}

void PlotView3D::OnPrepareDC(CDC* pDC, CPrintInfo*) {
    MDrawable::OnPrepareDC(pDC);
}

void PlotView3D::OnDraw(CDC* pDC) {
    if (m_drawable)
        m_drawable->Draw(pDC);
}

void PlotView3D::FitToClient() {
    CClientDC dc(this);
    m_drawable->SetBoundingRect(PlotInteractor2D::ClientRect(*this, dc), &dc);
}

void PlotView3D::OnSize(UINT, int, int) {
    if (m_drawable)
        FitToClient();
}

void PlotView3D::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    m_drawable->OnBeginPrinting(pDC, pInfo);
    CView::OnBeginPrinting(pDC, pInfo);
}

// The drawable paints the page itself, so OnDraw is not called from here.
void PlotView3D::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    m_drawable->OnPrint(pDC, pInfo);
}

void PlotView3D::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    m_drawable->OnEndPrinting(pDC, pInfo);
    CView::OnEndPrinting(pDC, pInfo);
    // Fits the plot to the client area again after the print; the client DC needs a window, so
    // this is skipped without one.
    if (GetSafeHwnd())
        FitToClient();
}

void PlotView3D::PropertiesUpdate() {}

void PlotView3D::FullView() {}

int PlotView3D::ExecutePopupMenu(CPoint, CMenu&) {
    return -1;
}

// The reach is a square with its edge included: with d = 40 an offset of (40, 40) is accepted and
// (41, 0) is refused.
BOOL PlotView3D::Proximate(CPoint a, CPoint b, int d) {
    return std::abs(a.x - b.x) <= d && std::abs(a.y - b.y) <= d;
}

// Each axis is clamped on its own, so (130, -5) in a rectangle from (0, 0) to (100, 80) becomes
// (100, 0). The rectangle must have left <= right and top <= bottom, because std::clamp is
// undefined otherwise.
CPoint PlotView3D::ForcePointInRect(CPoint point, CRect rect) {
    return CPoint(std::clamp(point.x, rect.left, rect.right), std::clamp(point.y, rect.top, rect.bottom));
}

// ---- Turning the plot

void PlotView3D::MoveHotSpot(CDC& dc, CPoint point) {
    // The hot spot has to be set before ComputeAngle, and both before the outline is drawn, so
    // that the outline shows the new position.
    m_drawable->hotSpot = ForcePointInRect(point, m_drawable->deviceRect);
    m_drawable->ComputeAngle();
    m_drawable->DrawBack(&dc, PlotDrawable3D::Outline);
    m_drawable->DrawFront(&dc, PlotDrawable3D::Outline);
}

void PlotView3D::OnLButtonDown(UINT, CPoint point) {
    if (!m_drawable)
        return;
    CClientDC dc(this);
    // Sets up the same mapping as painting does, so the converted point can be compared with the
    // hot spot in logical units.
    MDrawable::OnPrepareDC(&dc);
    dc.DPtoLP(&point);
    if (!Proximate(point, m_drawable->hotSpot, HotSpotReach))
        return;
    m_drawable->DrawBack(&dc, PlotDrawable3D::Erase);
    m_drawable->DrawFront(&dc, PlotDrawable3D::Erase);
    m_dragging = TRUE;
    // With the capture held, moves and the release still arrive when the cursor leaves the window.
    SetCapture();
    const DrawDef2D* def = m_drawable->GetDrawDef();
    CRect client;
    GetClientRect(&client);
    dc.DPtoLP(&client);
    // Covers the finished plot, leaving just the outline visible until the drag ends and the view
    // is invalidated.
    dc.FillSolidRect(&client, !def || def->m_noBackFill ? ::GetSysColor(COLOR_WINDOW) : def->m_backColor);
    if (def && !def->m_noAreaFill) {
        CRect box = m_drawable->deviceRect;
        box.InflateRect(BoxMargin, BoxMargin);
        dc.FillSolidRect(&box, def->m_areaColor);
    }
    MoveHotSpot(dc, point);
}

void PlotView3D::OnMouseMove(UINT, CPoint point) {
    if (!m_dragging)
        return;
    CClientDC dc(this);
    MDrawable::OnPrepareDC(&dc);
    dc.DPtoLP(&point);
    // The old outline must be erased while the hot spot still has its previous value; MoveHotSpot
    // then changes it.
    m_drawable->DrawBack(&dc, PlotDrawable3D::Erase);
    m_drawable->DrawFront(&dc, PlotDrawable3D::Erase);
    MoveHotSpot(dc, point);
}

void PlotView3D::OnLButtonUp(UINT, CPoint) {
    if (!m_dragging)
        return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once and OnCaptureChanged would otherwise take this for a lost drag and restore the old
    // angle.
    m_dragging = FALSE;
    ::ReleaseCapture();
    if (auto* def = dynamic_cast<Def3D*>(m_drawable->GetDrawDef())) {
        // A frontFx of 0.25 gives 90 - 22.5 = 67.5 degrees, stored as -67.5 when depthLeft is 1. A
        // frontFy of 0.25 gives a depth of 75 percent.
        const double angle = 90.0 - 90.0 * m_drawable->frontFx;
        def->m_viewAngle = m_drawable->depthLeft == 1 ? -angle : angle;
        def->m_depthPct = 100.0 - 100.0 * m_drawable->frontFy;
    }
    Invalidate(TRUE);
}

void PlotView3D::OnCaptureChanged(CWnd*) {
    if (!m_dragging)
        return;
    // Someone else took the mouse: the drag ends where it began, the definition untouched.
    m_dragging = FALSE;
    // Only the button release writes the angle, so the definition still has the one from before
    // the press, and setting it again drops the dragged position.
    m_drawable->SetDrawDef(m_drawable->GetDrawDef(), 0);
    Invalidate(TRUE);
}

// ---- Menu and properties

void PlotView3D::OnRButtonUp(UINT, CPoint point) {
    MPopupMenu menu;
    CMenu* popup = menu.LoadMenu(PlotInteractor2D::MenuId) ? menu.GetPopup() : nullptr;
    if (!popup || !m_drawable)
        return;
    popup->DeleteMenu(PlotInteractor2D::IdScrollBars, MF_BYCOMMAND);
    popup->DeleteMenu(PlotInteractor2D::IdZoomOut, MF_BYCOMMAND);
    ClientToScreen(&point);
    int command = ExecutePopupMenu(point, *popup);
    if (command == -1)
        command = popup->TrackPopupMenu(PlotInteractor2D::PlotMenuFlags, point.x, point.y, this);
    // A command without a case here, such as 0 from a dismissed menu, does nothing.
    switch (command) {
    case PlotInteractor2D::IdProperties: ShowProperties(); break;
    case PlotInteractor2D::IdCopy: PlotDataSource::CopyToClipboard(m_drawable); break;
    case PlotInteractor2D::IdFullView: FullView(); break;
    case PlotInteractor2D::IdPrint:
        PrintToFile(CPrintJob::GetPrintFile());
        m_drawable->m_redraw = 1;
        Invalidate(TRUE);
        break;
    }
}

int PlotView3D::ShowProperties() {
    const DrawDef2D* own = m_drawable ? m_drawable->GetDrawDef() : nullptr;
    // The sheet edits this copy, so cancelling leaves the plot's definition as it was, apart from
    // changes already applied. The copy is declared before the sheet and therefore outlives it.
    std::unique_ptr<DrawDef> copy = own ? CopyDrawDef(*own) : nullptr;
    if (!copy)
        return IDCANCEL;
    // Apply comes back as WM_USER+1 with the copy.
    MPreviewSheet sheet(PlotInteractor2D::CaptionId, this, copy.get(), 1, nullptr);
    const int result = static_cast<int>(sheet.DoModal());
    if (result == IDOK)
        UpdateProperties(copy.get());
    return result;
}

void PlotView3D::UpdateProperties(DrawDef* def) {
    DrawDef2D* own = m_drawable ? m_drawable->GetDrawDef() : nullptr;
    if (!def || !own || !AssignDrawDef(*own, *def))
        return;
    // The values were assigned into the definition the drawable already has, so it is set again to
    // take them up. The hook runs before the repaint, which is carried out before this call
    // returns.
    m_drawable->SetDrawDef(own, 0);
    PropertiesUpdate();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// lParam must be null or point to a live CObject; an object that is not a DrawDef is ignored.
LRESULT PlotView3D::OnChangeProperties(WPARAM, LPARAM lParam) {
    auto* object = reinterpret_cast<CObject*>(lParam);
    if (object && object->IsKindOf(RUNTIME_CLASS(DrawDef)))
        UpdateProperties(static_cast<DrawDef*>(object));
    return 0;
}

// The limits go into the sender's object, not into the plot's own definition.
LRESULT PlotView3D::OnChangeScaling(WPARAM, LPARAM lParam) {
    auto* object = reinterpret_cast<CObject*>(lParam);
    if (m_drawable && object && object->IsKindOf(RUNTIME_CLASS(Def3D)))
        static_cast<Def3D*>(object)->m_limits3D = m_drawable->box;
    return 0;
}

// Each wheel message becomes one line of vertical scrolling whatever its size: 120 and 240 both
// send one SB_LINEUP.
BOOL PlotView3D::OnMouseWheel(UINT, short zDelta, CPoint) {
    SendMessage(WM_VSCROLL, zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    return TRUE;
}
