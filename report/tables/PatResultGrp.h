// PatResultGrp: what the report groups of pattern-match results share: the results to report
// (each once, in report order), the result loaded (owned unless it is the run's explicit
// object) with its pattern record, and the failure entries of a result that cannot be read.
#pragma once

#include "platform/framework/types/Ids.h"
#include "report/engine/RptGrp.h"

#include <memory>

class Result;
class SweepTool;

class PatResultGrp : public RptGrp {
public:
    explicit PatResultGrp(DrawDef* def = nullptr);
    // A copy reports nothing yet: it shares the definition's settings, not the data.
    PatResultGrp(const PatResultGrp& other);
    PatResultGrp& operator=(const PatResultGrp& other);
    ~PatResultGrp() override;

    void ResetData() override;
    // Pattern matches are reported of results alone.
    bool TakesClass(int dbClass) const override;

    const Result* GetResult() const { return m_result; }
    const SweepTool* GetPattern() const { return m_pattern.get(); }
    const Ids& ResultIds() const { return m_resultIds; }

protected:
    // The count, cached until the data is reset: `explicitCount` for the run's explicit
    // object, `previewCount` in the design preview, else the run's results, ordered and each
    // taken once (0 for ids of any other class).
    int CountResults(int explicitCount, int previewCount);
    // Loads result `index` with its pattern record: the run's explicit object when it is a
    // result (anything else loads nothing), else the result read by its id; one that cannot
    // be read is logged as `failure` with its id, then where it happened, and so is one without
    // a pattern record.
    void LoadResult(int index, UINT failure);
    // A result read by its id that has no pattern record is logged with this message: a
    // report of it would print nothing and pass for complete.
    static constexpr UINT kNoPatternMatch = 16679;
    // Drops the loaded result; the count stays.
    void DropResult();

    Result* m_result = nullptr;
    std::unique_ptr<SweepTool> m_pattern; // the result's pattern record, null when it has none
    Ids m_resultIds;
    int m_count = -1;
};
