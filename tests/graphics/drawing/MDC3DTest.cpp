// MDC3D: the oblique projection under both depth directions.
#include "graphics/drawing/MDC3D.h"

#include <gtest/gtest.h>

namespace {

const CRect kRect(0, 0, 1000, 800);
const FRect3D kBox(0, 1, 10, 0, 0, 100);

struct ProjectionCase {
    BYTE depthLeft;
    double xShift;
    CPoint frontOrigin; // z = 100
    CPoint backOrigin;  // z = 0
    CPoint frontTopRight;
};

TEST(MDC3DTest, ProjectsObliquelyUnderBothDepthDirections) {
    const ProjectionCase cases[] = {
        {0, 1.0, {0, 800}, {100, 560}, {900, 240}},
        {1, -1.0, {100, 800}, {0, 560}, {1000, 240}},
    };
    for (const ProjectionCase& c : cases) {
        MDC3D dc(nullptr, kRect, kBox, 100.0, 1, c.depthLeft, 0.9, 0.7);
        EXPECT_DOUBLE_EQ(dc.xShift, c.xShift);
        EXPECT_DOUBLE_EQ(dc.yShift, 2.4);
        EXPECT_DOUBLE_EQ(dc.xScale, 90.0);
        EXPECT_DOUBLE_EQ(dc.yScale, 560.0);
        EXPECT_EQ(dc.origin, c.frontOrigin) << int(c.depthLeft);
        EXPECT_EQ(dc.WPtoLP(FPoint(10, 1)), c.frontTopRight) << int(c.depthLeft);
        dc.SetZ(0.0);
        EXPECT_EQ(dc.origin, c.backOrigin) << int(c.depthLeft);
        // With the smallest z in front, z 0 is the front plane.
        MDC3D zMinFront(nullptr, kRect, kBox, 0.0, 0, c.depthLeft, 0.9, 0.7);
        EXPECT_EQ(zMinFront.origin, c.frontOrigin) << int(c.depthLeft);
    }
}

TEST(MDC3DTest, DepthStepsTruncateTowardZero) {
    MDC3D dc(nullptr, kRect, kBox, 0.5, 1, 0, 0.9, 0.7);
    // dz 99.5: x 99.5 and y 238.8 truncate to 99 and 238
    EXPECT_EQ(dc.origin, CPoint(99, 800 - 238));
    EXPECT_EQ(dc.WPXtoLPX(0.011), 99 + 0); // 0.99 adds nothing
}

TEST(MDC3DTest, SetBoundingLPKeepsTheMapping) {
    MDC3D dc(nullptr, kRect, kBox, 100.0, 1, 0, 0.9, 0.7);
    const CRect previous = dc.SetBoundingLP(CRect(0, 0, 10, 10));
    EXPECT_EQ(previous, kRect);
    EXPECT_EQ(dc.GetBoundingWP(), kBox);
    EXPECT_EQ(dc.WPtoLP(FPoint(10, 1)), CPoint(900, 240));
    dc.SetZ(0.0); // the origin follows the rectangle it reads, the scales stay
    EXPECT_EQ(dc.origin, CPoint(100, 10 - 240));
}

TEST(MDC3DTest, ABoxWithoutRangeLeavesTheMappingUnset) {
    MDC3D dc(nullptr, kRect, FRect3D(5, 1, 5, 0, 0, 100), 100.0, 1, 0, 0.9, 0.7);
    EXPECT_EQ(dc.xScale, 0.0);
    EXPECT_EQ(dc.WPtoLP(FPoint(7, 0.5)), CPoint(0, 0));
}

} // namespace
