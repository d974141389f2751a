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
