// The GPC distribution plot groups: the molecular-weight distributions of GPC peaks, one plot
// per peak or all peaks overlaid in one plot. Before a result's peaks are taken, its
// distributions are made again with the current processing. GrpGPCDistPlot draws the
// distribution, general distribution and light-scattering plots; GrpGPCVLawPlot the
// viscosity-law plot, with the same data, drawable and legends.
#pragma once

#include "platform/datamodel/results/Peaks.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/Ids.h"
#include "report/engine/RptGrp.h"
#include "report/engine/RptRecords.h"

#include <vector>

class CStringArray;
class DefGPCDistPlot;
class PeakGPC;
class Result;
class RowArray;

class GrpGPCDistPlot : public RptGrp {
    DECLARE_SERIAL(GrpGPCDistPlot)
public:
    explicit GrpGPCDistPlot(DrawDef* def = nullptr);
    GrpGPCDistPlot(const GrpGPCDistPlot& other);
    ~GrpGPCDistPlot() override;
    virtual GrpGPCDistPlot& operator=(const GrpGPCDistPlot& other);
    RptGrp& operator=(const RptGrp& other) override;
    RptGrp* Clone() const override { return new GrpGPCDistPlot(*this); }
    void Serialize(CArchive& ar) override;

    void ResetData() override;
    int TotalProgressTicks() override;
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    // The string at the position of `id` in `ids` (its first match); empty when it is absent.
    static CString GetNameFromId(CStringArray& names, Ids& ids, unsigned int id);

    int NumPeaks() const { return m_peaks->GetSize(); }
    PeakGPC* GetPeak(int i) const;
    const LegendLines& Legends() const { return m_legends; }
    int CurrentIndex() const { return m_index; }

protected:
    virtual void BuildLegends(DefGPCDistPlot* def, LegendLines& lines);
    // Whether the project allows the plot; else the placeholder goes to *out.
    virtual bool PassesGate(CDC* dc, DrawDef* def, CDC** out);

    int GetNumObjs();
    void LoadData(int progress);
    void LoadPeaks(Ids& resultIds, Ids& peakIds, int progress);
    void LoadPeakInfo(Ids& resultIds, FieldDefPtrs& query, FieldDefPtrs& display, RowArray& rows);
    void CheckForRequiredCols(DefGPCDistPlot* def, FieldDefPtrs& query, FieldDefPtrs& display);
    LegendLine* MakeLegend(PeakGPC* peak, FieldDefPtrs& query, FieldDefPtrs& display, RowArray& rows);
    void* FindPeakRow(PeakGPC* peak, FieldDefPtrs& query, RowArray& rows);
    int IsPeakOk(int k);
    void FindFirstPeak();

private:
    // The legend line of peak k, or null when it has none.
    LegendLine* LineOfPeak(int k) const;
    // Takes the result's GPC peaks that carry a distribution (and are asked for).
    void TakePeaks(Result& result, Ids& peakIds, FieldDefPtrs& query, FieldDefPtrs& display, RowArray& rows);
    // The overlay's legend pens: those the drawable gives the peaks' curves.
    void SetOverlayPens(DefGPCDistPlot* def);
    bool IsViscosityLaw() const;

    Peaks* m_peaks;
    Ids m_given; // the results that gave a distribution or were said to fail
    LegendLines m_legends{1};
    int m_index = 0;
    // Per loaded peak, the position of its legend line, or -1 when it has none.
    std::vector<int> m_lineOfPeak;
};

class GrpGPCVLawPlot : public GrpGPCDistPlot {
    DECLARE_SERIAL(GrpGPCVLawPlot)
public:
    explicit GrpGPCVLawPlot(DrawDef* def = nullptr) : GrpGPCDistPlot(def) {}
    GrpGPCVLawPlot(const GrpGPCVLawPlot& other) : GrpGPCDistPlot(other) {}
    virtual GrpGPCVLawPlot& operator=(const GrpGPCVLawPlot& other);
    RptGrp& operator=(const RptGrp& other) override;
    RptGrp* Clone() const override { return new GrpGPCVLawPlot(*this); }
    void Serialize(CArchive& ar) override;

protected:
    // Only the viscometry option allows the plot.
    bool PassesGate(CDC* dc, DrawDef* def, CDC** out) override;
};
