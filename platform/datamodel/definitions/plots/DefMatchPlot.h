// Small plot definitions that add a switch or two to DrawDef2D: the library-match plot,
// the triple plot (chromatogram, contour and spectrum) and the peak-purity plot.
#pragma once

#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/framework/types/Missing.h"

// The peaks a per-peak plot reports: area and height at least these (-50000.0 for no limit),
// and the peak types 1 to 6 switched on.
struct PeakFilterDef {
    double minimum1 = kMissing;
    float minimum2 = static_cast<float>(kMissing);
    int typeSwitches[6] = {1, 1, 1, 1, 1, 1};
};
CArchive& operator<<(CArchive& ar, const PeakFilterDef& filter);
CArchive& operator>>(CArchive& ar, PeakFilterDef& filter);

class DefMatchPlot : public DrawDef2D {
    DECLARE_SERIAL(DefMatchPlot)
public:
    DefMatchPlot() : DefMatchPlot(nullptr) {}
    explicit DefMatchPlot(LPCTSTR name) : DrawDef2D(name) {}
    void Serialize(CArchive& ar) override;

    int m_labels = 1;
    int m_showStructure = 1; // a library hit's chemical structure beside its spectrum
    PeakFilterDef m_peakFilter;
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
    // The three plots stacked downwards (0), left to right (1), upwards (2) or right to left
    // (3); which of the three hits show; the difference plot's y range symmetric about zero
    // (0) or automatic; the pen of its zero line; which peaks get plots.
    int m_arrangement = 0;
    int m_hitSwitches[3] = {1, 1, 1};
    int m_diffRange = 0;
    LOGPEN m_zeroPen{PS_DOT, {0, 0}, RGB(128, 128, 128)};
    PeakFilterDef m_peakFilter;
};

class DefPurity : public DrawDef2D {
    DECLARE_SERIAL(DefPurity)
public:
    DefPurity() : DefPurity(nullptr) {}
    explicit DefPurity(LPCTSTR name) : DrawDef2D(name) {}
    void Serialize(CArchive& ar) override;

    int m_marks = 1;
    int m_showThreshold = 1; // the purity threshold drawn beside the purity angle
    // Purity plots per reported peak (up to four), placed by side 0 to 3.
    int m_passes = 2;
    int m_placement = 0;
    PeakFilterDef m_peakFilter;
};
