// GrpSpectraTable: library spectra (UV or mass) as tables of their points, one table per
// spectrum, each under the definition's title and a line naming the spectrum.
#pragma once

#include "report/engine/RptGrpOf.h"
#include "report/spectra/GrpPointsTable.h"
#include "report/spectra/LibSpectrumIds.h"

class DefSpectraTable;
class Spectrum;

class GrpSpectraTable : public RptGrpOf<GrpSpectraTable, GrpPointsTable> {
    DECLARE_SERIAL(GrpSpectraTable)
public:
    explicit GrpSpectraTable(DrawDef* def = nullptr) : RptGrpOf(def) {}
    GrpSpectraTable(const GrpSpectraTable& other) : RptGrpOf(other) {}
    GrpSpectraTable& operator=(const GrpSpectraTable& other);
    using RptGrpOf::operator=;

    CDC* Print(CDC* dc, DrawDef* def) override;
    void ResetData() override;
    int TotalProgressTicks() override;

    // The number of spectra to report, each once, counted from the run's ids until the data
    // is reset.
    int GetNumObjs();
    // Makes the point table of every spectrum; one progress step each when `progress`.
    void LoadData(DefSpectraTable* def, int progress);
    const IdentDates& SpectrumIds() const { return m_ids.Idents(); }

protected:
    void LoadPoints() override;

private:
    LibSpectrumIds m_ids;
};
