/*
 * Keeps labels, title lines and the reference axis in step with the plot's contents: a change of
 * the definition or of the spectra goes to the base class first, then through SetGrobLabels and
 * SetRefScaling. References live in a list of their own and are drawn after the base has drawn.
 * SetGrobLabels and YShown read m_def, so a definition must be set before spectra or references
 * are added.
 */
#include "graphics/spectra/SRDrawable.h"

#include "graphics/spectra/GrPdaSpectrum.h"
#include "graphics/spectra/GrTmdSpectrum.h"
#include "platform/datamodel/definitions/DrawDef2D.h"

namespace {

// The y scale with its labels on the device side the rotation gives it.
constexpr long kSRYScaleBits[4] = {0x03, 0xC0, 0x30, 0x0C};
// Seeds for an empty range: the first extent met replaces both.
constexpr double kNoLow = 1e30, kNoHigh = -1e30;

} // namespace

SRDrawable::SRDrawable(DrawDef2D*) : PlotDrawable2D(nullptr) {}

bool SRDrawable::YShown() const {
    return m_def->m_yScale && (!m_def->m_yIndividual || m_forcedScales);
}

void SRDrawable::SetDrawDef(DrawDef2D* def, int deleteOld) {
    PlotDrawable2D::SetDrawDef(def, deleteOld);
    SetGrobLabels();
    SetRefScaling();
    // The alternate-axis bits are cleared together before one side is set, so that no side from an
    // earlier rotation stays on.
    SubtractFeature(AltAxisBits);
    if (YShown() && m_refGrobs.GetSize() > 0)
        AddFeature(AltAxisSide[m_rotation]);
}

void SRDrawable::AddGrob(Grob* g) {
    PlotDrawable2D::AddGrob(g, 1);
    SetGrobLabels();
    SetRefScaling();
}

void SRDrawable::DeleteGrob(Grob* g) {
    PlotDrawable2D::DeleteGrob(g, 1);
    SetGrobLabels();
    SetRefScaling();
}

void SRDrawable::RemoveGrob(Grob* g) {
    PlotDrawable2D::RemoveGrob(g, 1);
    SetGrobLabels();
    SetRefScaling();
}

void SRDrawable::AddRefGrob(Grob* g) {
    m_refGrobs.Add(g);
    m_layoutNeeded = 1;
    if (m_refGrobs.GetSize() != 1)
        return;
    m_rightTitle = "Counts";
    if (YShown())
        AddFeature(AltAxisSide[m_rotation]);
    SetRefScaling();
}

bool SRDrawable::TakeOutRef(Grob* g) {
    int index = 0;
    if (!m_refGrobs.Find(g, index, 0))
        return false;
    m_refGrobs.RemoveAt(index);
    m_layoutNeeded = 1;
    if (m_refGrobs.GetSize() == 0)
        SubtractFeature(AltAxisSide[m_rotation]);
    SetRefScaling();
    return true;
}

void SRDrawable::DeleteRefGrob(Grob* g) {
    // Only an object that was in the list is deleted; TakeOutRef has unlinked it by then, so the
    // list keeps no pointer to it.
    if (TakeOutRef(g))
        delete g;
}

void SRDrawable::RemoveRefGrob(Grob* g) {
    TakeOutRef(g);
}

void SRDrawable::NormalizeYAxis(int individual) {
    // The switch is stored so that YShown gives the matching answer when a later SetDrawDef or
    // AddRefGrob decides on the axis.
    m_def->m_yIndividual = individual;
    if (!individual) {
        SetScaling(ScaleCommon, ScaleCommon, m_normFactor);
        if (m_def->m_yScale) {
            AddFeature(kSRYScaleBits[m_rotation]);
            if (m_refGrobs.GetSize() > 0)
                AddFeature(AltAxisSide[m_rotation]);
        }
    } else {
        SetScaling(ScaleCommon, ScaleIndividual, m_normFactor);
        SubtractFeature(kSRYScaleBits[m_rotation]);
        SubtractFeature(AltAxisSide[m_rotation]);
    }
    m_layoutNeeded = 1;
}

void SRDrawable::SetGrobLabels() {
    for (int i = 0; i < m_grobs.GetSize(); ++i) {
        Grob* g = m_grobs[i];
        if (g->IsKindOf(RUNTIME_CLASS(GrPdaSpectrum)))
            static_cast<GrPdaSpectrum*>(g)->SetSpectrumLabel(m_def);
        else if (g->IsKindOf(RUNTIME_CLASS(GrTmdSpectrum)))
            static_cast<GrTmdSpectrum*>(g)->SetSpectrumLabel(m_def);
        else
            continue;
        // Overlaid spectra write their titles one under the other.
        g->m_titleLine = m_def->m_multiCurve == 1 ? 1 : i + 1;
    }
}

void SRDrawable::SetRefScaling() {
    double lo = kNoLow, hi = kNoHigh;
    for (int i = 0; i < m_refGrobs.GetSize(); ++i) {
        const FRect e = m_refGrobs[i]->GetMinMax(m_def, m_scalingRect);
        lo = std::min(lo, e.left);
        hi = std::max(hi, e.right);
    }
    // The zoom is taken before m_fullView can change below, as it is the view's place within the
    // old full range; both views are then derived from it.
    const FRect zoom = GetNDC(m_fullView, m_view);
    // Spectra set the x range when there are any; references alone lend the plot theirs.
    if (m_grobs.GetSize() > 0) {
        lo = m_fullView.left;
        hi = m_fullView.right;
    } else if (m_refGrobs.GetSize() > 0) {
        m_fullView.left = lo;
        m_fullView.right = hi;
    }
    m_altFullView = FRect(lo, RefTop, hi, 0.0);
    m_altView = CalcView(zoom, m_altFullView);
    m_view = CalcView(zoom, m_fullView);
}

void SRDrawable::DrawObjects(CDC* dc) {
    PlotDrawable2D::DrawObjects(dc);
    if (m_refGrobs.GetSize() == 0)
        return;
    SetClippingRegion(dc, m_plotArea);
    // w starts as the shared view; an individually scaled axis is overwritten for each reference,
    // so nothing carries over from the one before.
    FRect w = m_altView;
    for (int i = 0; i < m_refGrobs.GetSize(); ++i) {
        Grob* g = m_refGrobs[i];
        if (m_xScaling == ScaleIndividual) {
            w.left = g->m_extent.left;
            w.right = g->m_extent.right;
        }
        if (m_yScaling == ScaleIndividual) {
            w.top = g->m_extent.top;
            w.bottom = g->m_extent.bottom;
        }
        MDC map(dc, m_plotArea, w, m_rotation, m_originPosition);
        map.SetLabels(m_labels);
        g->Draw(&map, m_def, i);
    }
    dc->SelectClipRgn(nullptr);
}
