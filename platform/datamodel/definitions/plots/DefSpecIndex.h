// DefSpecIndex: the spectrum-index plot definition: which spectra of each peak are made
// and how, how the cells are laid out, and the chromatogram definition for peak names.
#pragma once

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/framework/types/Missing.h"

// How a spectrum is made from 3-D data: passed through to Spectrum::Make, which smooths
// and differentiates by smoothing and derivative and keeps the others with the spectrum.
struct SpectrumSettings {
    double param = 0.0; // kept with the made spectrum
    int smoothing = 0;  // smoothing points, 0 none
    int derivative = 0; // derivative order 0..2
    int a = 0, b = 0, c = 0;
};

CArchive& operator<<(CArchive& ar, const SpectrumSettings& s);
CArchive& operator>>(CArchive& ar, SpectrumSettings& s);

class DefSpecIndex : public DrawDef2D {
    DECLARE_SERIAL(DefSpecIndex)
public:
    DefSpecIndex() : DefSpecIndex(nullptr) {}
    explicit DefSpecIndex(LPCTSTR name) : DrawDef2D(name) {}

    void Serialize(CArchive& ar) override;

    int m_apex = 1, m_inflection = 0, m_boundary = 0, m_offset = 0;
    int m_offsetPct = 50; // whole percent between retention time and the peak's ends
    int m_pdaTimes[4] = {0, 0, 0, 0};
    int m_libraryHit = 0;
    SpectrumSettings m_spectrum;
    int m_horizontal = 0;
    int m_showTime = 1;
    int m_maxLabels = 0;                               // x labels at every maximum of the cells' spectra
    double m_specMin = kMissing, m_specMax = kMissing; // spectrum axis limits
    int m_showStructure = 1;                   // a library hit's chemical structure beside its spectrum
    int m_showPeakNames = 0, m_showPurity = 0; // beside each cell: the peak's name, its purity
    double m_massThreshold = 0.0; // mass spectra leave out lines below this per cent of their largest
    // In a report: where the index plot stands of the chromatogram (0 above, 1 left, 2 below,
    // 3 right), and the time window shown: 0 the whole run, 1 from m_windowStart to
    // m_windowEnd (each automatic when unset), 2 a window over every m_peaksPerPlot peaks.
    int m_placement = 0;
    int m_windowMode = 0;
    double m_windowStart = kMissing, m_windowEnd = kMissing;
    int m_peaksPerPlot = 1;
    DefChrom m_chromDef;
};
