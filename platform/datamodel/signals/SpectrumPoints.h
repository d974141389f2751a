// SpectrumPoints: the points of one spectrum between two x values (wavelengths or masses),
// as rows of a report table, with a title naming the spectrum.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class Spectrum;

// One point of a spectrum: its x (wavelength in nm or mass in m/z) and its value.
class SpectrumPoint : public CObject {
    DECLARE_DYNCREATE(SpectrumPoint)
public:
    SpectrumPoint() = default;
    SpectrumPoint(double x, double y) : m_x(x), m_y(y) {}

    double m_x = kMissing;
    double m_y = kMissing;
};

class SpectrumPoints : public CObject {
    DECLARE_DYNCREATE(SpectrumPoints)
public:
    SpectrumPoints() = default;
    // The points of `spectrum` from `from` to `to` (both included; -50000.0 leaves a side
    // open). With a positive `interval` a UV curve is read every `interval` from `from` (the
    // spectrum's first x when open); otherwise, and for a mass spectrum always, every stored
    // point in the range is taken.
    SpectrumPoints(const Spectrum& spectrum, double from, double to, double interval);
    SpectrumPoints(const SpectrumPoints&) = delete;
    SpectrumPoints& operator=(const SpectrumPoints&) = delete;

    // 31900 x, 31901 value: the columns of a table of SpectrumPoint rows, each with the decimals of
    // a UV spectrum's wavelengths and absorbances or, with `mass`, of a mass spectrum's m/z and counts.
    static const FieldDefs& GetDefsForData(bool mass = false);
    // The columns that suit these points.
    const FieldDefs& Fields() const { return GetDefsForData(m_mass); }

    MObArray m_points{1}; // SpectrumPoint, owned
    CString m_title;
    bool m_mass = false; // the points of a mass spectrum
};
