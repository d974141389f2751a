// SpectrumLabel: how the spectra plots label a spectrum: whether, with what text and where
// (the object's title, the largest value or every local maximum), read from the spectra and
// extracted-spectra plot definitions. Both spectrum objects label themselves through it.
#pragma once

#include "graphics/chromatograms/GrCurve.h"
#include "platform/framework/types/Missing.h"

class Spectrum;

class SpectrumLabel {
public:
    static constexpr int NoInteger = -2147483648; // an integer label value that is not set
    static constexpr double NoNumber = kMissing;  // a number label value that is not set

    // `first` is the first integer label value (content 6); `fifth` the text of content 5,
    // which the two kinds of spectrum fill from different values.
    SpectrumLabel(GrCurve& grob, const Spectrum* spectrum, bool mass, int first, const CString& fifth);

    // Clears the title and labels, then sets them as the definition says.
    void Apply(DrawDef2D* def);

private:
    // The label switch, content, placement and parameter of a definition of exactly the
    // spectra or extracted-spectra class; false for any other definition.
    bool ReadSettings(DrawDef2D* def, int& content, int& placement, double& param) const;
    // The text of `content`, the kind of label it makes and the value buffer it reads.
    CString Text(int content, GrCurve::LabelData& what, const Data1DBuffer*& values) const;

    GrCurve& m_grob;
    const Spectrum* m_spectrum;
    bool m_mass;
    int m_first;
    CString m_fifth;
};
