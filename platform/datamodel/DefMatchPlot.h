// Small plot definitions that add a switch or two to DrawDef2D: the library-match plot,
// the triple plot (chromatogram, contour and spectrum) and the peak-purity plot.
#pragma once

#include "platform/datamodel/DefSpecIndex.h"

class DefMatchPlot : public DrawDef2D {
    DECLARE_SERIAL(DefMatchPlot)
public:
    DefMatchPlot() : DefMatchPlot(nullptr) {}
    explicit DefMatchPlot(LPCTSTR name) : DrawDef2D(name) {}
    void Serialize(CArchive& ar) override;

    int m_labels = 1;
    int m_showStructure = 1; // a library hit's chemical structure beside its spectrum
};

class DefTriplePlot : public DrawDef2D {
    DECLARE_SERIAL(DefTriplePlot)
public:
    DefTriplePlot() : DefTriplePlot(nullptr) {}
    explicit DefTriplePlot(LPCTSTR name) : DrawDef2D(name) {}
    void Serialize(CArchive& ar) override;

    SpectrumSettings m_spectrum;
    int m_labels = 1;
    int m_showStructure = 1;
};

class DefPurity : public DrawDef2D {
    DECLARE_SERIAL(DefPurity)
public:
    DefPurity() : DefPurity(nullptr) {}
    explicit DefPurity(LPCTSTR name) : DrawDef2D(name) {}
    void Serialize(CArchive& ar) override;

    int m_marks = 1;
    // Purity plots per reported peak (up to four), placed by side 0 to 3.
    int m_passes = 2;
    int m_placement = 0;
    // The peaks reported: area and height at least these (-50000.0 for no limit), and the
    // peak types 1 to 6 switched on.
    double m_minimum1 = Automatic;
    float m_minimum2 = static_cast<float>(Automatic);
    int m_typeSwitches[6] = {1, 1, 1, 1, 1, 1};
};
