// SRDrawable: the spectrum review plot: UV and mass spectrum objects overlaid (or stacked)
// with their labels kept in step with the definition and each title on its own line, and
// a second list of reference objects drawn on an alternate y axis, "Counts" from 0 to 60000,
// over the plot's x range. The y axis can switch between one scale for all spectra and one
// for each spectrum.
#pragma once

#include "graphics/drawing/PlotDrawable2D.h"

class SRDrawable : public PlotDrawable2D {
public:
    static constexpr double RefTop = 60000.0; // the reference axis runs from 0 to this

    explicit SRDrawable(DrawDef2D* def = nullptr);
    ~SRDrawable() override = default;

    using PlotDrawable2D::SetDrawDef;
    void SetDrawDef(DrawDef2D* def, int deleteOld) override;
    void DrawObjects(CDC* dc) override;

    // The base's operations with rescaling, then the labels and the reference views.
    using PlotDrawable2D::AddGrob;
    using PlotDrawable2D::DeleteGrob;
    using PlotDrawable2D::RemoveGrob;
    void AddGrob(Grob* g);
    void DeleteGrob(Grob* g);
    void RemoveGrob(Grob* g);

    // The reference list owns what is added; Delete destroys, Remove hands it back. An object
    // not in the list is ignored.
    void AddRefGrob(Grob* g);
    void DeleteRefGrob(Grob* g);
    void RemoveRefGrob(Grob* g);
    const Grobs& RefGrobs() const { return m_refGrobs; }

    // 0: one y scale for all spectra, with the y scale and the reference axis shown;
    // nonzero: each spectrum to its own height, without them. Kept in the definition's
    // y individual-scaling switch.
    void NormalizeYAxis(int individual);

    // The reference views over the plot's x range, at the main view's zoom.
    void SetRefScaling();

protected:
    // Relabels every spectrum object by the definition and gives it its title line.
    void SetGrobLabels();

private:
    bool YShown() const;
    // Takes g out of the reference list; false when it is not there.
    bool TakeOutRef(Grob* g);

    Grobs m_refGrobs;
};
