// GrpPatBadTimeTable: the time regions in which a pattern match's sample leaves the pattern's
// limits, one table per result with a row per region, under the definition's title and a
// line naming the sample.
#pragma once

#include "report/engine/RptGrpOf.h"
#include "report/tables/PatResultGrp.h"

#include <algorithm>

class DefPatBadTimeTable;
class PatMatchRegionResults;

class GrpPatBadTimeTable : public RptGrpOf<GrpPatBadTimeTable, PatResultGrp> {
    DECLARE_SERIAL(GrpPatBadTimeTable)
public:
    explicit GrpPatBadTimeTable(DrawDef* def = nullptr) : RptGrpOf(def) {}
    GrpPatBadTimeTable(const GrpPatBadTimeTable& other) = default;
    GrpPatBadTimeTable& operator=(const GrpPatBadTimeTable& other) = default;
    using RptGrpOf::operator=;

    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;
    CDC* Print(CDC* dc, DrawDef* def) override;
    int TotalProgressTicks() override { return 2 * std::max(GetNumObjs(), 0) + 1; }

    // The number of results to report, cached until the data is reset.
    int GetNumObjs();
    void LoadData(int index);
    // Points the columns of `def` at the values of the region records.
    static void PatchOffsets(PatMatchRegionResults& regions, DefPatBadTimeTable* def);
};
