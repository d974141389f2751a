/*
 * Relabels the whole object list after each change made through its own methods. The base class
 * makes the change first, so the labelling pass sees the new list and the definition now in force;
 * without a definition it does nothing.
 */
#include "graphics/SRDrawable.h"

#include "graphics/GrPdaSpectrum.h"
#include "graphics/GrTmdSpectrum.h"
#include "platform/datamodel/DrawDef2D.h"

SRDrawable::SRDrawable(DrawDef2D*) : PlotDrawable2D(nullptr) {}

void SRDrawable::SetDrawDef(DrawDef2D* def, int deleteOld) {
    PlotDrawable2D::SetDrawDef(def, deleteOld);
    SetGrobLabels();
}

void SRDrawable::AddGrob(Grob* grob) {
    PlotDrawable2D::AddGrob(grob, 1);
    SetGrobLabels();
}

void SRDrawable::DeleteGrob(Grob* grob) {
    PlotDrawable2D::DeleteGrob(grob, 1);
    SetGrobLabels();
}

void SRDrawable::RemoveGrob(Grob* grob) {
    PlotDrawable2D::RemoveGrob(grob, 1);
    SetGrobLabels();
}

// Stacked spectra each have a sub-plot of their own; overlaid ones write their titles one
// under the other.
void SRDrawable::SetGrobLabels() {
    DrawDef2D* def = GetDrawDef();
    if (!def)
        return;
    for (int i = 0; i < m_grobs.GetSize(); ++i) {
        Grob* grob = m_grobs.GetAt(i);
        if (auto* uv = dynamic_cast<GrPdaSpectrum*>(grob))
            uv->SetSpectrumLabel(def);
        else if (auto* ms = dynamic_cast<GrTmdSpectrum*>(grob))
            ms->SetSpectrumLabel(def);
        else
            continue;
        grob->m_titleLine = def->m_multiCurve == 1 ? 1 : i + 1;
    }
}
