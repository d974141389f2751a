#include "platform/win32/kernel/SplitRange.h"

#include <algorithm>
#include <sched.h>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace zvr::win32 {

namespace {

// Of `processors`, those that no runnable thread but the calling one wants now. The fourth field
// of /proc/loadavg ("0.52 0.40 0.31 3/250 1234") counts the runnable threads, the calling one
// among them. All of them when it cannot be read.
int IdleProcessors(int processors) {
    std::ifstream loadavg("/proc/loadavg");
    double average = 0.0;
    int runnable = 0;
    if (!(loadavg >> average >> average >> average >> runnable))
        return processors;
    return std::clamp(processors - runnable + 1, 1, processors);
}

// The processors the calling thread may run on: its affinity mask, which `taskset` or a
// container may make narrower than the machine. The machine's count when it cannot be read.
unsigned UsableProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return static_cast<unsigned>(std::max(CPU_COUNT(&allowed), 1));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

int SplitParts(int count, int minPart) {
    const int most = count / std::max(minPart, 1);
    if (most < 2)
        return 1;
    const int processors = static_cast<int>(std::min(UsableProcessors(), kMaxSplitThreads));
    return std::min(most, IdleProcessors(processors));
}

} // namespace

void SplitRange(int count, int minPart, const std::function<void(int begin, int end)>& work) {
    RunParts(count, SplitParts(count, minPart), work);
}

void RunParts(int count, int parts, const std::function<void(int begin, int end)>& work) {
    if (count <= 0)
        return;
    parts = std::clamp(parts, 1, count);
    // Part p covers [edge(p), edge(p + 1)); the edges split the range as evenly as integers can.
    const auto edge = [&](int p) { return static_cast<int>(static_cast<long long>(count) * p / parts); };
    std::vector<std::thread> helpers;
    std::vector<int> leftOver;
    helpers.reserve(static_cast<size_t>(parts - 1));
    leftOver.reserve(static_cast<size_t>(parts - 1));
    for (int p = 1; p < parts; ++p) {
        try {
            helpers.emplace_back(std::cref(work), edge(p), edge(p + 1));
        } catch (const std::system_error&) {
            leftOver.push_back(p);
        }
    }
    work(0, edge(1));
    for (int p : leftOver)
        work(edge(p), edge(p + 1));
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace zvr::win32
