// FollowFill: what is told filled is followed once, in order, after it was filled, and nothing
// beyond it, also when the fill stops part-way.
#include "platform/win32/kernel/FollowFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

TEST(FollowFillTest, WhatIsToldFilledIsFollowedOnceInOrderAndNothingMore) {
    const struct {
        std::vector<size_t> told; // the fill's calls of filled(n), in order
        size_t count;             // items the fill fills
    } cases[] = {
        {{1000}, 1000},                    // whole at once
        {{1, 2, 3, 500, 999, 1000}, 1000}, // in pieces of any length
        {{}, 0},                           // nothing told
        {{300, 600}, 1000},                // stops part-way: the rest is never followed
    };
    for (const auto& c : cases) {
        std::vector<int> items(1000);
        std::vector<std::pair<size_t, size_t>> runs;
        bool allFilled = true;
        zvr::win32::FollowFill(
            [&](const std::function<void(size_t)>& filled) {
                size_t at = 0;
                for (const size_t n : c.told) {
                    for (; at < n; ++at)
                        items[at] = 1;
                    filled(n);
                }
                for (; at < c.count; ++at)
                    items[at] = 1;
            },
            [&](size_t begin, size_t end) {
                runs.emplace_back(begin, end);
                for (size_t i = begin; i < end; ++i)
                    allFilled = allFilled && items[i] == 1;
            });
        const size_t last = c.told.empty() ? 0 : c.told.back();
        SCOPED_TRACE(last);
        EXPECT_TRUE(allFilled);
        size_t followed = 0;
        for (const auto& [begin, end] : runs) {
            EXPECT_EQ(begin, followed);
            EXPECT_LT(begin, end);
            followed = end;
        }
        EXPECT_EQ(followed, last);
    }
}

} // namespace
