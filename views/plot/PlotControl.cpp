/*
 * Puts a plot drawable and its interactor inside a child window, so that a dialog can show a plot
 * by class name or by taking over an existing window. Both routes end in MakePlot, which sets up
 * the drawable, the interactor and its bars; after that, size, paint, mouse and scroll messages go
 * straight to the interactor. The forwarding handlers do nothing while there is no interactor.
 */
#include "views/plot/PlotControl.h"

#include "foundation/ControlClass.h"
#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "views/plot/PlotInteractor2D.h"

BOOL PlotControl::_registered = FALSE;

BEGIN_MESSAGE_MAP(PlotControl, CWnd)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_CREATE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_NCDESTROY()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

PlotControl::PlotControl(DrawDef2D*) {}

PlotControl::~PlotControl() {
    // The interactor goes first, since it was built on the drawable and works on it.
    delete m_interactor;
    delete m_drawable;
}

BOOL PlotControl::Register() {
    return RegisterControlClass(ClassName, &PlotControl::ClassProcedure);
}

// A window made by class name gets its object on its first message; the window owns it from then on.
LRESULT PlotControl::ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return AttachControlObject(hwnd, message, wParam, lParam, []() -> CWnd* {
        auto* control = new PlotControl;
        control->m_autoDelete = 1;
        return control;
    });
}

void PlotControl::MakePlot() {
    // The drawable survives a second call, so what it shows is kept; the interactor and its bars
    // are replaced.
    if (!m_drawable)
        m_drawable = new PlotDrawable2D(nullptr);
    delete m_interactor;
    m_interactor = new PlotInteractor2D(*m_drawable, *this);
    m_interactor->CreateScrollbars();
}

int PlotControl::OnCreate(LPCREATESTRUCT) {
    // The window's default handling comes first; a -1 from it refuses the creation, and then no
    // plot is made.
    if (Default() == -1)
        return -1;
    MakePlot();
    return 0;
}

int PlotControl::ReclassPlot(CWnd* wnd) {
    if (!wnd)
        return 0;
    // A window handle can belong to one CWnd at a time, so the old object must let go before this
    // one attaches.
    const HWND hwnd = wnd->UnsubclassWindow();
    if (!hwnd || !SubclassWindow(hwnd))
        return 0;
    // A reclassed window never sees WM_CREATE or its first WM_SIZE: the plot is made and laid out here.
    MakePlot();
    CClientDC dc(this);
    m_interactor->FitToClient(dc);
    Invalidate(TRUE);
    return 1;
}

void PlotControl::OnSize(UINT, int, int) {
    if (m_interactor) {
        CClientDC dc(this);
        m_interactor->FitToClient(dc);
    }
}

void PlotControl::OnPaint() {
    // Made even without an interactor: the paint DC marks the area as painted, or Windows would
    // keep sending WM_PAINT.
    CPaintDC dc(this);
    DoPaint(dc);
}

void PlotControl::DoPaint(CDC& dc) {
    if (m_interactor)
        m_interactor->Paint(&dc, 1);
}

BOOL PlotControl::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    return TRUE;
}

void PlotControl::OnNcDestroy() {
    // The base class still needs the object, so deletion comes last and no member may be touched
    // after it.
    CWnd::OnNcDestroy();
    if (m_autoDelete)
        delete this;
}

void PlotControl::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_interactor)
        m_interactor->MouseMove(nFlags, point);
}

void PlotControl::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_interactor)
        m_interactor->LButtonDown(nFlags, point);
}

void PlotControl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_interactor)
        m_interactor->LButtonDblClk(nFlags, point);
}

void PlotControl::OnRButtonDown(UINT nFlags, CPoint point) {
    if (m_interactor)
        m_interactor->RButtonDown(nFlags, point);
}

void PlotControl::OnRButtonUp(UINT nFlags, CPoint point) {
    if (m_interactor)
        m_interactor->RButtonUp(nFlags, point);
}

void PlotControl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (m_interactor)
        m_interactor->HScroll(nSBCode, nPos, pScrollBar);
}

void PlotControl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (m_interactor)
        m_interactor->VScroll(nSBCode, nPos, pScrollBar);
}
