#include "host/view/ChromView.h"

#include "graphics/chromatograms/GrChrom.h"
#include "graphics/drawing/PlotDrawable2D.h"
#include "host/view/PageMenu.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "report/plots/chromatograms/GrpChrom.h"

IMPLEMENT_DYNCREATE(ChromView, PlotView2D)

void ChromView::Show(Chrom2D& chrom, DrawDef2D& def, Peaks* peaks) {
    m_drawable->SetDrawDef(&def, 0);
    auto* object = new GrChrom;
    object->m_penNumber = GrpChrom::FirstTracePen; // the pen a report draws it in, which its sheet names
    object->SetChrom(&chrom);
    object->SetPeaks(peaks);
    object->m_title = chrom.m_name;
    object->m_name = chrom.m_name;
    m_drawable->AddGrob(object, 1);
    m_drawable->m_leftTitle = chrom.m_label; // the channel's stored unit, as reports title it
    m_drawable->m_features |= PlotDrawable2D::ReadoutLine | PlotDrawable2D::ScrollBarBits;
    m_log("chromatogram axes: " + std::string((LPCTSTR)def.m_xTitle) + " | " + (LPCTSTR)chrom.m_label);
}

void ChromView::OnDraw(CDC* pDC) {
    PlotView2D::OnDraw(pDC);
    m_log("painted chromatogram");
}

void ChromView::ViewUpdate(PlotInteractor2D::UpdateReason reason) {
    static const char* const kWhat[] = {"changed",
                                        "zoomed in",
                                        "zoomed out",
                                        "full view",
                                        "scrolled across",
                                        "scrolled across, ended",
                                        "scrolled up or down",
                                        "scrolled up or down, ended"};
    const int i = static_cast<int>(reason);
    m_log(std::string("chromatogram ") + kWhat[i >= 1 && i <= 7 ? i : 0]);
}

void ChromView::PropertiesUpdate() {
    m_log("chromatogram properties applied");
}

void ChromView::GrobPicked(Grob* grob) {
    m_log(std::string("picked ") + (grob ? (LPCTSTR)grob->m_name : "nothing"));
}

int ChromView::ExecutePopupMenu(CPoint screen, CMenu& menu) {
    return zvr::host::TrackPageMenu(*this, screen, menu, PlotInteractor2D::IdPrint,
                                    PlotInteractor2D::PlotMenuFlags);
}
