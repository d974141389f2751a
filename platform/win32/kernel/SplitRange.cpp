#include "platform/win32/kernel/SplitRange.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace zvr::win32 {

namespace {

int SplitParts(int count, int minPart) {
    if (count <= 0)
        return 1;
    const unsigned hardware = std::max(std::thread::hardware_concurrency(), 1u);
    const int threads = static_cast<int>(std::min(hardware, kMaxSplitThreads));
    return std::clamp(count / std::max(minPart, 1), 1, threads);
}

} // namespace

void SplitRange(int count, int minPart, const std::function<void(int begin, int end)>& work) {
    const int parts = SplitParts(count, minPart);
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
    if (count > 0)
        work(0, edge(1));
    for (int p : leftOver)
        work(edge(p), edge(p + 1));
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace zvr::win32
