#include "host/view/SamplePlateView.h"

#include "host/view/PageMenu.h"
#include "platform/datamodel/methods/Method.h"
#include "views/plate/PlateDrawable.h"
#include "views/plate/PlateInteractor.h"
#include "views/plate/WellGrob.h"

IMPLEMENT_DYNCREATE(SamplePlateView, PlateView)

void SamplePlateView::Show(PlateDef& plate, DefPlate& def, SampleSetMethod& set, const CString& plateName) {
    Drawable()->SetDrawDef(&def, 0);
    SetPlateDef(&plate);
    const CString prefix = plateName + ":";
    for (int i = 0; i < set.m_lines.GetSize(); ++i) {
        SampleSetLine* line = set.m_lines.GetAt(i);
        if (line->m_vial.Find(prefix) != 0)
            continue;
        if (WellGrob* well = SetWellData(line->m_vial.Mid(prefix.GetLength()), line))
            well->m_tipText = well->m_label + ": " + line->m_sampleName;
    }
}

void SamplePlateView::OnDraw(CDC* dc) {
    PlateView::OnDraw(dc);
    m_log("painted plate");
}

void SamplePlateView::ViewUpdate(PlateInteractor::UpdateReason reason) {
    static const char* const kWhat[] = {"changed",   "zoomed in",       "zoomed back",
                                        "full view", "scrolled across", "scrolled up or down"};
    const int i = static_cast<int>(reason);
    m_log(std::string("plate ") + kWhat[i >= 1 && i <= 5 ? i : 0]);
}

void SamplePlateView::PropertiesUpdate() {
    m_log("plate properties applied");
}

void SamplePlateView::WellSelectChanged(WellGrob* well) {
    if (!well) {
        m_log("selected no well");
        return;
    }
    const auto* line = static_cast<const SampleSetLine*>(well->m_data);
    m_log("selected well " + std::string((LPCTSTR)well->m_label) + (well->m_selected ? "" : " (off)") +
          (line ? ": " + std::string((LPCTSTR)line->m_sampleName) : std::string()));
}

int SamplePlateView::ExecutePopupMenu(CPoint screen, CMenu& menu) {
    return zvr::host::TrackPageMenu(*this, screen, menu, PlateResource::Print, TPM_RIGHTBUTTON);
}
