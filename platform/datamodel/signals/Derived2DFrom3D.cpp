/*
 * Computes a two-dimensional chromatogram from a 3-D grid by reducing a spectral band to one value
 * at each time. The constructor does all the work: it copies the run's identity, builds the legend
 * text, tests the request with TestForValidRange, and only then fills the inherited curve. The
 * same test is open to callers, who can learn from its code why a curve would stay empty.
 */
#include "platform/datamodel/signals/Derived2DFrom3D.h"

#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/signals/Chrom3D.h"

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(Derived2DFrom3D, Chrom2D)

namespace {

// Null marks an unknown operator, and TestForValidRange relies on that; a new operator needs a
// case here as well as in Reduce.
const char* OperatorName(int op) {
    switch (op) {
    case Derived2DFrom3D::OpMean: return "Mean";
    case Derived2DFrom3D::OpSum: return "Sum";
    case Derived2DFrom3D::OpMax: return "Max";
    default: return nullptr;
    }
}

// `band` must not be empty: the maximum dereferences an iterator into it and the mean divides by
// its size.
double Reduce(int op, const std::vector<double>& band) {
    switch (op) {
    case Derived2DFrom3D::OpMax: return *std::max_element(band.begin(), band.end());
    case Derived2DFrom3D::OpSum:
    case Derived2DFrom3D::OpMean: {
        double sum = 0.0;
        for (double v : band)
            sum += v;
        return op == Derived2DFrom3D::OpSum ? sum : sum / static_cast<double>(band.size());
    }
    default: return 0.0;
    }
}

} // namespace

int Derived2DFrom3D::TestForValidRange(const Chrom3D& data, int op, double start, double end,
                                       double reference) {
    const Data1D* times = data.TimeAxis();
    const Data1D* z = data.SpectralAxis();
    if (!times || !z || times->Count() == 0 || z->Count() == 0)
        return RangeNoData;
    if (!OperatorName(op))
        return RangeOperator;
    // The indices are not needed here; InsideRange is called for its answer whether the band holds
    // a point of the axis.
    int first = 0, last = -1;
    if (!z->ValidValue(start) || !z->ValidValue(end) || !z->InsideRange(start, end, first, last))
        return RangeBand;
    if (reference != 0.0 && !z->ValidValue(reference))
        return RangeReference;
    return RangeValid;
}

int Derived2DFrom3D::TestForValidRange(const Chrom3D& data, const Chan2DDerived& channel) {
    return TestForValidRange(data, channel.m_operator, channel.m_start, channel.m_end, channel.m_refValue);
}

Derived2DFrom3D::Derived2DFrom3D(const Chrom3D& data, const CString& name, int op, double start, double end,
                                 double reference) {
    m_id = data.m_id;
    m_injectionId = data.m_injectionId;
    m_name = name;
    m_channel = data.m_channel;
    m_label = data.m_label;
    const char* unit = data.Type() == TypeMS ? "m/z" : "nm";
    const char* opName = OperatorName(op);
    // The label orders the ends itself, so a band given as 260 to 240 with reference 350 reads
    // "Mean 240.0-260.0 nm ref. 350.0 nm". It is built before the range test, so a refused request
    // still has a legend text.
    m_labelText.Format("%s %.1f-%.1f %s", opName ? opName : "?", std::min(start, end), std::max(start, end),
                       unit);
    if (reference != 0.0) {
        CString ref;
        ref.Format(" ref. %.1f %s", reference, unit);
        m_labelText += ref;
    }
    if (TestForValidRange(data, op, start, end, reference) != RangeValid)
        return;
    const Data1D* times = data.TimeAxis();
    const Data1D* z = data.SpectralAxis();
    int first = 0, last = -1;
    // The result can be ignored, because the test above has already accepted the same band.
    z->InsideRange(start, end, first, last);
    const int refIndex = reference != 0.0 ? z->ClosestIndexOfValue(reference) : -1;
    const std::unique_ptr<Itr3D> grid(data.Read());
    std::vector<double> band(static_cast<size_t>(last - first + 1));
    std::vector<double> y(static_cast<size_t>(grid->XCount()));
    for (int i = 0; i < grid->XCount(); ++i) {
        grid->ReadChunkOfZ(band.data(), i, first, static_cast<int>(band.size()));
        // The reference is taken off once, after the reduction. Band values 2, 4 and 6 with a
        // reference value of 1 give 3 for the mean, 11 for the sum and 5 for the maximum.
        y[static_cast<size_t>(i)] = Reduce(op, band) - (refIndex >= 0 ? grid->Y(i, refIndex) : 0.0);
    }
    m_curve = Itr2D(times->Clone(), std::move(y));
    m_startTime = static_cast<float>(times->First());
    m_endTime = static_cast<float>(times->Last());
}
