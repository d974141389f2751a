/*
 * Runs `fill` and `follow` as the two parts of one RunParts call, joined by a count and an end
 * flag under one mutex: part 0 raises the count, part 1 sleeps until it passes what was followed,
 * then works on the new run.
 */
#include "platform/win32/kernel/FollowFill.h"

#include "platform/win32/kernel/SplitRange.h"

#include <condition_variable>
#include <mutex>

namespace zvr::win32 {

void FollowFill(const std::function<void(const std::function<void(size_t filled)>& filled)>& fill,
                const std::function<void(size_t begin, size_t end)>& follow) {
    std::mutex mutex;
    std::condition_variable told;
    size_t filled = 0;
    bool done = false;
    RunParts(2, 2, [&](int part, int) {
        if (part == 0) {
            fill([&](size_t n) {
                {
                    const std::lock_guard<std::mutex> hold(mutex);
                    filled = n;
                }
                told.notify_one();
            });
            {
                const std::lock_guard<std::mutex> hold(mutex);
                done = true;
            }
            told.notify_one();
            return;
        }
        size_t followed = 0;
        for (;;) {
            std::unique_lock<std::mutex> hold(mutex);
            told.wait(hold, [&] { return done || filled > followed; });
            const size_t end = filled;
            // Read under the same lock as the count, so once it is true `end` is final.
            const bool last = done;
            // Let go before the work, so that the fill can go on telling: 25 and 40 told during
            // follow(0, 10) become one follow(10, 40).
            hold.unlock();
            if (end > followed)
                follow(followed, end);
            followed = end;
            if (last)
                return;
        }
    });
}

} // namespace zvr::win32
