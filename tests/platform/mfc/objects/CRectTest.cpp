/*
 * Checks rectangle and point arithmetic on integer coordinates where the right and bottom edges
 * lie outside the area. Intersection, union, hit testing and emptiness all follow from that
 * half-open rule. Operations that change a rectangle in place are chained, so many expected values
 * build on the result of the step before.
 */
#include "platform/mfc/objects/CRect.h"

#include <gtest/gtest.h>

namespace {

// Takes the base RECT so that temporaries from the operators can be passed as well as named
// rectangles.
void ExpectRect(const RECT& r, int l, int t, int rt, int b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

} // namespace

TEST(CRect, IntersectionAndUnionZeroEmptyResults) {
    CRect a(0, 0, 10, 10);
    // Starts with nonzero sides, so the first check proves that a failed intersection clears the
    // target.
    CRect r(1, 2, 3, 4);
    EXPECT_FALSE(r.IntersectRect(a, CRect(10, 0, 20, 10))); // touching edges do not meet
    ExpectRect(r, 0, 0, 0, 0);
    EXPECT_TRUE(r.IntersectRect(a, CRect(5, -5, 15, 5)));
    ExpectRect(r, 5, 0, 10, 5);
    ExpectRect(a & CRect(20, 20, 30, 30), 0, 0, 0, 0);
    EXPECT_FALSE(r.IntersectRect(a, CRect(5, 5, 5, 8))); // an empty operand
    ExpectRect(r, 0, 0, 0, 0);

    // An empty rectangle adds nothing to a union.
    ExpectRect(a | CRect(50, 50, 50, 60), 0, 0, 10, 10);
    ExpectRect(a | CRect(-5, 3, 2, 20), -5, 0, 10, 20);
    // The second operand is inverted, its right 2 being less than its left 4, and counts as empty
    // just like the zero-sized one.
    EXPECT_FALSE(r.UnionRect(CRect(1, 1, 1, 1), CRect(4, 4, 2, 2)));
    ExpectRect(r, 0, 0, 0, 0);
    CRect self(0, 0, 4, 4);
    self &= CRect(2, 2, 8, 8);
    ExpectRect(self, 2, 2, 4, 4);
}

TEST(CRect, HalfOpenPointsEmptinessAndNormalising) {
    CRect r(0, 0, 10, 5);
    struct Case {
        POINT pt;
        BOOL inside;
    } cases[] = {{{0, 0}, TRUE}, {{9, 4}, TRUE}, {{10, 4}, FALSE}, {{9, 5}, FALSE}, {{-1, 0}, FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(r.PtInRect(c.pt), c.inside) << c.pt.x << "," << c.pt.y;

    // Right is less than left, so the width is 2 - 10 = -8. Such a rectangle is empty, but not
    // null, since null needs all four sides to be zero. NormalizeRect swaps the sides into order.
    CRect flipped(10, 8, 2, 3);
    EXPECT_TRUE(flipped.IsRectEmpty());
    EXPECT_FALSE(flipped.IsRectNull());
    EXPECT_EQ(flipped.Width(), -8);
    flipped.NormalizeRect();
    ExpectRect(flipped, 2, 3, 10, 8);
    EXPECT_FALSE(flipped.IsRectEmpty());
    EXPECT_TRUE(CRect(3, 3, 3, 9).IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_FALSE(CRect(0, 0, 0, 1).IsRectNull());
}

TEST(CRect, MovesGrowsAndNamesItsCorners) {
    CRect r(10, 20, 30, 60);
    r.InflateRect(2, 3);
    ExpectRect(r, 8, 17, 32, 63);
    // The four-value form moves each side inwards by its own amount: 8 + 1, 17 + 2, 32 - 3 and 63
    // - 4.
    r.DeflateRect(1, 2, 3, 4);
    ExpectRect(r, 9, 19, 29, 59);
    r.OffsetRect(CPoint(-9, 1));
    ExpectRect(r, 0, 20, 20, 60);
    ExpectRect(r + CSize(1, 1), 1, 21, 21, 61);
    EXPECT_EQ(r.CenterPoint(), CPoint(10, 40));
    EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1)); // truncates towards zero
    // Both corner calls return references into the rectangle, so assigning to them moves its
    // sides: the bottom right goes from (20, 60) to (21, 62).
    r.TopLeft() = CPoint(5, 5);
    r.BottomRight() += CSize(1, 2);
    ExpectRect(r, 5, 5, 21, 62);
    EXPECT_EQ(r.Size(), CSize(16, 57));
    EXPECT_EQ(CPoint(7, 9) - CPoint(2, 4), CSize(5, 5));
    // The low word is x and the high word y, and both are read as signed, so -2 survives the
    // packing.
    EXPECT_EQ(CPoint(MAKELONG(-2, 3)), CPoint(-2, 3));
    EXPECT_TRUE(r == CRect(5, 5, 21, 62));
    EXPECT_TRUE(EqualRect(r, CRect(5, 5, 21, 62)));
}
