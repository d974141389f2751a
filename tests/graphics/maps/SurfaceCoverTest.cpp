// SurfaceCover: which segments the strips between the rows added cover, by a margin, and where it
// claims nothing.
#include "graphics/maps/SurfaceCover.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A straight row from (x0, y0) to (x1, y1) through a point every 10 units of x.
std::vector<CPoint> Row(int x0, int y0, int x1, int y1) {
    std::vector<CPoint> row;
    const int step = x1 > x0 ? 10 : -10;
    for (int x = x0; x != x1 + step; x += step)
        row.emplace_back(x, y0 + (y1 - y0) * (x - x0) / (x1 - x0));
    return row;
}

SurfaceCover CoverOf(const std::vector<std::vector<CPoint>>& rows, int margin) {
    SurfaceCover cover(margin);
    for (const std::vector<CPoint>& row : rows)
        cover.Add(row.data(), static_cast<int>(row.size()));
    return cover;
}

struct Segment {
    CPoint a, b;
    bool hidden;
};

void ExpectHidden(const SurfaceCover& cover, const std::vector<Segment>& segments) {
    for (const Segment& s : segments)
        EXPECT_EQ(cover.Hides(s.a, s.b), s.hidden)
            << "(" << s.a.x << ", " << s.a.y << ") to (" << s.b.x << ", " << s.b.y << ")";
}

TEST(SurfaceCoverTest, HidesWhatLiesInsideTheBandBetweenTheRowsByTheMargin) {
    // a flat strip from y 50 to 100, the back row running the other way and ending 20 short
    const SurfaceCover cover = CoverOf({Row(0, 100, 100, 100), Row(80, 50, 0, 50)}, 2);
    ExpectHidden(cover, {
                            {{10, 60}, {20, 90}, true},
                            {{30, 90}, {20, 60}, true},   // either way round
                            {{40, 55}, {40, 95}, true},   // upright
                            {{10, 51}, {20, 60}, false},  // within the margin of an edge
                            {{10, 60}, {20, 99}, false},  // likewise at the other
                            {{10, 60}, {20, 110}, false}, // leaves the band
                            {{1, 60}, {10, 60}, false},   // within the margin of the first column
                            {{70, 60}, {79, 60}, false},  // ... and past the columns every row spans
                            {{85, 60}, {95, 60}, false},
                        });
}

TEST(SurfaceCoverTest, CrossingRowsCoverNothingWhereTheyMeet) {
    // a bow tie: the rows cross at x 50, y 75
    const SurfaceCover cover = CoverOf({Row(0, 50, 100, 100), Row(0, 100, 100, 50)}, 1);
    ExpectHidden(cover, {
                            {{10, 74}, {12, 76}, true},
                            {{88, 74}, {90, 76}, true},
                            {{49, 75}, {51, 75}, false},
                        });
}

TEST(SurfaceCoverTest, ClaimsNothingWithoutAStripOrWithARowTurningBack) {
    const CPoint a(40, 75), b(60, 75);
    EXPECT_FALSE(CoverOf({}, 1).Hides(a, b));
    EXPECT_FALSE(CoverOf({Row(0, 75, 100, 75)}, 1).Hides(a, b)); // a single row has no width
    std::vector<CPoint> turning = Row(0, 50, 100, 50);
    turning.emplace_back(90, 50);
    EXPECT_TRUE(CoverOf({Row(0, 100, 100, 100), Row(0, 50, 100, 50)}, 1).Hides(a, b));
    EXPECT_FALSE(CoverOf({Row(0, 100, 100, 100), turning}, 1).Hides(a, b));
    EXPECT_FALSE(CoverOf({Row(0, 100, 100, 100), turning, Row(0, 50, 100, 50)}, 1).Hides(a, b));
}

} // namespace
