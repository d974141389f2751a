/*
 * Hosts a 2-D plot in a CView. Window creation supplies the drawable first and then the interactor
 * that refers to it; mouse, scroll and paint messages go on to the interactor, whose handlers here
 * test for null first. Printing goes straight to the drawable, and the screen layout is rebuilt
 * when it ends. Two further handlers write the plot's ranges into a definition whose address
 * arrives in a message parameter.
 */
#include "views/plot/PlotView2D.h"

#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CPaintDC.h"

IMPLEMENT_DYNCREATE(PlotView2D, CView)

BEGIN_MESSAGE_MAP(PlotView2D, CView)
ON_MESSAGE(WM_USER + 3, OnChangeScalingMessage)
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_CREATE()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

PlotView2D::~PlotView2D() {
    // The interactor holds a reference to the drawable, so it is deleted first.
    delete m_interactor;
    delete m_drawable;
}

int PlotView2D::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // An object already in place is kept, and the destructor deletes it like one made here.
    if (!m_drawable)
        m_drawable = new PlotDrawable2D(m_def);
    if (!m_interactor)
        m_interactor = new PlotInteractor2D(*m_drawable, *this);
    m_interactor->CreateScrollbars();
    return 0;
}

void PlotView2D::OnPrepareDC(CDC* pDC, CPrintInfo*) {
    MDrawable::OnPrepareDC(pDC);
}

// The empty body keeps CView's version, which calls OnUpdate, from running.
void PlotView2D::OnInitialUpdate() {}

void PlotView2D::OnDraw(CDC* pDC) {
    if (m_interactor)
        m_interactor->Paint(pDC, 0);
}

// The interactor's call must come first: it sets the bounding rectangle and leaves the device
// context prepared in logical units for the scale drawing below. Both pointers must be set.
void PlotView2D::FitToClient() {
    CClientDC dc(this);
    m_interactor->FitToClient(dc);
    m_drawable->CalculateScales();
    m_drawable->DrawHorizontalScales(&dc);
    m_drawable->DrawVerticalScales(&dc);
}

void PlotView2D::OnSize(UINT, int, int) {
    if (m_drawable && m_interactor)
        FitToClient();
}

void PlotView2D::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    m_drawable->OnBeginPrinting(pDC, pInfo);
    CView::OnBeginPrinting(pDC, pInfo);
}

// CView's version would call OnDraw, and with it the interactor's screen painting, so it is not
// called.
void PlotView2D::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    m_drawable->OnPrint(pDC, pInfo);
}

// The screen layout needs a live window for its client device context; without one it is skipped.
void PlotView2D::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    m_drawable->OnEndPrinting(pDC, pInfo);
    CView::OnEndPrinting(pDC, pInfo);
    // The page layout goes: the screen gets its own again.
    if (GetSafeHwnd())
        FitToClient();
}

void PlotView2D::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_interactor)
        m_interactor->MouseMove(nFlags, point);
}

void PlotView2D::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_interactor)
        m_interactor->LButtonDown(nFlags, point);
}

void PlotView2D::OnRButtonDown(UINT nFlags, CPoint point) {
    if (m_interactor)
        m_interactor->RButtonDown(nFlags, point);
}

void PlotView2D::OnRButtonUp(UINT nFlags, CPoint point) {
    if (m_interactor)
        m_interactor->RButtonUp(nFlags, point);
}

void PlotView2D::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (m_interactor)
        m_interactor->HScroll(nSBCode, nPos, pScrollBar);
}

void PlotView2D::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (m_interactor)
        m_interactor->VScroll(nSBCode, nPos, pScrollBar);
}

BOOL PlotView2D::OnMouseWheel(UINT, short zDelta, CPoint) {
    if (!m_interactor)
        return FALSE;
    // The left bar is preferred and the right one is the fallback; with neither, the message is
    // reported as not handled.
    CScrollBar* bar = static_cast<CScrollBar*>(GetDlgItem(PlotInteractor2D::LeftBarId));
    if (!bar)
        bar = static_cast<CScrollBar*>(GetDlgItem(PlotInteractor2D::RightBarId));
    if (!bar)
        return FALSE;
    // One notch, one line.
    m_interactor->VScroll(zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0, bar);
    return TRUE;
}

// The runtime class check guards the cast. The definition receives the current view, zoomed or
// not, as its limits.
LRESULT PlotView2D::OnChangeScaling(WPARAM, LPARAM lParam) {
    auto* object = reinterpret_cast<CObject*>(lParam);
    if (m_drawable && object && object->IsKindOf(RUNTIME_CLASS(DrawDef2D)))
        static_cast<DrawDef2D*>(object)->m_limits = m_drawable->m_view;
    return 0;
}

LRESULT PlotView2D::OnChangeNormalization(WPARAM, LPARAM lParam) {
    auto* object = reinterpret_cast<CObject*>(lParam);
    if (!m_drawable || !object || !object->IsKindOf(RUNTIME_CLASS(DrawDef2D)))
        return 0;
    auto* def = static_cast<DrawDef2D*>(object);
    using S = PlotDrawable2D;
    // Each axis is chosen separately: x flag 1 and y flag 0 give individual scaling in x and
    // common scaling in y.
    m_drawable->SetScaling(def->m_xIndividual ? S::ScaleIndividual : S::ScaleCommon,
                           def->m_yIndividual ? S::ScaleIndividual : S::ScaleCommon, 1.0);
    m_drawable->SetGrobView();
    // Read last, so the limits reflect the scaling just set; unlike OnChangeScaling, this takes
    // the full view.
    def->m_limits = m_drawable->m_fullView;
    return 0;
}

void PlotView2D::ViewUpdate(PlotInteractor2D::UpdateReason) {}

void PlotView2D::PropertiesUpdate() {}

void PlotView2D::GrobPicked(Grob*) {}

void PlotView2D::ZoomOut() {
    if (m_interactor)
        m_interactor->ZoomOut();
}

void PlotView2D::FullView() {
    if (m_interactor)
        m_interactor->FullView();
}

int PlotView2D::RButtonNotify(CPoint) {
    return 0;
}

int PlotView2D::ExecutePopupMenu(CPoint, CMenu&) {
    return -1;
}
