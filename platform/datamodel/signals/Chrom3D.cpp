/*
 * Loads a chromatogram's grid of times by spectral values beside its channel and hands out copies,
 * sections and single spectra of it. The row comes before the grid, because ReadGrid looks the
 * grid up by m_id; FetchGrid takes that row from an object read earlier instead of querying again.
 * ReadGrid fills m_grid only once the stated counts, the storage, the axes and the samples agree.
 * Read and SpectrumAt then work on m_grid alone, while the dark spectrum has a query of its own.
 */
#include "platform/datamodel/signals/Chrom3D.h"

#include "platform/datamodel/signals/BlobValues.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/SqlBlob.h"
#include "platform/framework/database/SqlDialect.h"

#include <climits>
#include <cstdint>

IMPLEMENT_DYNAMIC(Chrom3D, Chrom2D)
IMPLEMENT_DYNCREATE(Chrom3DPDA, Chrom3D)
IMPLEMENT_DYNCREATE(Chrom3DMS, Chrom3D)

bool Chrom3D::Fetch(UINT id) {
    if (!FetchRow(id)) {
        return false;
    }
    ReadGrid();
    return true;
}

void Chrom3D::FetchGrid(const Chrom2D& row) {
    // Copies the whole Chrom2D part, id and stored-curve details included, so it must come before
    // the two reads that depend on them.
    static_cast<Chrom2D&>(*this) = row;
    ReadCurve();
    ReadGrid();
}

void Chrom3D::ReadGrid() {
    const UINT id = m_id;
    int xCount = 0, zCount = 0;
    std::vector<BYTE> xData, zData;
    CString storage;
    // The grid is read apart, where it lies, and kept as the floats it is stored as.
    const std::string sql = "SELECT x_count, z_count, x_data, z_data, " + SqlDialect::Storage("grid") +
                            " FROM chrom3d WHERE chrom_id = :id";
    DbQuery query(sql.c_str());
    query.In(":id", id).Out(xCount).Out(zCount).Out(xData).Out(zData).Out(storage);
    if (!query.First())
        return;
    std::vector<double> x, z;
    Data1DBuffer values;
    CString damage;
    // The product is taken in 64 bits so that it cannot overflow before the test: 50000 by 50000
    // is 2500000000, above INT_MAX, and is refused. Later branches rely on this one, since the
    // axis lengths and the sample count are computed from the two counts. The samples, the largest
    // part, are read last.
    if (xCount <= 0 || zCount <= 0 || static_cast<int64_t>(xCount) * zCount > INT_MAX)
        damage.Format("it states %d by %d values", xCount, zCount);
    else if (storage != "blob" && storage != "text")
        damage.Format("it is stored as %s, not as numbers", (LPCTSTR)storage);
    else if (!zvr::blob::Doubles(xData, x, xCount) || !zvr::blob::Doubles(zData, z, zCount))
        damage = "its axes are not the lengths it states";
    else if (!ReadSamples(SqlBlob("chrom3d", "grid", id), static_cast<long>(xCount) * zCount, values))
        damage.Format("its stored values are not the %d by %d it states", xCount, zCount);
    if (!damage.IsEmpty()) {
        ReportDamaged("3-D data", damage);
        return;
    }
    // Values that cannot be drawn are reported; the plots leave them out and draw the rest.
    if (const char* undrawable = UndrawableValues(values))
        ReportDamaged("3-D data", CString("it has ") + undrawable);
    m_grid = Itr3D(new Data1DBuffer(std::move(x)), new Data1DBuffer(std::move(z)), std::move(values));
}

Itr3D* Chrom3D::Read() const {
    return new Itr3D(m_grid);
}

Itr3D* Chrom3D::Read(double xFrom, double xTo, double zFrom, double zTo) const {
    return new Itr3D(&m_grid, xFrom, xTo, zFrom, zTo);
}

Itr2D Chrom3D::SpectrumAt(double time) const {
    if (m_grid.IsEmpty()) {
        return Itr2D();
    }
    // The nearest stored time is used without interpolation: with times 1.0 and 1.1, asking for
    // 1.04 gives the spectrum at 1.0.
    const int row = m_grid.XAxis()->ClosestIndexOfValue(time);
    std::vector<double> y(static_cast<size_t>(m_grid.ZCount()));
    m_grid.ReadChunkOfZ(y.data(), row, 0, m_grid.ZCount());
    return Itr2D(m_grid.ZAxis()->Clone(), std::move(y));
}

Itr2D* Chrom3DPDA::ReadDarkSpectrum() const {
    int points = 0;
    std::vector<BYTE> xData, yData;
    DbQuery query("SELECT points, x_data, y_data FROM chrom3d_dark WHERE chrom_id = :id");
    query.In(":id", m_id).Out(points).Out(xData).Out(yData);
    std::vector<double> x, y;
    // The tests run left to right, so the values are decoded only for a row that was found and
    // states a positive count.
    if (!query.First() || points <= 0 || !zvr::blob::Doubles(xData, x, points) ||
        !zvr::blob::Doubles(yData, y, points))
        return nullptr;
    return new Itr2D(std::move(x), std::move(y));
}
