#include "sheets/MPreviewWnd.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/mfc/drawing/CPaintDC.h"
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

// A table drawn on the screen keeps its letters at their size on the screen whatever the scale, and lays
// its columns out for them: drawn at its printed size into a picture that is shown scaled, it keeps the
// columns of its printed page, as a print preview shows it.
void DrawAsPrinted(CDC& dc, MDrawable& drawable, DrawDef* def, const CRect& window, const CRect& viewport) {
    constexpr double kFramePerPixel = 2540.0 / 96.0; // hundredths of a millimetre a pixel of the screen
    const CSize printed(static_cast<int>(std::lround(std::abs(window.Width()) * kScreenPerLogical)),
                        static_cast<int>(std::lround(std::abs(window.Height()) * kScreenPerLogical)));
    const CRect frame(0, 0, static_cast<int>(std::lround(printed.cx * kFramePerPixel)),
                      static_cast<int>(std::lround(printed.cy * kFramePerPixel)));
    CMetaFileDC picture;
    if (!picture.CreateEnhanced(nullptr, nullptr, &frame, nullptr))
        return;
    DrawMapped(picture, drawable, def, window, CRect(CPoint(0, 0), printed));
    HENHMETAFILE emf = picture.CloseEnhanced();
    ::PlayEnhMetaFile(dc.m_hDC, emf, &viewport);
    ::DeleteEnhMetaFile(emf);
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
    double scale = fit;
    // A table keeps the width it has on paper, so that it shows the columns the printed page shows.
    const bool table = dynamic_cast<DefTable*>(def) != nullptr;
    if (fit < kReadableScale) {
        scale = table ? area.Width() / (std::abs(own.cx) * kScreenPerLogical) : kReadableScale;
        const double logical = 1.0 / (kScreenPerLogical * scale);
        page = CSize(table ? own.cx : pixels(area.Width() * logical) * (own.cx < 0 ? -1 : 1),
                     pixels(area.Height() * logical) * (own.cy < 0 ? -1 : 1));
        drawable.SetBoundingRect(CRect(bounds.TopLeft(), page), &dc);
        // A drawing that cannot be laid out anew keeps its size, and is shown whole, scaled down.
        page = drawable.GetBoundingRect().Size();
        if (page == own)
            scale = fit;
    }
    const CSize shown(pixels(std::abs(page.cx) * kScreenPerLogical * scale),
                      pixels(std::abs(page.cy) * kScreenPerLogical * scale));
    const CRect window(bounds.TopLeft(), page), viewport(area.TopLeft(), shown);
    if (shown.cx > 0 && shown.cy > 0)
        (table ? DrawAsPrinted : DrawMapped)(dc, drawable, def, window, viewport);
    drawable.SetBoundingRect(bounds, &dc);
}
