/*
 * Turns the curve of one spectrum into table rows, either by reading it at a fixed step or by
 * copying its stored points, and supplies the columns to show them. The constructor does all the
 * reading and notes whether the spectrum is a mass spectrum; Fields later picks the decimals by
 * that flag.
 */
#include "platform/datamodel/signals/SpectrumPoints.h"

#include "platform/datamodel/signals/Spectrum.h"
#include "platform/framework/types/Missing.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(SpectrumPoint, CObject)
IMPLEMENT_DYNCREATE(SpectrumPoints, CObject)

namespace {
constexpr int MaxPoints = 100000; // a tiny interval over a wide range reads no further

} // namespace

SpectrumPoints::SpectrumPoints(const Spectrum& spectrum, double from, double to, double interval) {
    const Itr2D& curve = *spectrum.Data();
    const int n = curve.Count();
    if (n == 0)
        return;
    // The stored x values may run downwards, so the two ends are put in order before an open side
    // falls back on them.
    const double first = std::min(curve.XAt(0), curve.XAt(n - 1));
    const double last = std::max(curve.XAt(0), curve.XAt(n - 1));
    const double low = from == kMissing ? first : from;
    const double high = to == kMissing ? last : to;
    m_mass = spectrum.m_type == Spectrum::TypeMS;
    // A mass spectrum's lines stand alone: nothing lies between them to read.
    if (interval > 0.0 && spectrum.m_type != Spectrum::TypeMS) {
        for (int i = 0; i < MaxPoints; ++i) {
            const double x = low + i * interval;
            // From 200 to 210 by 5 this reads 200, 205 and 210; the slack admits an x that
            // rounding puts just above high.
            if (x > high + interval * 1e-9)
                break;
            // Steps beyond the curve's ends give no row, but they still count towards MaxPoints.
            if (x >= first && x <= last)
                m_points.Add(new SpectrumPoint(x, curve.Y(x)));
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const double x = curve.XAt(i);
        if (x >= low && x <= high)
            m_points.Add(new SpectrumPoint(x, curve.YAt(i)));
    }
}

const FieldDefs& SpectrumPoints::GetDefsForData(bool mass) {
    const auto make = [](int xDecimals, int yDecimals) {
        FieldDefs f;
        const SpectrumPoint p;
        f.AppendMember(31900, FieldDef::Double, "", "", "Wavelength or m/z", &p, &p.m_x);
        f.GetAt(0)->SetFormat(10, xDecimals);
        f.AppendMember(31901, FieldDef::Double, "", "", "Intensity", &p, &p.m_y);
        f.GetAt(1)->SetFormat(12, yDecimals);
        return f;
    };
    static const FieldDefs uv = make(2, 5);     // nm, and absorbances of a few thousandths
    static const FieldDefs masses = make(1, 0); // m/z to a tenth, and ion counts
    return mass ? masses : uv;
}
