// GrpExtractTable: spectra extracted from the 3-D data of photodiode-array and mass-spectral
// chromatograms at the times its definition lists, printed as tables of their points: one
// table per chromatogram and extraction entry, in the order of the chromatograms and then of
// the entries.
#pragma once

#include "report/engine/RptGrpOf.h"
#include "report/spectra/Extract3DGrp.h"
#include "report/spectra/GrpPointsTable.h"

class DefExtractTable;
class SpectExtract;

class GrpExtractTable : public RptGrpOf<GrpExtractTable, Extract3DGrp<GrpPointsTable>> {
    DECLARE_SERIAL(GrpExtractTable)
public:
    explicit GrpExtractTable(DrawDef* def = nullptr) : RptGrpOf(def) {}
    GrpExtractTable(const GrpExtractTable& other) : RptGrpOf(other) {}
    GrpExtractTable& operator=(const GrpExtractTable& other);
    using RptGrpOf::operator=;

    CDC* Print(CDC* dc, DrawDef* def) override;
    void ResetData() override;
    int TotalProgressTicks() override { return GetNumObjs() + 1; }

    // Makes the tables of every chromatogram and entry; only with an id list.
    void LoadData(DefExtractTable* def);
    // The number of tables, loading them first.
    int GetNumObjs();

protected:
    void LoadPoints() override;

private:
    // Appends the tables of one chromatogram.
    void Extract(const DefExtractTable& def, Chrom3D& chrom, Result* result);
};
