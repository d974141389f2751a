/*
 * Feeds a borrowed spectrum's data to the curve base class and passes the two stored label values
 * to SpectrumLabel, so SetSpectrum has to run before SetSpectrumLabel.
 */
#include "graphics/spectra/GrPdaSpectrum.h"

#include "graphics/spectra/SpectrumLabel.h"
#include "platform/datamodel/signals/Spectrum.h"

IMPLEMENT_DYNAMIC(GrPdaSpectrum, GrCurve)

void GrPdaSpectrum::SetSpectrum(Spectrum* s, int n, double v) {
    m_intLabel = n;
    m_numberLabel = v;
    m_spectrum = s;
    Init(s ? s->Data() : nullptr, 1, 0);
}

void GrPdaSpectrum::SetSpectrumLabel(DrawDef2D* def) {
    CString fifth;
    if (m_numberLabel != SpectrumLabel::NoNumber)
        fifth.Format("%.3f", m_numberLabel);
    SpectrumLabel(*this, m_spectrum, false, m_intLabel, fifth).Apply(def);
}
