// GrpSSRSDPlot: the system-suitability %RSD plots. One row query over the reported objects is
// cut into groups of injections (per channel, per named peak, the peaks of a channel in order
// of retention time); every group gives one series: the %RSD of each selected field over the
// group's rows. Each series is one plot, printed when the report's peak filter takes its peak.
#pragma once

#include "platform/datamodel/results/PeakReject.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDefs.h"
#include "report/engine/RptGrpOf.h"
#include "report/plots/suitability/RSDPoint.h"

class DefSSRSDPlot;

class GrpSSRSDPlot : public RptGrpOf<GrpSSRSDPlot> {
    DECLARE_SERIAL(GrpSSRSDPlot)
public:
    explicit GrpSSRSDPlot(DrawDef* def = nullptr);
    GrpSSRSDPlot(const GrpSSRSDPlot& other);
    ~GrpSSRSDPlot() override;
    virtual void LoadData(DefSSRSDPlot* def);
    GrpSSRSDPlot& operator=(const GrpSSRSDPlot& other) {
        RptGrp::operator=(other);
        return *this;
    }
    using RptGrpOf::operator=;

    void ResetData() override;
    int TotalProgressTicks() override;
    // The classes whose rows reach the tables of the plotted fields.
    bool TakesClass(int dbClass) const override;
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    const RSDPointArys& Series() const { return m_series; }
    int CurrentSeries() const { return m_currentSeries; }
    int IsPreview() const { return m_preview; }

protected:
    int DetermineDataType(DefSSRSDPlot* def);
    void CheckForRequiredCols(DefSSRSDPlot* def, FieldDefPtrs& query, FieldDefPtrs& added,
                              FieldDefPtrs& order);
    void FindGroupByRows(DefSSRSDPlot* def, FieldDefPtrs& query, RowArray& rows, RowArrays& groups);
    void FindRSDs(DefSSRSDPlot* def, FieldDefPtrs& query, RowArrays& groups);
    void FindPlotTitle(RSDPoints* series, FieldDefPtrs& query, RowArray* group);
    int IsFaulted(FieldDef* field, RowArray* group);
    int IsPeakOk(int series);
    void FindFirstPeak();

    int m_currentSeries = 0;
    int m_chromLevel = 0;
    int m_peakLevel = 0;
    int m_preview = 0;
    RSDPointArys m_series{1};

private:
    void MakePreviewRows(DefSSRSDPlot* def, FieldDefPtrs& query, RowArray& rows);
    static PeakReject Reject(const DefSSRSDPlot* def);
};
