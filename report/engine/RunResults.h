// RunResults: the runs' results that a report read for its printed runs, kept for an overlay of the
// same runs later in the report, which takes them instead of reading them again. The report's
// generation context owns it and empties it when a generation starts and ends.
#pragma once

#include "platform/win32/WinTypes.h"

#include <map>
#include <memory>

class Result;

class RunResults {
public:
    RunResults();
    RunResults(const RunResults&) = delete;
    RunResults& operator=(const RunResults&) = delete;
    ~RunResults();

    // Keeps `result`, a plain result, unless one of its id is kept.
    void Keep(std::unique_ptr<Result> result);
    // The result kept under `id`, which the caller then owns; null when none is kept.
    Result* Take(UINT id);
    void Clear();

private:
    std::map<UINT, std::unique_ptr<Result>> m_kept;
};
