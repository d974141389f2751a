#include "sheets/MPreviewWnd.h"

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/CPrintJob.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "sheets/MPreviewSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNCREATE(MPreviewWnd, CWnd)

BEGIN_MESSAGE_MAP(MPreviewWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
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

// The smallest share of its printed size at which a drawing still reads on the screen. A preview too small
// to show the whole drawing so large shows it as a print preview shows a page: a plot laid out for a page of
// the preview's size at that scale, any other drawing as its printed page at 100 %, scrolled.
constexpr double kReadableScale = 0.75;
constexpr double kPageScale = 1.0;
constexpr double kScreenPerLogical = 96.0 / 1000.0; // pixels of the screen per thousandth of an inch
constexpr int kScrollLine = 16;                     // pixels a step of the scroll bars moves the page
constexpr int kWheelLines = 3;                      // steps a notch of the wheel moves it

int PreviewPixels(double v) {
    return static_cast<int>(std::lround(v));
}

// The pixels of the screen that a logical size takes at `scale` of its printed size.
CSize ScreenSize(const CSize& logical, double scale = 1.0) {
    return CSize(PreviewPixels(std::abs(logical.cx) * kScreenPerLogical * scale),
                 PreviewPixels(std::abs(logical.cy) * kScreenPerLogical * scale));
}

// The scale at which the drawing's own size fits the area whole.
double FitScale(const CSize& own, const CRect& area) {
    return std::min(area.Width() / (std::abs(own.cx) * kScreenPerLogical),
                    area.Height() / (std::abs(own.cy) * kScreenPerLogical));
}

// A drawing without extent, or an area too small to hold one, has no scale: nothing is drawn.
bool HasScale(const CSize& own, const CRect& area) {
    return own.cx != 0 && own.cy != 0 && area.Width() > 0 && area.Height() > 0;
}

// A plot arranges its scales and labels for any size it is given; any other drawing keeps its own.
bool LaysOutAnew(const DrawDef* def) {
    return dynamic_cast<const DrawDef2D*>(def) != nullptr;
}

// The size a drawing is laid out for as a page: its own, but a table at least as tall as a printed page's
// body, its rows running on down the page as they do on paper.
CSize PageLayout(const CSize& own, const DrawDef* def) {
    constexpr int kPrintedHeight = CPrintJob::PageHeight - 2 * CPrintJob::PageMargin;
    if (!dynamic_cast<const DefTable*>(def) || std::abs(own.cy) >= kPrintedHeight)
        return own;
    return CSize(own.cx, own.cy < 0 ? -kPrintedHeight : kPrintedHeight);
}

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

// A table drawn on the screen keeps its letters at their size on the screen whatever the scale, and lays
// its columns out for them: drawn at its printed size into a picture that is shown scaled, it keeps the
// columns of its printed page, as a print preview shows it.
void DrawAsPrinted(CDC& dc, MDrawable& drawable, DrawDef* def, const CRect& window, const CRect& viewport) {
    constexpr double kFramePerPixel = 2540.0 / 96.0; // hundredths of a millimetre a pixel of the screen
    const CSize printed = ScreenSize(window.Size());
    const CRect frame(0, 0, PreviewPixels(printed.cx * kFramePerPixel),
                      PreviewPixels(printed.cy * kFramePerPixel));
    CMetaFileDC picture;
    if (!picture.CreateEnhanced(nullptr, nullptr, &frame, nullptr))
        return;
    DrawMapped(picture, drawable, def, window, CRect(CPoint(0, 0), printed));
    HENHMETAFILE emf = picture.CloseEnhanced();
    ::PlayEnhMetaFile(dc.m_hDC, emf, &viewport);
    ::DeleteEnhMetaFile(emf);
}

void DrawShown(CDC& dc, MDrawable& drawable, DrawDef* def, const CRect& window, const CRect& viewport) {
    if (viewport.Width() > 0 && viewport.Height() > 0)
        (dynamic_cast<DefTable*>(def) ? DrawAsPrinted : DrawMapped)(dc, drawable, def, window, viewport);
}

// The client area inside the edge, and the area the drawing gets in it, within the margins.
CRect WithinEdge(const CRect& client) {
    CRect inside = client;
    inside.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    return inside;
}
CRect DrawnArea(const CRect& inside) {
    return CRect(MPreviewWnd::kInset, MPreviewWnd::kInset,
                 MPreviewWnd::kInset + inside.Width() - MPreviewWnd::kTrim,
                 MPreviewWnd::kInset + inside.Height() - MPreviewWnd::kTrim);
}

} // namespace

void MPreviewWnd::OnPaint() {
    auto* sheet = DYNAMIC_DOWNCAST(MPreviewSheet, GetParent());
    MDrawable* drawable = sheet ? sheet->GetDrawable() : nullptr;
    // Before the paint begins: a bar that comes or goes changes the client area.
    if (drawable)
        UpdateBars(*drawable, sheet->GetDef());
    CPaintDC dc(this);
    if (!drawable)
        return;
    CRect client;
    GetClientRect(&client);
    const CRect inside = WithinEdge(client);
    CRgn clip;
    clip.CreateRectRgnIndirect(&inside);
    dc.SelectClipRgn(&clip);
    DrawScaled(dc, *drawable, sheet->GetDef(), DrawnArea(inside), m_scrolled);
    dc.SelectClipRgn(nullptr);
}

CSize MPreviewWnd::PageSize(MDrawable& drawable, DrawDef* def, const CRect& area) {
    const CSize own = drawable.GetBoundingRect().Size();
    if (!HasScale(own, area) || FitScale(own, area) >= kReadableScale || LaysOutAnew(def))
        return CSize(0, 0);
    return ScreenSize(PageLayout(own, def), kPageScale);
}

void MPreviewWnd::DrawScaled(CDC& dc, MDrawable& drawable, DrawDef* def, const CRect& area, CPoint scrolled) {
    const CRect bounds = drawable.GetBoundingRect();
    const CSize own = bounds.Size();
    if (!HasScale(own, area))
        return;
    if (PageSize(drawable, def, area).cx > 0) {
        const CSize layout = PageLayout(own, def);
        if (layout != own)
            drawable.SetBoundingRect(CRect(bounds.TopLeft(), layout), &dc);
        const CRect page = drawable.GetBoundingRect();
        const CSize shown = ScreenSize(page.Size(), kPageScale);
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(&area);
        DrawShown(dc, drawable, def, page,
                  CRect(CPoint(area.left - scrolled.x, area.top - scrolled.y), shown));
        dc.RestoreDC(saved);
        if (layout != own)
            drawable.SetBoundingRect(bounds, &dc);
        return;
    }
    const double fit = FitScale(own, area);
    CSize laidOut = own;
    double scale = fit;
    if (fit < kReadableScale) {
        const double logical = 1.0 / (kScreenPerLogical * kReadableScale);
        drawable.SetBoundingRect(
            CRect(bounds.TopLeft(), CSize(PreviewPixels(area.Width() * logical) * (own.cx < 0 ? -1 : 1),
                                          PreviewPixels(area.Height() * logical) * (own.cy < 0 ? -1 : 1))),
            &dc);
        // A drawing that cannot be laid out anew keeps its size, and is shown whole, scaled down.
        laidOut = drawable.GetBoundingRect().Size();
        if (laidOut != own)
            scale = kReadableScale;
    }
    const CSize shown = ScreenSize(laidOut, scale);
    DrawShown(dc, drawable, def, CRect(bounds.TopLeft(), laidOut), CRect(area.TopLeft(), shown));
    drawable.SetBoundingRect(bounds, &dc);
}

void MPreviewWnd::UpdateBars(MDrawable& drawable, DrawDef* def) {
    // The page is measured against the client area as it is without bars.
    CRect client;
    GetClientRect(&client);
    const int barX = ::GetSystemMetrics(SM_CXVSCROLL), barY = ::GetSystemMetrics(SM_CYHSCROLL);
    if (GetStyle() & WS_VSCROLL)
        client.right += barX;
    if (GetStyle() & WS_HSCROLL)
        client.bottom += barY;
    const CRect area = DrawnArea(WithinEdge(client));
    const CSize page = PageSize(drawable, def, area);
    // A bar takes room from the other direction, which may then need its bar too.
    bool across = page.cx > area.Width(), down = page.cy > area.Height();
    down = down || (across && page.cy > area.Height() - barY);
    across = across || (down && page.cx > area.Width() - barX);
    const CSize shown(area.Width() - (down ? barX : 0), area.Height() - (across ? barY : 0));
    m_scrolled.x = across ? std::clamp<LONG>(m_scrolled.x, 0, page.cx - shown.cx) : 0;
    m_scrolled.y = down ? std::clamp<LONG>(m_scrolled.y, 0, page.cy - shown.cy) : 0;
    TellBar(SB_HORZ, across ? page.cx : 0, shown.cx);
    TellBar(SB_VERT, down ? page.cy : 0, shown.cy);
}

void MPreviewWnd::TellBar(int bar, LONG extent, LONG shown) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = extent > 0 ? static_cast<int>(extent - 1) : 0;
    info.nPage = extent > 0 ? static_cast<UINT>(shown) : 0;
    info.nPos = static_cast<int>(bar == SB_HORZ ? m_scrolled.x : m_scrolled.y);
    SCROLLINFO& told = m_told[bar];
    if (told.cbSize && told.nMax == info.nMax && told.nPage == info.nPage && told.nPos == info.nPos)
        return;
    told = info;
    SetScrollInfo(bar, &info, TRUE);
}

void MPreviewWnd::ScrollTo(int bar, int to) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollInfo(bar, &info, SIF_ALL) || info.nPage == 0)
        return;
    to = std::clamp(to, 0, std::max(0, info.nMax - static_cast<int>(info.nPage) + 1));
    LONG& at = bar == SB_HORZ ? m_scrolled.x : m_scrolled.y;
    if (to == at)
        return;
    at = to;
    m_told[bar].nPos = to;
    SetScrollPos(bar, to, TRUE);
    Invalidate(TRUE);
}

void MPreviewWnd::Scroll(int bar, UINT code, UINT thumb) {
    const int at = static_cast<int>(bar == SB_HORZ ? m_scrolled.x : m_scrolled.y);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    GetScrollInfo(bar, &info, SIF_ALL);
    const int page = static_cast<int>(info.nPage);
    switch (code) {
    case SB_LINEUP: ScrollTo(bar, at - kScrollLine); break;
    case SB_LINEDOWN: ScrollTo(bar, at + kScrollLine); break;
    case SB_PAGEUP: ScrollTo(bar, at - page); break;
    case SB_PAGEDOWN: ScrollTo(bar, at + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(bar, static_cast<int>(thumb)); break;
    case SB_TOP: ScrollTo(bar, 0); break;
    case SB_BOTTOM: ScrollTo(bar, info.nMax); break;
    }
}

void MPreviewWnd::OnHScroll(UINT code, UINT thumb, CScrollBar*) {
    Scroll(SB_HORZ, code, thumb);
}

void MPreviewWnd::OnVScroll(UINT code, UINT thumb, CScrollBar*) {
    Scroll(SB_VERT, code, thumb);
}

BOOL MPreviewWnd::OnMouseWheel(UINT, short delta, CPoint) {
    ScrollTo(SB_VERT, static_cast<int>(m_scrolled.y) - delta * kWheelLines * kScrollLine / WHEEL_DELTA);
    return TRUE;
}
