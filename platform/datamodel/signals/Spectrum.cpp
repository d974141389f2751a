/*
 * Makes spectra from 3-D data, or reads stored ones from the extracted-spectrum table and the two
 * library tables. Extraction copies the spectrum nearest a time, smooths and differentiates it,
 * and keeps the result in m_data, so the processing settings must be in place before Extract runs.
 * Fetching tries the extracted table before a library, and the class of the object decides which
 * rows it accepts. Recompute works later on m_data itself and replaces it: UV curves are smoothed
 * and differentiated, mass spectra lose their weak lines.
 */
#include "platform/datamodel/signals/Spectrum.h"

#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/BlobValues.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/types/Missing.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_DYNCREATE(Spectrum, CObject)
IMPLEMENT_DYNCREATE(UVSpectrum, Spectrum)
IMPLEMENT_DYNCREATE(MSSpectrum, Spectrum)
IMPLEMENT_DYNCREATE(MSSpectrumWiley, MSSpectrum)

namespace {

// Moving average over `window` points (odd, shrunk at the ends).
std::vector<double> Smooth(const std::vector<double>& y, int window) {
    if (window < 2 || y.size() < 3) {
        return y;
    }
    // A window of 5 gives a half of 2, so point i averages i-2 to i+2. At i = 0 only points 0 to 2
    // exist, and the sum is divided by 3.
    const long half = window / 2;
    const long n = static_cast<long>(y.size());
    std::vector<double> out(y.size());
    for (long i = 0; i < n; ++i) {
        // The indices are signed so that i - half can fall below zero before it is limited.
        const long lo = std::max(0L, i - half), hi = std::min(n - 1, i + half);
        double sum = 0.0;
        for (long k = lo; k <= hi; ++k) {
            sum += y[static_cast<size_t>(k)];
        }
        out[static_cast<size_t>(i)] = sum / static_cast<double>(hi - lo + 1);
    }
    return out;
}

// Central differences dy/dx, one-sided at the ends.
std::vector<double> Derive(const std::vector<double>& x, const std::vector<double>& y) {
    const size_t n = y.size();
    std::vector<double> out(n, 0.0);
    // With fewer than two points there is no slope, and the zeros set above are returned.
    for (size_t i = 0; n >= 2 && i < n; ++i) {
        // At each end the missing neighbour is replaced by the point itself. For x 200, 201, 202
        // and y 1, 3, 9 the slopes are 2, (9 - 1) / 2 = 4, and 6.
        const size_t a = i == 0 ? 0 : i - 1, b = i + 1 == n ? i : i + 1;
        // Neighbours at the same x give a slope of 0 instead of a division by zero.
        out[i] = x[b] != x[a] ? (y[b] - y[a]) / (x[b] - x[a]) : 0.0;
    }
    return out;
}

// The curve smoothed over `window` points, then differentiated `derivative` times (0 to 2).
void Process(const std::vector<double>& x, std::vector<double>& y, int window, int derivative) {
    y = Smooth(y, window);
    // The second derivative is the first one differentiated again. Orders outside the range are
    // limited, so 5 acts as 2 and -1 as 0.
    for (int d = 0; d < std::clamp(derivative, 0, 2); ++d) {
        y = Derive(x, y);
    }
}

// A curve of `points` points from x and y BLOBs of doubles.
bool ReadCurve(const std::vector<BYTE>& xData, const std::vector<BYTE>& yData, int points, Itr2D& out) {
    std::vector<double> x, y;
    // Both arrays must decode to the stated count; otherwise `out` is left as it was.
    if (points < 0 || !zvr::blob::Doubles(xData, x, points) || !zvr::blob::Doubles(yData, y, points)) {
        return false;
    }
    out = Itr2D(std::move(x), std::move(y));
    return true;
}

// A library spectrum of one of the two library tables.
bool FetchLibrary(Spectrum& s, const IdentDate& ident, bool ms, MSSpectrumWiley* wiley) {
    int points = 0, weightNull = 0, structureNull = 0;
    std::vector<BYTE> xData, yData, structure;
    CString formula;
    double weight = kMissing;
    DbQuery query(ms ? "SELECT library_id, name, points, x_data, y_data, formula, mol_weight, structure "
                       "FROM zelvar.msulibspectrum WHERE id = :id AND dated = :dated"
                     : "SELECT library_id, name, points, x_data, y_data FROM zelvar.uvlibspectrum "
                       "WHERE id = :id AND dated = :dated");
    query.In(":id", ident.id)
        .In(":dated", ident.date)
        .Out(s.m_library)
        .Out(s.m_name)
        .Out(points)
        .Out(xData)
        .Out(yData);
    // Only the mass-spectral statement selects these three columns, so they are bound only for it,
    // after the others and in the order of the SELECT.
    if (ms) {
        query.Out(formula).Out(weight, &weightNull).Out(structure, &structureNull);
    }
    if (!query.First() || !ReadCurve(xData, yData, points, s.m_data)) {
        return false;
    }
    s.m_id = ident.id;
    s.m_dated = ident.date;
    // Without a `wiley` object the formula, weight and structure are read but dropped. Its null
    // weight becomes kMissing, so that it cannot pass for a real value.
    if (wiley) {
        wiley->m_formula = formula;
        wiley->m_molWeight = weightNull ? kMissing : weight;
        wiley->m_structure = structureNull ? std::vector<BYTE>() : structure;
    }
    return true;
}

// Whether the mass-spectral library holds a structure for that identity.
bool HasStructure(const IdentDate& ident) {
    int present = 0;
    DbQuery query(
        "SELECT structure IS NOT NULL FROM zelvar.msulibspectrum WHERE id = :id AND dated = :dated");
    // A missing row and a row without a structure both give false; First must run before `present`
    // is looked at.
    return query.In(":id", ident.id).In(":dated", ident.date).Out(present).First() && present;
}

} // namespace

void Spectrum::Extract(const Chrom3D* data, const Result* result, double time) {
    m_time = time;
    // The old curve is dropped before any early return, so a failed extraction leaves an empty
    // spectrum and not the previous one.
    m_data = Itr2D();
    if (!data) {
        return;
    }
    m_chromId = data->m_id;
    m_resultId = result ? result->m_id : 0;
    m_name = data->m_name;
    const Itr2D raw = data->SpectrumAt(time);
    if (raw.Count() == 0) {
        return;
    }
    std::vector<double> x(static_cast<size_t>(raw.Count())), y(x.size());
    for (int i = 0; i < raw.Count(); ++i) {
        x[static_cast<size_t>(i)] = raw.XAt(i);
        y[static_cast<size_t>(i)] = raw.YAt(i);
    }
    // Uses the settings held at this moment; changing them afterwards does not alter the curve.
    Process(x, y, m_smoothing, m_derivative);
    m_data = Itr2D(std::move(x), std::move(y));
}

bool Spectrum::FetchExtracted(const IdentDate& ident) {
    int points = 0, type = 0, peakNull = 0, resultNull = 0, chromNull = 0, valuesNull = 0;
    std::vector<BYTE> xData, yData, vData;
    DbQuery query(
        "SELECT type, chrom_id, result_id, peak_id, time, kind, points, x_data, y_data, v_data FROM spectrum "
        "WHERE id = :id AND dated = :dated");
    query.In(":id", ident.id)
        .In(":dated", ident.date)
        .Out(type)
        .Out(m_chromId, &chromNull)
        .Out(m_resultId, &resultNull);
    query.Out(m_peakId, &peakNull).Out(m_time).Out(m_kind).Out(points).Out(xData).Out(yData);
    query.Out(vData, &valuesNull);
    std::vector<double> values;
    // A row of another type counts as not found, which lets MakeFetchPoly try one class after the
    // other. The extra values may be null, but when present they must match the point count, or
    // the whole spectrum is refused.
    if (!query.First() || type != m_type || !ReadCurve(xData, yData, points, m_data) ||
        (!valuesNull && !zvr::blob::Doubles(vData, values, points))) {
        // The curve may already have been read when the extra values fail, so it is cleared again.
        m_data = Itr2D();
        return false;
    }
    m_values = Data1DBuffer(std::move(values));
    m_id = ident.id;
    m_dated = ident.date;
    return true;
}

double Spectrum::LargestY() const {
    if (m_data.Count() == 0)
        return 0.0;
    Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
    m_data.GetMinMaxInfo(&info);
    return info.maxY;
}

void Spectrum::ScaleTo(const Spectrum& reference) {
    const double largest = LargestY();
    // An empty or all-zero curve has a largest value of 0 and cannot be scaled; returning here
    // avoids dividing by it.
    if (largest == 0.0)
        return;
    // With a largest value of 0.5 here and 2.0 in the reference, every y is multiplied by 4.
    const double factor = reference.LargestY() / largest;
    std::vector<double> x(static_cast<size_t>(m_data.Count())), y(x.size());
    for (int i = 0; i < m_data.Count(); ++i) {
        x[static_cast<size_t>(i)] = m_data.XAt(i);
        y[static_cast<size_t>(i)] = m_data.YAt(i) * factor;
    }
    m_data = Itr2D(std::move(x), std::move(y));
}

Spectrum* Spectrum::Make(Chrom3D* data, Result* result, double time, int peakIndex, double param,
                         int smoothing, int derivative, int a, int b, int c) {
    if (!data) {
        return nullptr;
    }
    std::unique_ptr<Spectrum> s;
    // Any type other than TypeMS gives a UV spectrum.
    if (data->Type() == Chrom3D::TypeMS) {
        s = std::make_unique<MSSpectrum>();
    } else {
        s = std::make_unique<UVSpectrum>();
    }
    s->m_peakIndex = peakIndex;
    s->m_param = param;
    s->m_smoothing = smoothing;
    s->m_derivative = derivative;
    s->m_a = a;
    s->m_b = b;
    s->m_c = c;
    // Must follow the assignments above, since Extract smooths and differentiates by them. A time
    // without data still returns a spectrum, with an empty curve.
    s->Extract(data, result, time);
    return s.release();
}

Spectrum* Spectrum::MakeFetchPoly(IdentDate& ident) {
    // Each attempt uses a new object, so whatever a failed read has written into it is discarded
    // with it.
    for (int type : {TypeUV, TypeMS}) {
        std::unique_ptr<Spectrum> s;
        if (type == TypeUV) {
            s = std::make_unique<UVSpectrum>();
        } else {
            s = std::make_unique<MSSpectrum>();
        }
        if (s->FetchExtracted(ident)) {
            return s.release();
        }
    }
    auto uv = std::make_unique<UVSpectrum>();
    // Fetch returns 0 for success. Extracted rows have been tried by now, so what this adds is the
    // UV library; the mass-spectral library comes last.
    if (uv->Fetch(ident) == 0) {
        return uv.release();
    }
    unsigned number = 0;
    return MSSpectrum::MakeAndFetch(ident, number);
}

UVSpectrum::UVSpectrum(Chrom3D* data, Result* result, double time) : UVSpectrum() {
    Extract(data, result, time);
}

UVSpectrum::UVSpectrum(Chrom3D* data, Result* result, int peakIndex, double time)
    : UVSpectrum(data, result, time) {
    // Extraction does not use the peak index, so it can be set after the delegated constructor has
    // run.
    m_peakIndex = peakIndex;
}

int UVSpectrum::Fetch(const IdentDate& ident) {
    if (FetchExtracted(ident) || FetchLibrary(*this, ident, false, nullptr)) {
        return 0;
    }
    m_data = Itr2D();
    return 1;
}

void UVSpectrum::SetProcessing(double smoothing, int derivative) {
    // Only stores the settings; the curve changes when Recompute runs.
    m_smoothingWidth = smoothing;
    m_derivative = derivative;
}

void UVSpectrum::SetProcessingPoints(int points, int derivative) {
    // A width above zero takes precedence in Recompute, so it is cleared to let the number of
    // points count.
    m_smoothingWidth = 0.0;
    m_smoothingPoints = points;
    m_derivative = derivative;
}

// A width becomes a number of points at the curve's mean spacing.
void UVSpectrum::Recompute() {
    // Starts from the curve as it stands and replaces it, so a second call processes the processed
    // curve again.
    const int n = m_data.Count();
    if (n < 2) {
        return;
    }
    std::vector<double> x(static_cast<size_t>(n)), y(x.size());
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = m_data.XAt(i);
        y[static_cast<size_t>(i)] = m_data.YAt(i);
    }
    const double spacing = std::abs(x.back() - x.front()) / (n - 1);
    // Adding 0.5 rounds to the nearest whole number when the cast below cuts off the fraction.
    // From 200 to 400 with 201 points the spacing is 1, so a width of 4.6 becomes 5.1 and then 5
    // points. Without a width, or when the ends share one x, the stored number of points is used.
    const double points = spacing > 0.0 && m_smoothingWidth > 0.0 ? m_smoothingWidth / spacing + 0.5
                                                                  : static_cast<double>(m_smoothingPoints);
    // Limited before the cast, so that a huge width over a tiny spacing cannot overflow the int.
    m_smoothing = static_cast<int>(std::clamp(points, 0.0, static_cast<double>(n)));
    Process(x, y, m_smoothing, m_derivative);
    m_data = Itr2D(std::move(x), std::move(y));
}

MSSpectrum::MSSpectrum(Chrom3D* data, Result* result, double time) : MSSpectrum() {
    Extract(data, result, time);
}

MSSpectrum::MSSpectrum(Chrom3D* data, Result* result, int peakIndex, double time)
    : MSSpectrum(data, result, time) {
    m_peakIndex = peakIndex;
}

// The accurate masses beside the lines go with them.
void MSSpectrum::Recompute() {
    const int n = m_data.Count();
    if (n == 0 || m_threshold <= 0.0) {
        return;
    }
    double base = m_data.YAt(0);
    for (int i = 1; i < n; ++i) {
        base = std::max(base, m_data.YAt(i));
    }
    // The threshold is a percentage of the highest line: with a base of 200 and a threshold of 5,
    // lines below 10 go and a line of exactly 10 stays.
    const double least = base * m_threshold / 100.0;
    // The values are filtered only when there is one for each line; with any other count the
    // indices would not match, and they are left alone.
    const bool values = m_values.Count() == n;
    std::vector<double> x, y, v;
    for (int i = 0; i < n; ++i) {
        if (m_data.YAt(i) < least) {
            continue;
        }
        x.push_back(m_data.XAt(i));
        y.push_back(m_data.YAt(i));
        if (values) {
            v.push_back(m_values.Value(i));
        }
    }
    m_data = Itr2D(std::move(x), std::move(y));
    if (values) {
        m_values = Data1DBuffer(std::move(v));
    }
}

MSSpectrum* MSSpectrum::MakeAndFetch(IdentDate& ident, unsigned& number) {
    auto extracted = std::make_unique<MSSpectrum>();
    if (extracted->FetchExtracted(ident)) {
        // `number` is 0 for an extracted spectrum and the library's id for a library one; when
        // nothing is found it keeps the caller's value.
        number = 0;
        return extracted.release();
    }
    std::unique_ptr<MSSpectrum> s;
    MSSpectrumWiley* wiley = nullptr;
    // An object's class is fixed when it is created, so the structure is asked for before the row
    // is read.
    if (HasStructure(ident)) {
        auto w = std::make_unique<MSSpectrumWiley>();
        // Borrowed pointer to the derived object, taken before ownership moves to `s`; it stays
        // valid because the move does not relocate the object.
        wiley = w.get();
        s = std::move(w);
    } else {
        s = std::make_unique<MSSpectrum>();
    }
    if (!FetchLibrary(*s, ident, true, wiley)) {
        return nullptr;
    }
    number = s->m_library;
    return s.release();
}
