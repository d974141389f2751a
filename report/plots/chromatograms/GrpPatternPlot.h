// GrpPatternPlot: pattern-match results, one plot per result drawn from the result's sweep,
// with a legend of the result's field values.
#pragma once

#include "platform/framework/types/Ids.h"
#include "report/engine/RptGrpOf.h"
#include "report/engine/RptRecords.h"

#include <memory>

class Result;
class SweepTool;

class GrpPatternPlot : public RptGrpOf<GrpPatternPlot> {
    DECLARE_SERIAL(GrpPatternPlot)
public:
    explicit GrpPatternPlot(DrawDef* def = nullptr);
    GrpPatternPlot(const GrpPatternPlot& other);
    ~GrpPatternPlot() override;
    GrpPatternPlot& operator=(const GrpPatternPlot& other) {
        RptGrp::operator=(other);
        return *this;
    }
    using RptGrpOf::operator=;

    void ResetData() override;
    int TotalProgressTicks() override { return 2 * GetNumObjs() + 1; }
    // Pattern matches are reported of results alone.
    bool TakesClass(int dbClass) const override;
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    Result* GetResult() const { return m_result; }
    SweepTool* Sweep() const { return m_sweep.get(); }
    const Ids& ResultIds() const { return m_resultIds; }
    const LegendLines& Legends() const { return m_legends; }

protected:
    int GetNumObjs();
    void LoadData(int index);
    void LoadLegends(Result* result, DrawDef* def);

private:
    // Drops the loaded result (deleted unless it is the context's explicit object), its sweep
    // and legends; the counted list stays.
    void ReleaseResult();

    Result* m_result = nullptr;
    bool m_ownsResult = false;
    std::unique_ptr<SweepTool> m_sweep;
    Ids m_resultIds;
    LegendLines m_legends{1};
    int m_count = -1;
};
