/*
 * Turns a plot definition's label settings into a title or labels on one curve object. Apply
 * clears both, asks ReadSettings whether and how to label, has Text build the wording, and hands
 * the result to the object according to the placement. The curve object and the spectrum are only
 * referred to, so both must outlive the SpectrumLabel.
 */
#include "graphics/spectra/SpectrumLabel.h"

#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/signals/Spectrum.h"

namespace {

constexpr int kSpectrumLabelFont = 4;
constexpr UINT kIdLabel = 5060; // the spectrum's database id
constexpr double kUvParam = 25.0, kMsParam = 5.0;

} // namespace

SpectrumLabel::SpectrumLabel(GrCurve& grob, const Spectrum* spectrum, bool mass, int first,
                             const CString& fifth)
    : m_grob(grob), m_spectrum(spectrum), m_mass(mass), m_first(first), m_fifth(fifth) {}

bool SpectrumLabel::ReadSettings(DrawDef2D* def, int& content, int& placement, double& param) const {
    // The class must match exactly, so classes derived from these two are refused. DefExtractPlot
    // is read through DefSpectraPlot, so it has to derive from that class.
    if (!def || (def->GetRuntimeClass() != RUNTIME_CLASS(DefSpectraPlot) &&
                 def->GetRuntimeClass() != RUNTIME_CLASS(DefExtractPlot)))
        return false;
    const auto* d = static_cast<const DefSpectraPlot*>(def);
    content = m_mass ? d->m_msLabelContent : d->m_uvLabelContent;
    placement = m_mass ? d->m_msLabelPlacement : d->m_uvLabelPlacement;
    param = m_mass ? d->m_msLabelParam : d->m_uvLabelParam;
    return d->m_labels != 0;
}

CString SpectrumLabel::Text(int content, GrCurve::LabelData& what, const Data1DBuffer*& values) const {
    what = GrCurve::LabelText;
    values = nullptr;
    const Itr2D* curve = m_grob.m_curve;
    // Contents 2, 3 and 7 need a curve of at least two points; below that the text stays empty.
    const bool enough = curve && curve->Count() >= 2;
    Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
    if (enough)
        curve->GetMinMaxInfo(&info);
    CString text;
    switch (content) {
    case 0: text.Format("%.3f", m_spectrum->m_time); break;
    case 1: text.Format(kIdLabel, m_spectrum->m_id); break;
    case 2:
        what = GrCurve::LabelX;
        if (enough)
            text.Format("%.1f", info.maxX);
        break;
    case 3:
        what = GrCurve::LabelY;
        if (enough)
            text.Format("%.5f", info.maxY);
        break;
    case 4: text = m_spectrum->m_name; break;
    case 5: text = m_fifth; break;
    case 6:
        if (m_first != NoInteger)
            text.Format("%d", m_first);
        break;
    case 7:
        if (!m_mass)
            break;
        what = GrCurve::LabelValue;
        if (enough) {
            values = &m_spectrum->m_values;
            // The index comes from the curve, and the buffer may be shorter; then the text stays
            // empty.
            if (info.maxIndex < values->Count())
                text.Format("%.1f", values->Value(info.maxIndex));
        }
        break;
    default: break;
    }
    return text;
}

void SpectrumLabel::Apply(DrawDef2D* def) {
    m_grob.SetTitle("", 0, 1, MDC::TopLeft);
    m_grob.SetLabels(0, 0, m_mass ? kMsParam : kUvParam, 1, GrCurve::LabelX, "", nullptr);
    int content = 0, placement = 0;
    double param = m_mass ? kMsParam : kUvParam;
    // When the labels are off or the definition is of another class, the cleared state above is
    // the result. The null test also protects Text, which reads the spectrum.
    if (!ReadSettings(def, content, placement, param) || !m_spectrum)
        return;
    GrCurve::LabelData what = GrCurve::LabelText;
    const Data1DBuffer* values = nullptr;
    const CString text = Text(content, what, values);
    switch (placement) {
    case 0: m_grob.SetTitle(text, kSpectrumLabelFont, 1, MDC::TopRight); break;
    // Placements 1 and 2 both go through SetLabels and differ only in the flag placement == 2.
    case 1:
    case 2: m_grob.SetLabels(1, kSpectrumLabelFont, param, placement == 2, what, text, values); break;
    default: break;
    }
}
