/*
 * Gives a report group its results one at a time, each with the pattern match belonging to it.
 * CountResults settles the number and, for an id list, the ids; LoadResult then fetches by index
 * into that list, so counting must come first. The count is kept until ResetData.
 */
#include "report/tables/PatResultGrp.h"

#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "report/engine/RgAssist.h"

#include <unordered_set>

PatResultGrp::PatResultGrp(DrawDef* def) : RptGrp(def, nullptr) {}

PatResultGrp::PatResultGrp(const PatResultGrp& other) : RptGrp(other) {}

PatResultGrp& PatResultGrp::operator=(const PatResultGrp& other) {
    if (this != &other) {
        RptGrp::operator=(other);
        ResetData();
    }
    return *this;
}

PatResultGrp::~PatResultGrp() {
    PatResultGrp::ResetData();
}

bool PatResultGrp::TakesClass(int dbClass) const {
    return dbClass == DbResult;
}

void PatResultGrp::ResetData() {
    DropResult();
    m_count = -1;
}

void PatResultGrp::DropResult() {
    // The result may be the run's own object, which is not this group's to delete.
    if (!m_assist || m_result != m_assist->m_object)
        delete m_result;
    m_result = nullptr;
    m_pattern.reset();
}

int PatResultGrp::CountResults(int explicitCount, int previewCount) {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    // -1 means not yet counted, so a count of 0 is kept too.
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    case ExplicitObject: return m_count = explicitCount;
    case NoData: return m_count = previewCount;
    case IdList: break;
    }
    m_resultIds.RemoveAll();
    if (m_assist->m_dbClass != DbResult)
        return m_count = 0;
    Ids ordered;
    OrderIds(m_assist->m_ids, DbResult, ordered);
    std::unordered_set<UINT> taken;
    // Zero ids and repeats are dropped and the order kept: 5, 0, 3, 5 becomes 5, 3, a count of 2.
    for (int i = 0; i < ordered.GetSize(); ++i)
        if (ordered[i] != 0 && taken.insert(ordered[i]).second)
            m_resultIds.Add(ordered[i]);
    return m_count = m_resultIds.GetSize();
}

void PatResultGrp::LoadResult(int index, UINT failure) {
    if (!m_assist)
        return;
    switch (GetDataType()) {
    case ExplicitObject:
        DropResult();
        // The run's object may be a region of a match, which is no result: its class decides.
        if (auto* result = dynamic_cast<Result*>(m_assist->m_object)) {
            m_result = result;
            m_pattern.reset(SweepTool::FetchOfResult(result->m_id));
        }
        return;
    case NoData: return;
    case IdList: break;
    }
    DropResult();
    // The previous result is already dropped, so an index out of range leaves none loaded.
    if (index < 0 || index >= m_resultIds.GetSize())
        return;
    const UINT id = m_resultIds[index];
    m_result = Result::FetchPoly(id);
    if (!m_result) {
        LogFetchFailure(failure, id);
        return;
    }
    m_pattern.reset(SweepTool::FetchOfResult(id));
    // The result stays loaded without its pattern.
    if (!m_pattern)
        LogFetchFailure(kNoPatternMatch, id);
}
