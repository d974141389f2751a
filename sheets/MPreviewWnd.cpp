#include "sheets/MPreviewWnd.h"

#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "sheets/MPreviewSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

namespace {

// The smallest share of its printed size at which a drawing still reads on the screen; a preview too small
// to show the whole drawing so large shows it laid out for a page of its own size at that scale instead,
// as a print preview shows a page.
constexpr double kReadableScale = 0.75;
constexpr double kScreenPerLogical = 96.0 / 1000.0; // pixels of the screen per thousandth of an inch

// The drawing's rectangle `window` shown in the device rectangle `viewport`, each with its signed extents.
void DrawMapped(CDC& dc, MDrawable& drawable, DrawDef* def, const CRect& window, const CRect& viewport) {
    const int oldMode = dc.SetMapMode(MM_ANISOTROPIC);
    const int oldBk = dc.SetBkMode(TRANSPARENT);
    dc.SetWindowExt(window.Size());
    dc.SetWindowOrg(window.TopLeft());
    dc.SetViewportExt(viewport.Size());
    dc.SetViewportOrg(viewport.TopLeft());
    drawable.Draw(&dc, def);
    dc.SetBkMode(oldBk);
    dc.SetMapMode(oldMode);
}

} // namespace

void MPreviewWnd::OnPaint() {
    CPaintDC dc(this);
    auto* sheet = DYNAMIC_DOWNCAST(MPreviewSheet, GetParent());
    MDrawable* drawable = sheet ? sheet->GetDrawable() : nullptr;
    if (!drawable)
        return;
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    CRgn clip;
    clip.CreateRectRgnIndirect(&area);
    dc.SelectClipRgn(&clip);
    const CRect drawn(kInset, kInset, kInset + area.Width() - kTrim, kInset + area.Height() - kTrim);
    DrawScaled(dc, *drawable, sheet->GetDef(), drawn);
    dc.SelectClipRgn(nullptr);
}

// A drawing without extent, or an area too small to hold one, leaves the ground alone: there is no scale
// then. A rectangle upside down keeps its signed extents.
void MPreviewWnd::DrawScaled(CDC& dc, MDrawable& drawable, DrawDef* def, const CRect& area) {
    const CRect bounds = drawable.GetBoundingRect();
    const CSize own = bounds.Size();
    if (own.cx == 0 || own.cy == 0 || area.Width() <= 0 || area.Height() <= 0)
        return;
    const double fit = std::min(area.Width() / (std::abs(own.cx) * kScreenPerLogical),
                                area.Height() / (std::abs(own.cy) * kScreenPerLogical));
    auto pixels = [](double v) { return static_cast<int>(std::lround(v)); };
    CSize page = own;
    if (fit < kReadableScale) {
        const double logical = 1.0 / (kScreenPerLogical * kReadableScale);
        page = CSize(pixels(area.Width() * logical) * (own.cx < 0 ? -1 : 1),
                     pixels(area.Height() * logical) * (own.cy < 0 ? -1 : 1));
        drawable.SetBoundingRect(CRect(bounds.TopLeft(), page), &dc);
        // A drawing that cannot be laid out anew keeps its size, and is shown whole, scaled down.
        page = drawable.GetBoundingRect().Size();
    }
    const double scale = page == own ? fit : kReadableScale;
    const CSize shown(pixels(std::abs(page.cx) * kScreenPerLogical * scale),
                      pixels(std::abs(page.cy) * kScreenPerLogical * scale));
    if (shown.cx > 0 && shown.cy > 0)
        DrawMapped(dc, drawable, def, CRect(bounds.TopLeft(), page), CRect(area.TopLeft(), shown));
    drawable.SetBoundingRect(bounds, &dc);
}
