// StripFeed: strips filled ahead of their use on a thread of their own, in a ring of a few.
#include "graphics/maps/StripFeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <stdexcept>
#include <thread>

namespace {

// A strip whose values and bands are its start, one of each per column of `width`.
void FillWithStart(ContourStrip& s) {
    s.width = 3;
    std::fill(s.values.begin(), s.values.end(), static_cast<float>(s.start));
    s.bands.assign(3, static_cast<unsigned char>(s.start % 256));
    s.crossings.assign(1, s.start);
}

TEST(StripFeed, DeliversEveryStripInOrderWithItsOwnContents) {
    // 1 strip (filled on asking), a ring's worth, and many rings' worth with a consumer that is
    // slower than the filling and one that is faster.
    for (const int count : {1, 8, 50}) {
        for (const auto pause : {std::chrono::microseconds(0), std::chrono::microseconds(200)}) {
            std::vector<int> starts(static_cast<size_t>(count));
            std::iota(starts.begin(), starts.end(), 0);
            for (int& s : starts)
                s *= 7;
            ContourStrip blank;
            blank.values.assign(3, -1.0f);
            StripFeed feed(starts, blank, [pause](ContourStrip& s) {
                std::this_thread::sleep_for(pause / 2);
                FillWithStart(s);
            });
            ContourStrip strip = blank;
            for (int k = 0; k < count; ++k) {
                feed.Next(strip);
                ASSERT_EQ(strip.start, 7 * k) << count;
                EXPECT_EQ(strip.values, std::vector<float>(3, static_cast<float>(7 * k)));
                EXPECT_EQ(strip.crossings, std::vector<int>{7 * k});
                std::this_thread::sleep_for(pause);
            }
            EXPECT_THROW(feed.Next(strip), std::out_of_range);
        }
    }
}

TEST(StripFeed, AFillingErrorComesAfterTheStripsBeforeItAndStopsTheFeed) {
    ContourStrip blank;
    blank.values.assign(3, 0.0f);
    StripFeed feed({0, 1, 2, 3, 4}, blank, [](ContourStrip& s) {
        if (s.start == 3)
            throw std::runtime_error("unreadable column");
        FillWithStart(s);
    });
    ContourStrip strip;
    for (int k = 0; k < 3; ++k) {
        feed.Next(strip);
        EXPECT_EQ(strip.start, k);
    }
    EXPECT_THROW(feed.Next(strip), std::runtime_error);
}

TEST(StripFeed, AFeedLeftEarlyStopsItsThread) {
    ContourStrip blank;
    blank.values.assign(3, 0.0f);
    std::vector<int> starts(1000);
    std::iota(starts.begin(), starts.end(), 0);
    StripFeed feed(starts, blank, FillWithStart);
    ContourStrip strip;
    feed.Next(strip);
    EXPECT_EQ(strip.start, 0);
    // The destructor ends the filling thread, which waits on a full ring.
}

} // namespace
