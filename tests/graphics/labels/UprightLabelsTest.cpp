// Upright labels over a curve: above the point they name, aside from a peak that leaves no room above
// it, apart from one another, inside the frame, and at its top when there is no room at all.
#include "graphics/labels/UprightLabels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kGap = 25, kMargin = 10;

// A frame of 1000 x 500 with a baseline at y 400 and, where given, a narrow peak up to `apexY` at x 500.
CurveSkyline Baseline(int apexY = 400) {
    CurveSkyline curve(0, 0, 1000, 500);
    curve.AddSegment(0, 400, 480, 400);
    curve.AddSegment(480, 400, 500, apexY);
    curve.AddSegment(500, apexY, 520, 400);
    curve.AddSegment(520, 400, 1000, 400);
    return curve;
}

// Each label stands clear of the curve and inside the frame, and no two overlap.
void ExpectClear(const std::vector<UprightLabel>& labels, const std::vector<UprightPlace>& places,
                 const CurveSkyline& curve) {
    ASSERT_EQ(places.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        const int left = places[i].left, right = left + labels[i].breadth;
        EXPECT_LE(places[i].foot, curve.Top(left, right) - kGap) << i;
        EXPECT_GE(places[i].foot - labels[i].length, curve.TopEdge() + kMargin) << i;
        EXPECT_GE(left, curve.Left() + kMargin) << i;
        EXPECT_LE(right, curve.Right() - kMargin) << i;
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_TRUE(right < places[j].left || places[j].left + labels[j].breadth < left) << i << " " << j;
    }
}

TEST(UprightLabelsTest, ALabelStandsOverItsPointAndAsideFromAPeakThatLeavesNoRoom) {
    // Room above the point: centred on it, the gap above it.
    const CurveSkyline low = Baseline(300);
    std::vector<UprightLabel> labels{{500, 300, 100, 20}};
    std::vector<UprightPlace> places = PlaceUprightLabels(labels, low, kGap, kMargin);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].left, 490);
    EXPECT_EQ(places[0].foot, 275);

    // A peak up to 50 leaves no room for 200 above it: the label goes to the nearest column beside the
    // peak, over the baseline.
    const CurveSkyline tall = Baseline(50);
    labels = {{500, 50, 200, 20}};
    places = PlaceUprightLabels(labels, tall, kGap, kMargin);
    ExpectClear(labels, places, tall);
    EXPECT_EQ(places[0].left, 530);
    EXPECT_EQ(places[0].foot, 375);
}

// In an overlay a small peak's label finds a taller peak of another run over its point: beside that, it
// stands level with its point rather than down in the valley.
TEST(UprightLabelsTest, BesideATallerCurveALabelStandsLevelWithItsPoint) {
    CurveSkyline overlay = Baseline(100);
    overlay.AddSegment(490, 400, 500, 300); // its own peak, under the other
    overlay.AddSegment(500, 300, 510, 400);
    const std::vector<UprightLabel> labels{{500, 300, 200, 20}};
    const std::vector<UprightPlace> places = PlaceUprightLabels(labels, overlay, kGap, kMargin);
    ExpectClear(labels, places, overlay);
    EXPECT_EQ(places[0].foot, 300 - kGap);
    EXPECT_LE(std::abs(places[0].left + 10 - 500), 60) << "beside the peak";
}

TEST(UprightLabelsTest, LabelsThatWouldOverlapAreSpreadAndStayClear) {
    const CurveSkyline tall = Baseline(50);
    const std::vector<UprightLabel> labels{{300, 400, 150, 20},
                                           {305, 400, 150, 20},
                                           {310, 400, 150, 20},
                                           {500, 50, 300, 20},
                                           {520, 400, 100, 20}};
    ExpectClear(labels, PlaceUprightLabels(labels, tall, kGap, kMargin), tall);
}

TEST(UprightLabelsTest, WithoutRoomALabelStandsAtTheFramesTopAndNeverBeyond) {
    CurveSkyline high(0, 0, 1000, 500);
    high.AddSegment(0, 100, 1000, 100);
    const std::vector<UprightLabel> labels{{500, 100, 200, 20}, {10, 100, 50, 20}};
    const std::vector<UprightPlace> places = PlaceUprightLabels(labels, high, kGap, kMargin);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].foot, kMargin + 200);
    EXPECT_EQ(places[0].left, 490);
    // Near the frame's side: inside it, over the curve as its point wants.
    EXPECT_EQ(places[1].left, kMargin);
    EXPECT_EQ(places[1].foot, 100 - kGap);
}

} // namespace
