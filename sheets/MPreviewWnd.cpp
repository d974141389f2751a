#include "sheets/MPreviewWnd.h"

#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "sheets/MPreviewSheet.h"

IMPLEMENT_DYNCREATE(MPreviewWnd, CWnd)

BEGIN_MESSAGE_MAP(MPreviewWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

MPreviewWnd::MPreviewWnd() = default;
MPreviewWnd::~MPreviewWnd() = default;

BOOL MPreviewWnd::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc->m_hDC, &client, ::GetSysColorBrush(COLOR_WINDOW));
    dc->DrawEdge(&client, EDGE_SUNKEN, BF_RECT);
    return TRUE;
}

// The drawing is stretched in x and y independently to fill the area inside the edge. A drawable without
// extent, or an area too small to hold a drawing, leaves the framed ground alone: there is no scale then.
void MPreviewWnd::OnPaint() {
    CPaintDC dc(this);
    auto* sheet = DYNAMIC_DOWNCAST(MPreviewSheet, GetParent());
    MDrawable* drawable = sheet ? sheet->GetDrawable() : nullptr;
    if (!drawable)
        return;
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    const CRect bounds = drawable->GetBoundingRect();
    const CSize window(bounds.right - bounds.left, bounds.bottom - bounds.top);
    const CSize viewport(area.Width() - kTrim, area.Height() - kTrim);
    if (window.cx == 0 || window.cy == 0 || viewport.cx <= 0 || viewport.cy <= 0)
        return;
    CRgn clip;
    clip.CreateRectRgnIndirect(&area);
    dc.SelectClipRgn(&clip);
    const int oldMode = dc.SetMapMode(MM_ANISOTROPIC);
    const int oldBk = dc.SetBkMode(TRANSPARENT);
    dc.SetWindowExt(window);
    dc.SetWindowOrg(bounds.left, bounds.top);
    dc.SetViewportExt(viewport);
    dc.SetViewportOrg(kInset, kInset);
    drawable->Draw(&dc, sheet->GetDef());
    dc.SelectClipRgn(nullptr);
    dc.SetBkMode(oldBk);
    dc.SetMapMode(oldMode);
}
