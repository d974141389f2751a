#include "platform/datamodel/signals/Chrom2D.h"

#include "platform/datamodel/signals/BlobValues.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/SqlBlob.h"
#include "platform/framework/database/SqlDialect.h"

#include <cmath>

IMPLEMENT_DYNAMIC(Chrom2D, ChromDB)
IMPLEMENT_DYNAMIC(Chrom2DFake, Chrom2D)

bool Chrom2D::FetchRow(UINT id) {
    double start = 0.0, end = 0.0, rate = 0.0;
    int points = 0;
    int acq = 0;
    CString storage;
    // The samples are read apart, where they lie; the row gives only how they are stored.
    const std::string sql = "SELECT id, injection_id, name, type, channel, start_time, end_time, sample_rate, "
                            "points, units, acq_param, " +
                            SqlDialect::Storage("y_data") + " FROM chromatogram WHERE id = :id";
    DbQuery query(sql.c_str());
    query.In(":id", id)
        .Out(m_id)
        .Out(m_injectionId)
        .Out(m_name)
        .Out(m_type)
        .Out(m_channel)
        .Out(start)
        .Out(end);
    query.Out(rate).Out(points).Out(m_label).Out(acq).Out(storage);
    if (!query.First()) {
        return false;
    }
    m_startTime = static_cast<float>(start);
    m_endTime = static_cast<float>(end);
    m_acqParam = static_cast<BYTE>(acq != 0);
    zvr::win32::LargeVector<float> y;
    const bool stored = storage == "blob" || storage == "text";
    if (!stored || points < 0 || rate <= 0.0 ||
        !zvr::blob::Floats(SqlBlob("chromatogram", "y_data", id), y, points)) {
        m_curve = *std::unique_ptr<Itr2D>(Itr2D::MakeFailed());
        return true;
    }
    SetStoredCurve(start, rate, std::move(y));
    return true;
}

bool Chrom2D::Fetch(UINT id) {
    return FetchRow(id);
}

void Chrom2D::SetCurve(double start, double rate, std::vector<double> y) {
    const int n = static_cast<int>(y.size());
    m_curve = Itr2D(new Data1DLinear(start, 1.0 / rate, n), std::move(y));
}

void Chrom2D::SetStoredCurve(double start, double rate, zvr::win32::LargeVector<float> y) {
    const int n = static_cast<int>(y.size());
    m_curve = Itr2D::OfFloats(new Data1DLinear(start, 1.0 / rate, n), std::move(y));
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
