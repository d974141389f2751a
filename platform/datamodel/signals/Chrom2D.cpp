#include "platform/datamodel/signals/Chrom2D.h"

#include "platform/datamodel/signals/BlobValues.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/curves/Itr2DBunching.h"
#include "platform/framework/database/SqlBlob.h"
#include "platform/framework/database/SqlDialect.h"
#include "platform/framework/ui/MsgBoard.h"

#include <cmath>

IMPLEMENT_DYNAMIC(Chrom2D, ChromDB)
IMPLEMENT_DYNAMIC(Chrom2DFake, Chrom2D)

bool Chrom2D::ReadSamples(const SqlBlob& blob, long count, Data1DBuffer& samples) {
    // The index of the samples' extremes is built behind the read, each piece as soon as it is
    // in: by the time the last piece is in, little is left to index.
    zvr::win32::LargeVector<float> values;
    Data1DBuffer::FloatsIndex index(count > 0 ? static_cast<size_t>(count) : 0);
    if (!zvr::blob::Floats(blob, values, count,
                           [&](const float* y, size_t, size_t end) { index.Filled(y, end); }))
        return false;
    samples = Data1DBuffer::OfFloats(std::move(values), std::move(index));
    return true;
}

const char* Chrom2D::UndrawableValues(const Data1DBuffer& samples) {
    // An infinite sample is the least or the greatest; NaN takes no part in the extremes, so where
    // there is nothing else they fall on a NaN.
    if (samples.Count() == 0)
        return "no values that are numbers";
    int minAt = 0, maxAt = 0;
    samples.Extremes(0, samples.Count(), minAt, maxAt);
    const double least = samples.Value(minAt), greatest = samples.Value(maxAt);
    if (std::isinf(least) || std::isinf(greatest))
        return "infinite values";
    return std::isnan(least) ? "no values that are numbers" : nullptr;
}

void Chrom2D::ReportDamaged(const char* what, const CString& why) {
    m_damaged = true;
    CString text;
    text.Format("chromatogram %u \"%s\": its %s is damaged: %s", m_id, (LPCTSTR)m_name, what, (LPCTSTR)why);
    MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
}

bool Chrom2D::FetchRow(UINT id, bool curve) {
    double end = 0.0;
    int acq = 0;
    int lengthNull = 0;
    int length = 0; // a stored value is under 2 GB on either engine
    StoredCurve stored;
    // The samples are read apart, where they lie; the row gives only how they are stored.
    const std::string sql =
        "SELECT id, injection_id, name, type, channel, start_time, end_time, sample_rate, "
        "points, units, acq_param, " +
        SqlDialect::Storage("y_data") + ", " + SqlDialect::StoredLength("y_data") +
        " FROM chromatogram WHERE id = :id";
    DbQuery query(sql.c_str());
    query.In(":id", id)
        .Out(m_id)
        .Out(m_injectionId)
        .Out(m_name)
        .Out(m_type)
        .Out(m_channel)
        .Out(stored.start)
        .Out(end);
    query.Out(stored.rate).Out(stored.points).Out(m_label).Out(acq).Out(stored.storage);
    query.Out(length, &lengthNull);
    if (!query.First()) {
        return false;
    }
    stored.bytes = lengthNull ? -1 : length;
    m_stored = stored;
    m_startTime = static_cast<float>(stored.start);
    m_endTime = static_cast<float>(end);
    m_acqParam = static_cast<BYTE>(acq != 0);
    m_curve = Itr2D();
    m_curveFreed = true;
    if (curve) {
        ReadCurve();
    }
    return true;
}

void Chrom2D::ReadStoredCurve() {
    const StoredCurve& stored = m_stored;
    Data1DBuffer y;
    CString damage;
    if (stored.storage != "blob" && stored.storage != "text")
        damage.Format("it is stored as %s, not as numbers", (LPCTSTR)stored.storage);
    else if (stored.points < 0)
        damage.Format("it states %d points", stored.points);
    else if (!(stored.rate > 0.0) || !std::isfinite(stored.rate))
        damage.Format("it states a sample rate of %g", stored.rate);
    else if (!ReadSamples(SqlBlob("chromatogram", "y_data", m_id, stored.bytes), stored.points, y))
        damage.Format("its stored samples are not the %d it states", stored.points);
    if (!damage.IsEmpty()) {
        ReportDamaged("curve", damage);
        m_curve = *std::unique_ptr<Itr2D>(Itr2D::MakeFailed());
        return;
    }
    // Samples that cannot be drawn are read as they are stored, and reported.
    if (y.Count() == 0)
        ReportDamaged("curve", "it holds no samples");
    else if (const char* undrawable = UndrawableValues(y))
        ReportDamaged("curve", CString("it has ") + undrawable);
    SetStoredCurve(stored.start, stored.rate, std::move(y));
}

bool Chrom2D::Fetch(UINT id, bool curve) {
    return FetchRow(id, curve);
}

void Chrom2D::SetCurve(double start, double rate, std::vector<double> y) {
    const int n = static_cast<int>(y.size());
    m_curve = Itr2D(new Data1DLinear(start, 1.0 / rate, n), std::move(y));
}

void Chrom2D::SetStoredCurve(double start, double rate, Data1DBuffer y) {
    const int n = y.Count();
    m_curve = Itr2D(new Data1DLinear(start, 1.0 / rate, n), std::move(y));
}

void Chrom2D::FreeCurve() {
    // Read again, a damaged curve would be reported again; one not read from a row cannot be read.
    if (m_damaged || m_stored.storage.IsEmpty())
        return;
    m_curve = Itr2D();
    m_curveFreed = true;
}

void Chrom2D::ReadCurve() {
    if (!m_curveFreed)
        return;
    m_curveFreed = false;
    ReadStoredCurve();
}

void Chrom2D::ReduceCurve(int points) {
    if (m_curve.Count() > points)
        m_curve = Itr2DBunching(&m_curve, m_curve.XAt(0), m_curve.XAt(m_curve.Count() - 1), points);
}

Itr2D* Chrom2D::Read() const {
    return new Itr2D(m_curve);
}

Itr2D* Chrom2D::Read(double from, double to) const {
    return new Itr2D(&m_curve, from, to);
}

Chrom2DFake::Chrom2DFake() {
    m_name = "Preview";
    m_label = "mV";
    ACFill(1.0f);
}

void Chrom2DFake::ACFill(float scale) {
    constexpr int kPoints = 1000;
    constexpr double kPeaks[][3] = {
        {0.2, 0.02, 80.0}, {0.45, 0.025, 40.0}, {0.6, 0.02, 100.0}, {0.8, 0.03, 25.0}};
    std::vector<double> y(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double t = static_cast<double>(i) / (kPoints - 1);
        double v = 2.0 + 3.0 * t;
        for (const auto& p : kPeaks) {
            v += scale * p[2] * std::exp(-0.5 * (t - p[0]) * (t - p[0]) / (p[1] * p[1]));
        }
        y[static_cast<size_t>(i)] = v;
    }
    m_startTime = 0.0f;
    m_endTime = 1.0f;
    SetCurve(0.0, kPoints - 1, std::move(y));
}
