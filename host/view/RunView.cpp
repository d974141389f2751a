#include "host/view/RunView.h"

#include "graphics/drawing/PlotDrawable3D.h"
#include "graphics/maps/Wireframe.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/signals/Chrom3D.h"

#include <cstdio>

IMPLEMENT_DYNCREATE(RunView, PlotView3D)

BEGIN_MESSAGE_MAP(RunView, PlotView3D)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void RunView::Show(Chrom3D& run, Def3D& def) {
    m_drawable->SetDrawDef(&def, 0);
    auto* wireframe = new Wireframe;
    wireframe->SetChrom(&run, &def);
    m_drawable->SetGrob(wireframe, 1);
    m_drawable->xTitle = "Time (min)";
    m_drawable->yTitle = run.m_label;
    m_drawable->zTitle = run.IsKindOf(RUNTIME_CLASS(Chrom3DMS)) ? "m/z" : "Wavelength (nm)";
    m_log("3-D axes: " + std::string((LPCTSTR)m_drawable->xTitle) + " | " + (LPCTSTR)run.m_label);
}

void RunView::OnDraw(CDC* pDC) {
    PlotView3D::OnDraw(pDC);
    m_log("painted 3-D run");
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
