// GrpPatternResult: the pattern record of a pattern-match result as a block of labelled
// fields under a heading naming the sample, one block per result; the definition's legend
// fields describe the reference chromatogram in the record's label line.
#pragma once

#include "report/engine/RptGrpOf.h"
#include "report/tables/PatResultGrp.h"

#include <algorithm>

class GrpPatternResult : public RptGrpOf<GrpPatternResult, PatResultGrp> {
    DECLARE_SERIAL(GrpPatternResult)
public:
    explicit GrpPatternResult(DrawDef* def = nullptr) : RptGrpOf(def) {}
    GrpPatternResult(const GrpPatternResult& other) = default;
    GrpPatternResult& operator=(const GrpPatternResult& other) = default;
    using RptGrpOf::operator=;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    CDC* Print(CDC* dc, DrawDef* def) override;
    int TotalProgressTicks() override { return 2 * std::max(GetNumObjs(), 0); }

    // The number of results to report, cached until the data is reset.
    int GetNumObjs();
    void LoadData(int index);

private:
    // The label line: the legend line of the reference chromatogram from the legend fields.
    void LabelReference();
};
