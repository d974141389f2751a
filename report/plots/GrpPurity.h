// GrpPurity: the spectral purity of the peaks of photodiode-array results. Each reported peak
// that passes the peak filter gets a group rectangle with a legend of its field values and up
// to four purity plots, one per purity pass, laid out by the definition's placement side. One
// result is loaded at a time.
#pragma once

#include "platform/datamodel/RowArray.h"
#include "platform/framework/FieldDefs.h"
#include "platform/framework/Ids.h"
#include "report/RptGrp.h"

class Chrom2D;
class DefPurity;
class Peak;
class PeakPDA;
class Result;

class GrpPurity : public RptGrp {
    DECLARE_SERIAL(GrpPurity)
public:
    explicit GrpPurity(DrawDef* def = nullptr);
    GrpPurity(const GrpPurity& other);
    ~GrpPurity() override;
    virtual GrpPurity& operator=(const GrpPurity& other);
    RptGrp& operator=(const RptGrp& other) override;
    RptGrp* Clone() const override { return new GrpPurity(*this); }

    void Serialize(CArchive& ar) override;
    void ResetData() override;
    int TotalProgressTicks() override { return 2 * GetNumObjs(); }
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    CDC* DrawLegend(CDC* dc, DefPurity* def, CRect& rect, Peak* peak);
    CDC* DrawPass(CDC* dc, DefPurity* def, int pass, CRect& rect, PeakPDA* peak);

    Result* LoadedResult() const { return m_result; }
    int CurrentPeak() const { return m_peak; }
    // The rectangles of `n` plots in `rect` by placement side; none for more than four.
    static std::vector<CRect> PassRects(const CRect& rect, int n, int side);

protected:
    int GetNumObjs();
    void LoadData(int index);
    void LoadPeakInfo();
    void CheckForRequiredCols(DefPurity* def, FieldDefPtrs& query, FieldDefPtrs& display);
    void* FindPeakRow(int peak);
    int IsPeakOk(DefPurity* def, int peak);
    void FindFirstPeak(DefPurity* def);

private:
    void Failed(UINT id, UINT object);
    PeakPDA* GetPeak(int k) const;

    FieldDefPtrs m_query{1};
    FieldDefPtrs m_display{0};
    RowArray m_rows{1};
    Chrom2D* m_chrom = nullptr;
    Result* m_result = nullptr;
    int m_peak = -1;
    Ids m_resultIds;
    int m_count = -1;
};
