// GrpLCCalAvgTable: the averaged calibration levels of LC curves, one table per curve, read
// straight from the curve's level averages.
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "report/engine/RptGrpOf.h"

#include <memory>

class CalCurveLC;

class GrpLCCalAvgTable : public RptGrpOf<GrpLCCalAvgTable, RptGrp, true> {
    DECLARE_SERIAL(GrpLCCalAvgTable)
public:
    explicit GrpLCCalAvgTable(DrawDef* def = nullptr) : RptGrpOf(def, nullptr) {}
    GrpLCCalAvgTable(const GrpLCCalAvgTable& other) : RptGrpOf(other) {}
    ~GrpLCCalAvgTable() override { ResetData(); }
    // The settings only: the data is reset.
    GrpLCCalAvgTable& operator=(const GrpLCCalAvgTable& other) {
        RptGrp::operator=(other);
        return *this;
    }
    using RptGrpOf::operator=;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    CDC* Print(CDC* dc, DrawDef* def) override;
    void ResetData() override;
    int TotalProgressTicks() override { return 2 * GetNumObjs(); }

    int GetNumObjs();
    void LoadData(int index);
    const CalCurveLC* GetCurve() const { return m_curve; }

protected:
    int IsPeakOk(const CalCurveLC* curve);
    void FindFirstPeak();
    // Points the working definition's columns at the values of the level records.
    static void PatchOffsets(DefTable& def);

    CalCurveLC* m_curve = nullptr; // owned unless it is the run's explicit object
    Ids m_ids;
    Ids m_resultsWithCurves; // the reported results that gave m_ids
    int m_count = -1;
};
