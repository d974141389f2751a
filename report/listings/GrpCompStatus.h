// GrpCompStatus: the component status of mass-spectral runs, one run after another: a
// heading naming the detector and its state, then the status fields, the selected-ion
// masses and the mass calibration, each section as the definition switches it on.
#pragma once

#include "report/engine/RptGrpOf.h"

class TMDCompStatus;

class GrpCompStatus : public RptGrpOf<GrpCompStatus, RptGrp, true> {
    DECLARE_SERIAL(GrpCompStatus)
public:
    explicit GrpCompStatus(DrawDef* def = nullptr) : RptGrpOf(def, nullptr) {}
    GrpCompStatus(const GrpCompStatus& other) : RptGrpOf(other) {}
    ~GrpCompStatus() override { ResetData(); }
    // The settings only: the data is reset.
    GrpCompStatus& operator=(const GrpCompStatus& other) {
        RptGrp::operator=(other);
        return *this;
    }
    using RptGrpOf::operator=;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    CDC* Print(CDC* dc, DrawDef* def) override;
    void ResetData() override;
    int TotalProgressTicks() override;
    bool TakesClass(int dbClass) const override { return IsRunClass(dbClass); }

    // The number of runs with a status to report, cached until the data is reset.
    int GetNumObjs();
    void LoadData(int index);
    const TMDCompStatus* GetRecord() const { return m_record; }
    const Ids& GetIds() const { return m_ids; }

protected:
    // Drops the held record; the runs stay counted.
    void DropRecord();

    TMDCompStatus* m_record = nullptr; // owned unless it is the run's explicit object
    Ids m_ids;                         // chromatograms
    int m_count = -1;
};
