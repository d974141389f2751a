// SplitRange and RunParts: the parts cover the range exactly once, in order, each but the first
// on a thread of its own, and a short range stays on the calling thread.
#include "platform/win32/kernel/SplitRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <sched.h>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Part {
    int begin, end;
    std::thread::id thread;
};

// The parts `split` runs, by their beginnings; split(work) runs work over the range.
template <typename Split> std::vector<Part> PartsOf(const Split& split) {
    std::mutex lock;
    std::vector<Part> parts;
    split([&](int begin, int end) {
        const std::lock_guard<std::mutex> hold(lock);
        parts.push_back({begin, end, std::this_thread::get_id()});
    });
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.begin < b.begin; });
    return parts;
}

void ExpectConsecutiveCover(const std::vector<Part>& parts, int count) {
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts.front().begin, 0);
    EXPECT_EQ(parts.back().end, count);
    EXPECT_EQ(parts.front().thread, std::this_thread::get_id());
    for (size_t p = 1; p < parts.size(); ++p)
        EXPECT_EQ(parts[p].begin, parts[p - 1].end);
}

TEST(SplitRangeTest, RunPartsCutsEvenlyAndRunsEachOtherPartOnAThreadOfItsOwn) {
    for (int count : {0, 1, 7, 100003}) {
        for (int asked : {1, 2, 3, 8}) {
            SCOPED_TRACE(testing::Message() << count << " in " << asked);
            const std::vector<Part> parts =
                PartsOf([&](const auto& work) { zvr::win32::RunParts(count, asked, work); });
            if (count == 0) {
                EXPECT_TRUE(parts.empty());
                continue;
            }
            ASSERT_EQ(static_cast<int>(parts.size()), std::min(asked, count));
            ExpectConsecutiveCover(parts, count);
            for (size_t p = 0; p < parts.size(); ++p) {
                EXPECT_LE(parts[p].end - parts[p].begin, count / static_cast<int>(parts.size()) + 1);
                for (size_t q = 0; q < p; ++q)
                    EXPECT_NE(parts[p].thread, parts[q].thread);
            }
        }
    }
}

TEST(SplitRangeTest, PartsCoverTheRangeOnceAndShortRangesStayOnTheCallingThread) {
    constexpr int kMin = 100;
    const int threads = static_cast<int>(std::min(std::max(std::thread::hardware_concurrency(), 1u), 8u));
    for (int count : {0, 1, kMin - 1, kMin, 2 * kMin - 1, 2 * kMin, 2 * kMin + 1, 8 * kMin - 1, 8 * kMin + 7,
                      100003, 1 << 30}) {
        SCOPED_TRACE(count);
        const std::vector<Part> parts =
            PartsOf([&](const auto& work) { zvr::win32::SplitRange(count, kMin, work); });
        if (count == 0) {
            EXPECT_TRUE(parts.empty());
            continue;
        }
        // Fewer parts when processors are busy; one for a range too short to split.
        const int most = std::clamp(count / kMin, 1, threads);
        ASSERT_GE(static_cast<int>(parts.size()), 1);
        ASSERT_LE(static_cast<int>(parts.size()), most);
        ExpectConsecutiveCover(parts, count);
        for (const Part& part : parts)
            EXPECT_GE(part.end - part.begin, std::min(kMin, count));
    }
}

// A thread held to fewer processors than the machine has splits into no more parts than it may
// run on, however idle the machine.
TEST(SplitRangeTest, NoMorePartsThanTheProcessorsTheThreadMayRunOn) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE && allowed.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &saved))
            allowed.push_back(cpu);
    for (size_t keep = 1; keep <= allowed.size(); ++keep) {
        cpu_set_t narrow;
        CPU_ZERO(&narrow);
        for (size_t k = 0; k < keep; ++k)
            CPU_SET(allowed[k], &narrow);
        ASSERT_EQ(sched_setaffinity(0, sizeof narrow, &narrow), 0);
        const std::vector<Part> parts =
            PartsOf([](const auto& work) { zvr::win32::SplitRange(1 << 20, 1, work); });
        ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
        EXPECT_GE(parts.size(), 1u) << keep;
        EXPECT_LE(parts.size(), keep);
        ExpectConsecutiveCover(parts, 1 << 20);
    }
}

// The threads of the process, its first among them.
size_t ThreadCount() {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        static_cast<void>(entry);
        ++count;
    }
    return count;
}

// The threads that run parts stay for the next split, which starts none, and a child process
// splits on threads of its own.
TEST(SplitRangeTest, LaterSplitsRunOnTheThreadsOfEarlierOnes) {
    const auto helpers = [](int parts) {
        std::set<std::thread::id> threads;
        for (const Part& part : PartsOf([&](const auto& work) { zvr::win32::RunParts(parts, parts, work); }))
            threads.insert(part.thread);
        threads.erase(std::this_thread::get_id());
        return threads.size();
    };
    ASSERT_EQ(helpers(4), 3u);
    const size_t threads = ThreadCount();
    EXPECT_GE(threads, 4u); // the helpers wait for the next split
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(helpers(round % 4 + 1), static_cast<size_t>(round % 4));
        ASSERT_EQ(ThreadCount(), threads) << round;
    }

#if !defined(__SANITIZE_THREAD__) // the thread checker stops a child that starts threads
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(helpers(4) == 3 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#endif
}

} // namespace
