/*
 * Holds at most one result per id in a map; a second one of the same id, left unmoved by
 * try_emplace, is freed when Keep returns.
 */
#include "report/engine/RunResults.h"

#include "platform/datamodel/results/Result.h"

RunResults::RunResults() = default;

RunResults::~RunResults() = default;

void RunResults::Keep(std::unique_ptr<Result> result) {
    if (result)
        m_kept.try_emplace(result->m_id, std::move(result));
}

Result* RunResults::Take(UINT id) {
    const auto kept = m_kept.find(id);
    if (kept == m_kept.end())
        return nullptr;
    Result* result = kept->second.release();
    m_kept.erase(kept);
    return result;
}

void RunResults::Clear() {
    m_kept.clear();
}
