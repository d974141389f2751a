// SRDrawable: the plot that overlays spectra for review. It keeps the labels of its UV and mass
// spectrum objects in step with the plot definition and gives each overlaid spectrum's title a
// line of its own.
#pragma once

#include "graphics/PlotDrawable2D.h"

class SRDrawable : public PlotDrawable2D {
public:
    // The definition is not kept here; the owner hands it over with SetDrawDef.
    explicit SRDrawable(DrawDef2D* def = nullptr);

    using PlotDrawable2D::SetDrawDef;
    void SetDrawDef(DrawDef2D* def, int deleteOld) override;

    // Object list operations that rescale and relabel.
    using PlotDrawable2D::AddGrob;
    using PlotDrawable2D::DeleteGrob;
    using PlotDrawable2D::RemoveGrob;
    void AddGrob(Grob* grob);
    void DeleteGrob(Grob* grob);
    void RemoveGrob(Grob* grob);

protected:
    void SetGrobLabels();
};
