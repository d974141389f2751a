// GrpPeakPlot: what the per-peak plot groups of photodiode-array and mass-spectral results
// share. One result is loaded at a time, each of its peaks that passes the filter gets a plot,
// and the peak's legend comes from a row query keyed by result and peak number. GrpPurity
// and GrpMatchPlot draw the plots.
#pragma once

#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/Ids.h"
#include "report/engine/RptGrpOf.h"

class Chrom2D;
class DrawDef2D;
class Peak;
class Result;
struct PeakFilterDef;

class GrpPeakPlot : public RptGrp {
public:
    ~GrpPeakPlot() override;

    void ResetData() override;
    CDC* Print(CDC* dc, DrawDef* def) override;

    Result* LoadedResult() const { return m_result; }
    int CurrentPeak() const { return m_peak; }

protected:
    explicit GrpPeakPlot(DrawDef* def) : RptGrp(def) {}
    GrpPeakPlot(const GrpPeakPlot& other);
    GrpPeakPlot& operator=(const GrpPeakPlot& other) {
        RptGrp::operator=(other);
        return *this;
    }

    int GetNumObjs();
    void LoadData(int index);
    void LoadPeakInfo(const Ids& ids);
    void CheckForRequiredCols(DrawDef2D* def, FieldDefPtrs& query, FieldDefPtrs& display);
    void* FindPeakRow(int peak);
    // The display fields of the peak's row as legend text; empty without a row.
    CString RowText(int peak);
    int IsPeakOk(int peak);
    void FindFirstPeak();
    Peak* GetPeak(int k) const;
    // The common start of Draw: whether to draw the plot; else the DC to return is in *out.
    // The project needs `option` or `orOption`.
    bool BeginDraw(CDC* dc, DrawDef* def, CDC** out, Options option = ProjectBase::PhotodiodeArray,
                   Options orOption = ProjectBase::MassSpectra);
    const FieldDefPtrs& DisplayFields() const { return m_display; }

    // What tells the groups apart.
    virtual bool TakesResultType(int type) const = 0;
    virtual bool TakesChrom(const Chrom2D* chrom) const = 0;
    virtual const PeakFilterDef* Filter() const = 0;
    // The ids whose rows the legends come from, once a result is loaded.
    virtual const Ids& LegendIds(Ids& own) const = 0;
    // A result has been loaded (or, for a design preview, none).
    virtual void ResultLoaded(DataType) {}
    // The progress text while peak `peak` of object `object` prints.
    virtual CString PeakAction(int object, int objects, int peak, int peaks) const;

    Chrom2D* m_chrom = nullptr;
    Result* m_result = nullptr;
    int m_peak = -1;

private:
    bool IsResultOfKind(const CObject* object) const;
    // The display fields of a peak's area or height in the loaded result's channel unit, with the
    // decimals the largest of its peaks needs.
    void ShowChannelUnit();
    void Failed(UINT id, UINT object);

    FieldDefPtrs m_query{1};
    FieldDefPtrs m_display{0};
    RowArray m_rows{1};
    Ids m_resultIds;
    int m_count = -1;
};
