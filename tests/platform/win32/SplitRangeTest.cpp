// SplitRange: the parts cover the range exactly once, in order, and a short range stays on the
// calling thread.
#include "platform/win32/kernel/SplitRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Part {
    int begin, end;
    std::thread::id thread;
};

// The callback may run on several threads at once, so the mutex guards the push. Parts arrive in
// whatever order the threads reach it, and sorting by begin lets the test compare a part with its
// neighbour.
std::vector<Part> PartsOf(int count, int minPart) {
    std::mutex lock;
    std::vector<Part> parts;
    zvr::win32::SplitRange(count, minPart, [&](int begin, int end) {
        const std::lock_guard<std::mutex> hold(lock);
        parts.push_back({begin, end, std::this_thread::get_id()});
    });
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.begin < b.begin; });
    return parts;
}

TEST(SplitRangeTest, PartsCoverTheRangeOnceAndShortRangesStayOnTheCallingThread) {
    constexpr int kMin = 100;
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of one.
    const int threads = static_cast<int>(std::min(std::max(std::thread::hardware_concurrency(), 1u), 8u));
    for (int count : {0, 1, kMin - 1, kMin, 2 * kMin - 1, 2 * kMin, 2 * kMin + 1, 8 * kMin - 1, 8 * kMin + 7,
                      100003, 1 << 30}) {
        SCOPED_TRACE(count);
        const std::vector<Part> parts = PartsOf(count, kMin);
        if (count == 0) {
            EXPECT_TRUE(parts.empty());
            continue;
        }
        // The number of whole minimum parts decides: 199 / 100 gives one part, 200 gives two if
        // there are two threads, and 1 / 100 is 0, raised to one.
        const int want = std::clamp(count / kMin, 1, threads);
        ASSERT_EQ(static_cast<int>(parts.size()), want);
        EXPECT_EQ(parts.front().begin, 0);
        EXPECT_EQ(parts.back().end, count);
        EXPECT_EQ(parts.front().thread, std::this_thread::get_id());
        for (size_t p = 0; p < parts.size(); ++p) {
            if (p > 0) {
                EXPECT_EQ(parts[p].begin, parts[p - 1].end);
            }
            if (want > 1) {
                // A single part is exempt, because a count below kMin is itself shorter than the
                // minimum.
                EXPECT_GE(parts[p].end - parts[p].begin, kMin);
            }
        }
    }
}

} // namespace
