// GrpSpecIndex: the spectrum index of photodiode-array and mass-spectral runs. One half of the
// group's rectangle holds the index plot, the other the run's chromatogram with the index's
// marks; one such pair per reported run, or, in the window-by-peaks mode, one per group of
// peaks.
#pragma once

#include "platform/framework/types/FRect.h"
#include "platform/framework/types/Ids.h"
#include "platform/framework/types/Missing.h"
#include "report/engine/RptGrpOf.h"
#include "report/engine/RptRecords.h"

#include <utility>
#include <vector>

class Chrom3D;
class DefSpecIndex;
class Result;

class GrpSpecIndex : public RptGrpOf<GrpSpecIndex> {
    DECLARE_SERIAL(GrpSpecIndex)
public:
    explicit GrpSpecIndex(DrawDef* def = nullptr) : RptGrpOf(def) {}
    GrpSpecIndex(const GrpSpecIndex& other) : RptGrpOf(other) {}
    ~GrpSpecIndex() override;
    GrpSpecIndex& operator=(const GrpSpecIndex& other) {
        RptGrp::operator=(other);
        return *this;
    }
    using RptGrpOf::operator=;

    void ResetData() override;
    int TotalProgressTicks() override { return 2 * GetNumObjs(); }
    bool TakesClass(int dbClass) const override { return IsRunClass(dbClass); }
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    Chrom3D* Data() const { return m_data; }
    Result* GetResult() const { return m_result; }
    const Ids& ChromIds() const { return m_chromIds; }
    const Ids& ResultIds() const { return m_resultIds; }
    double WindowStart() const { return m_windowStart; }
    double WindowEnd() const { return m_windowEnd; }

    // The index plot's half of `rect` by placement side (0 top, 1 left, 2 bottom, 3 right);
    // the chromatogram takes the other half.
    static void SplitRect(const CRect& rect, int side, CRect& index, CRect& chrom);

protected:
    int GetNumObjs();
    void LoadData(int index);
    // The window from the start of peak `first` to the end of the last of `count` peaks.
    void CalcPeakTimes(Result* result, int first, int count);

private:
    void ListRuns(const Ids& ordered, int dbClass);
    void LoadRun(int index);
    // Drops the loaded run and its window; the run list and count stay.
    void ReleaseRun();
    CDC* PrintRun(CDC* dc, DrawDef* def, DefSpecIndex* indexDef, const CPoint& saved);
    FRect Window(DefSpecIndex* def);

    LegendLines m_legends{1};
    Chrom3D* m_data = nullptr;
    Result* m_result = nullptr;
    // The runs to report, in report order; a result report keeps each result id at the index
    // of its chromatogram id.
    Ids m_chromIds;
    Ids m_resultIds;
    // The ids left out of the list with their message, told when the report prints.
    std::vector<std::pair<UINT, UINT>> m_refused;
    int m_count = -1;
    double m_windowStart = kMissing;
    double m_windowEnd = kMissing;
};
