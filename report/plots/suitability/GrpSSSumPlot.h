// GrpSSSumPlot: the system-suitability summary plots. One row query over the reported
// objects is cut into groups of injections (per channel, per named peak); every group is one
// plot of the plotted field's values with the suitability limits that the group's processing
// method sets for its component, and a fitted or mean line. A plot is printed when the
// report's peak filter takes its peak.
#pragma once

#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDefs.h"
#include "report/engine/RptGrpOf.h"
#include "report/plots/suitability/PlotLimit.h"

class DefSSSumPlot;
class ProcMeth;

class GrpSSSumPlot : public RptGrpOf<GrpSSSumPlot> {
    DECLARE_SERIAL(GrpSSSumPlot)
public:
    explicit GrpSSSumPlot(DrawDef* def = nullptr);
    GrpSSSumPlot(const GrpSSSumPlot& other);
    ~GrpSSSumPlot() override;
    GrpSSSumPlot& operator=(const GrpSSSumPlot& other);
    using RptGrpOf::operator=;

    void ResetData() override;
    int TotalProgressTicks() override;
    // The classes whose rows reach the tables of the plotted fields.
    bool TakesClass(int dbClass) const override;
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    const RowArrays& Groups() const { return m_groups; }
    const PlotLimits& Limits() const { return m_limits; }
    int CurrentSeries() const { return m_currentSeries; }
    void CurrentSeries(int series) { m_currentSeries = series; }
    int IsPreview() const { return m_preview; }

protected:
    void LoadData(DefSSSumPlot* def);
    int DetermineDataType(DefSSSumPlot* def);
    void CheckForRequiredCols(DefSSSumPlot* def, FieldDefPtrs& query, FieldDefPtrs& order);
    void SynchOffsets(DefSSSumPlot* def, FieldDefPtrs& query);
    void FindGroupByRows(DefSSSumPlot* def, FieldDefPtrs& query, RowArray& rows);
    void FindLimits(DefSSSumPlot* def, FieldDefPtrs& query, RowArray& rows);
    void FindFit(DefSSSumPlot* def, FieldDefPtrs& query, RowArray* group, PlotLimit* limit);
    ProcMeth* FetchProcMth(DefSSSumPlot* def, FieldDefPtrs& query, RowArray& group);
    void DeterminePlotTitle(DefSSSumPlot* def);
    int IsPeakOk(int group);
    void FindFirstPeak();

    int m_currentSeries = 0;
    int m_chromLevel = 0;
    int m_peakLevel = 0;
    int m_preview = 0;
    RowArrays m_groups;      // each group owns its rows
    FieldDefPtrs m_query{1}; // the columns of the row query
    PlotLimits m_limits{1};  // one per group

private:
    void MakePreviewRows(DefSSSumPlot* def, RowArray& rows);
    void CopyLimits(DefSSSumPlot* def, const CString& peakName, const ProcMeth* method, PlotLimit* limit);
    CString FirstText(int group, UINT id) const;
};
