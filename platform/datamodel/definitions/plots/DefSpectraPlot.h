// DefSpectraPlot and DefExtractPlot: spectra overlaid or one per plot, labelled by the
// label settings for UV curves and for mass spectra.
#pragma once

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/signals/SpectExtract.h"

class DefSpectraPlot : public DrawDef2D {
    DECLARE_SERIAL(DefSpectraPlot)
public:
    DefSpectraPlot() : DefSpectraPlot(nullptr) {}
    explicit DefSpectraPlot(LPCTSTR name) : DrawDef2D(name) {}

    void Serialize(CArchive& ar) override;

    enum { MaxSmoothing = 99 };

    int m_overlay = 1;
    int m_labels = 1;
    // Content 0 time, 1 id, 2 x of the maximum, 3 the maximum, 4 name, 5 and 6 label values,
    // 7 (mass) the value buffer at the maximum, other none; placement 0 title, 1 largest value,
    // 2 every local maximum, other none.
    int m_uvLabelContent = 2, m_uvLabelPlacement = 2;
    double m_uvLabelParam = 25.0;
    int m_msLabelContent = 2, m_msLabelPlacement = 2;
    double m_msLabelParam = 5.0;
    int m_showStructure = 1; // a library hit's chemical structure beside its spectrum
    // How each UV spectrum is worked over before it is drawn: a spline baseline taken off (through
    // its minima with the second switch), smoothed over m_smoothing points (0 none) and differentiated
    // m_derivative times (0 to 2); m_autoSmoothing is set while the smoothing was switched on for a
    // derivative rather than chosen. Mass spectra leave out lines below m_msThreshold per cent of their
    // largest.
    int m_splineBase = 0, m_splineMinima = 0;
    int m_smoothing = 0, m_derivative = 0, m_autoSmoothing = 0;
    double m_msThreshold = 0.0;
};

// What is derived from each 3-D run: chromatograms over spectral bands, spectra at times and,
// for diode-array runs, the dark spectrum. Archive after the DefSpectraPlot part: the
// dark-spectrum switch, the ChromExtract list, the SpectExtract list.
class DefExtractPlot : public DefSpectraPlot {
    DECLARE_SERIAL(DefExtractPlot)
public:
    DefExtractPlot() : DefExtractPlot(nullptr) {}
    explicit DefExtractPlot(LPCTSTR name) : DefSpectraPlot(name) {}

    void Serialize(CArchive& ar) override;

    int m_darkSpectrum = 0;
    ChromExtracts m_chromExtracts;
    SpectExtracts m_spectExtracts;
};
