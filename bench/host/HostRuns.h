// The report host run as a user runs it, a process per job, for the host's benchmarks: its time and its
// peak memory.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace zvr::bench {

// Runs `args` (the program first) with its output thrown away, and its messages too unless `messages`;
// false when it could not start or failed. `peak`: its peak memory in bytes.
bool RunHost(const std::vector<std::string>& args, long& peak, bool messages = true);

// Times each of the state's iterations as one run of `args`, as RunHost runs it; the highest peak memory
// of the runs, or 0 with the state skipped when a run failed.
long TimeHostRuns(benchmark::State& state, const std::vector<std::string>& args, bool messages = true);

} // namespace zvr::bench
