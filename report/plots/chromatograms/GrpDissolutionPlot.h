// GrpDissolutionPlot: the report group of the dissolution plot. It fetches the dissolution rows
// of the reported results (component, bath, vessel, channel, sampling time, dissolved amount
// and percent, result id), cuts them into row groups, one plot each, and draws every plot with
// one DissGrob per series (bath and vessel) in a DissDrawable, with a legend line per series
// and, on request, one with the baths' claimed amounts.
#pragma once

#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/fields/FieldIds.h"
#include "report/engine/RptGrpOf.h"
#include "report/engine/RptRecords.h"

class DefDissolutionPlot;

class GrpDissolutionPlot : public RptGrpOf<GrpDissolutionPlot> {
    DECLARE_SERIAL(GrpDissolutionPlot)
public:
    // Field ids of the required query columns.
    enum : UINT {
        NameField = FieldIds::PeakName,
        BathField = FieldIds::DissBath,
        ChannelField = FieldIds::Channel,
        VesselField = FieldIds::DissVessel,
        TimeField = FieldIds::DissTime,
        AmountField = FieldIds::PeakAmount,
        PctField = FieldIds::PeakPctAmount,
        ResultIdField = FieldIds::ResultId
    };
    // Series colours: overlaid series take pens 3 to 11, then 4 to 11 again (after a pen
    // above 10 the count starts over at 3 and is raised before the next series).
    enum { FirstSeriesPen = 3, WrapAbovePen = 10 };

    explicit GrpDissolutionPlot(DrawDef* def = nullptr);
    GrpDissolutionPlot(const GrpDissolutionPlot& other);
    ~GrpDissolutionPlot() override;
    GrpDissolutionPlot& operator=(const GrpDissolutionPlot& other);
    using RptGrpOf::operator=;

    void ResetData() override;
    int TotalProgressTicks() override;
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    const RowArrays& Groups() const { return m_groups; }
    const FieldDefPtrs& Query() const { return m_query; }
    // The legend lines of the last draw, with the pen index each was drawn with.
    const LegendLines& Legends() const { return m_legends; }
    int IsPreview() const { return m_preview; }

protected:
    void LoadData(DefDissolutionPlot* def);
    void CheckForRequiredCols(DefDissolutionPlot* def, FieldDefPtrs& query, FieldDefPtrs& sort);
    void GroupDissRows(DefDissolutionPlot* def, RowArray& rows, RowArrays& groups);
    int IsPeakOk();
    void LoadLegend(DefDissolutionPlot* def, int row, int pen, LegendLines& shown);
    void LoadClaimedLegend(DefDissolutionPlot* def);
    void DeterminePlotTitle(DefDissolutionPlot* def);

private:
    const FieldDef* Field(UINT id) const;
    CString TextOf(UINT id, const void* row) const;
    int IntOf(UINT id, const void* row) const;
    void MakeDesignRows(DefDissolutionPlot* def, RowArray& rows);
    void AddSeries(DefDissolutionPlot* def, class DissDrawable& plot, LegendLines& shown);
    void AddClaimedLine(LegendLines& shown);
    RowArray* Current() const { return m_current < m_groups.GetSize() ? m_groups.GetAt(m_current) : nullptr; }

    int m_current = 0;
    int m_preview = 0;
    Ids m_sampled; // the reported runs with samplings among the rows
    RowArrays m_groups;
    FieldDefPtrs m_query{1};
    LegendLines m_legends{1};
    LegendLine* m_claimedLine = nullptr; // owned by m_legends once added; see AddClaimedLine
};
