#include "host/view/RunView.h"

#include "graphics/drawing/PlotDrawable3D.h"
#include "graphics/maps/Wireframe.h"
#include "host/view/PageMenu.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "views/plot/PlotInteractor2D.h"

#include <cstdio>

IMPLEMENT_DYNCREATE(RunView, PlotView3D)

BEGIN_MESSAGE_MAP(RunView, PlotView3D)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// The caption's place in the view's top left corner, where the axis box leaves room at any angle, in pixels.
constexpr int kCaptionInset = 6;

} // namespace

void RunView::Show(Chrom3D& run, Def3D& def, const CString& caption) {
    m_drawable->SetDrawDef(&def, 0);
    auto* wireframe = new Wireframe;
    wireframe->SetChrom(&run, &def);
    m_drawable->SetGrob(wireframe, 1);
    m_drawable->xTitle = "Time (min)";
    m_drawable->yTitle = run.m_label;
    m_drawable->zTitle = run.IsKindOf(RUNTIME_CLASS(Chrom3DMS)) ? "m/z" : "Wavelength (nm)";
    m_log("3-D axes: " + std::string((LPCTSTR)m_drawable->xTitle) + " | " + (LPCTSTR)run.m_label);
    m_caption = caption;
    CString logged = caption;
    logged.Replace("\n", " | ");
    m_log("3-D run: " + std::string((LPCTSTR)logged));
}

void RunView::OnDraw(CDC* pDC) {
    PlotView3D::OnDraw(pDC);
    DrawCaption(*pDC);
    m_log("painted 3-D run");
}

// On the plot's ground, so that it reads over a line of the plot too.
void RunView::DrawCaption(CDC& dc) const {
    const DrawDef2D* def = m_drawable->GetDrawDef();
    DCScope scope(&dc);
    scope.SaveInDeviceUnits();
    scope.SelectStock(DEFAULT_GUI_FONT);
    scope.BkMode(OPAQUE);
    scope.BkColor(!def || def->m_noBackFill ? ::GetSysColor(COLOR_WINDOW) : def->m_backColor);
    scope.TextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CRect box(kCaptionInset, kCaptionInset, kCaptionInset, kCaptionInset);
    dc.DrawText(m_caption, &box, DT_LEFT | DT_NOPREFIX | DT_CALCRECT);
    dc.DrawText(m_caption, &box, DT_LEFT | DT_NOPREFIX);
}

void RunView::OnLButtonUp(UINT nFlags, CPoint point) {
    const BOOL turning = IsDragging();
    PlotView3D::OnLButtonUp(nFlags, point);
    const auto* def = static_cast<const Def3D*>(m_drawable->GetDrawDef());
    if (turning && def) {
        char line[64];
        std::snprintf(line, sizeof line, "3-D run turned to %.0f degrees", def->m_viewAngle);
        m_log(line);
    }
}

void RunView::PropertiesUpdate() {
    m_log("3-D run properties applied");
}

int RunView::ExecutePopupMenu(CPoint screen, CMenu& menu) {
    return zvr::host::TrackPageMenu(*this, screen, menu, PlotInteractor2D::IdPrint,
                                    PlotInteractor2D::PlotMenuFlags);
}
