// MDC: the mapping with its truncation, clipping, the polyline paths and title placement.
#include "graphics/drawing/MDC.h"
#include "platform/framework/curves/Itr2D.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zvr::test::AsMovesAndLines;
using zvr::test::EmfRec;
using zvr::test::MetafileCapture;
using zvr::test::OfType;
using zvr::test::WithTextsByTheirBottom;

namespace {

// The constructor arguments run left, top, right, bottom, and in world units the top is the larger
// value. Against kDevice this gives 10 device units per world x and 50 per world y at rotations 0
// and 180. At 90 and 270 world y runs along the 1000-wide axis at 100 units and world x along the
// 500-high one at 5. The expected values below rest on these scales.
const FRect kWorld(0, 10, 100, 0);
const CRect kDevice(0, 0, 1000, 500);

struct MapCase {
    RotationAngle rotation;
    MDC::OriginPosition origin;
    FPoint world;
    CPoint device;
};

// The scaled offset is cut to a whole number first and the origin is added afterwards, so the cut
// goes towards the origin from both sides. At rotation 270 the point (33.33, 2) gives x = 2 * 100
// = 200 and y = 33.33 * 5 = 166.65, hence 166. OriginRight measures x from the right end of the
// world, so at rotation 0 world x 100 lands on device 0.
TEST(MDCTest, MapsUnderEveryRotationAndOriginTruncatingTowardZero) {
    const MapCase cases[] = {
        {Rotate0, MDC::OriginLeft, {0, 0}, {0, 500}},
        {Rotate0, MDC::OriginLeft, {100, 10}, {1000, 0}},
        {Rotate0, MDC::OriginLeft, {50, 5}, {500, 250}},
        // scaled offsets of -0.7 and +0.7 both add nothing
        {Rotate0, MDC::OriginLeft, {-0.07, 0.014}, {0, 500}},
        {Rotate0, MDC::OriginLeft, {0.07, -0.014}, {0, 500}},
        {Rotate0, MDC::OriginRight, {100, 0}, {0, 500}},
        {Rotate0, MDC::OriginRight, {0, 0}, {1000, 500}},
        {Rotate90, MDC::OriginLeft, {0, 0}, {1000, 500}},
        {Rotate90, MDC::OriginLeft, {100, 0}, {1000, 0}}, // x grows upwards
        {Rotate90, MDC::OriginLeft, {0, 10}, {0, 500}},   // y grows to the left
        {Rotate90, MDC::OriginRight, {100, 0}, {1000, 500}},
        {Rotate90, MDC::OriginRight, {0, 0}, {1000, 0}},
        {Rotate180, MDC::OriginLeft, {0, 0}, {1000, 0}},
        {Rotate180, MDC::OriginLeft, {100, 10}, {0, 500}},
        {Rotate180, MDC::OriginLeft, {49.99, 0}, {501, 0}}, // -499.9 truncates to -499
        {Rotate270, MDC::OriginLeft, {0, 0}, {0, 0}},
        {Rotate270, MDC::OriginLeft, {100, 10}, {1000, 500}},
        {Rotate270, MDC::OriginLeft, {33.33, 2}, {200, 166}}, // 166.65
        {Rotate270, MDC::OriginRight, {100, 0}, {0, 0}},
        {static_cast<RotationAngle>(7), MDC::OriginLeft, {50, 5}, {500, 250}}, // maps as 0
    };
    for (const MapCase& c : cases) {
        MDC dc(nullptr, kDevice, kWorld, c.rotation, c.origin);
        CPoint p = dc.WPtoLP(c.world);
        EXPECT_EQ(p.x, c.device.x) << c.rotation << "/" << c.origin << " (" << c.world.x << ", " << c.world.y
                                   << ")";
        EXPECT_EQ(p.y, c.device.y) << c.rotation << "/" << c.origin << " (" << c.world.x << ", " << c.world.y
                                   << ")";
        // Back to the world, up to one device unit of truncation.
        FPoint back = dc.LPtoWP(p);
        // One device unit is worth at most 1/5 = 0.2 of world x, at the turned scale, and 1/50 =
        // 0.02 of world y, at the upright one. The extra 1e-9 covers rounding in the arithmetic.
        EXPECT_NEAR(back.x, c.world.x, 0.2 + 1e-9);
        EXPECT_NEAR(back.y, c.world.y, 0.02 + 1e-9);
    }
}

// WPXtoLPX and WPYtoLPY expect a value that already belongs to the device axis they name, whereas
// WPtoLP exchanges the axes for a point. World x passed to WPXtoLPX in a context turned by 90
// degrees is therefore scaled as if it were world y.
TEST(MDCTest, AxisConversionsIgnoreTheRotation) {
    MDC dc(nullptr, kDevice, kWorld, Rotate90, MDC::OriginLeft);
    // Rotation 1: x scale -100 along device x, y scale -5 along device y.
    EXPECT_EQ(dc.WPXtoLPX(3), 1000 - 300);
    EXPECT_EQ(dc.WPYtoLPY(3), 500 - 15);
    // The rectangle overload does turn: corner (0, 10) lands on (0, 500) and corner (100, 0) on
    // (1000, 0). The result comes back ordered, with the smaller values in left and top.
    CRect r = dc.WPtoLP(FRect(0, 10, 100, 0));
    EXPECT_EQ(r, CRect(0, 0, 1000, 500));
}

// The limit applies to the scaled offset before the origin is added, which is why y ends 500 above
// -kDeviceLimit. It has to act before the conversion to an integer, because casting a NaN or an
// out-of-range double is undefined in C++.
TEST(MDCTest, NaNAndHugeWorldValuesStayInsideTheDeviceLimit) {
    MDC dc(nullptr, kDevice, kWorld, Rotate0, MDC::OriginLeft);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CPoint p = dc.WPtoLP(FPoint(nan, 1e300));
    EXPECT_EQ(p.x, 0); // no offset
    EXPECT_EQ(p.y, -MDC::kDeviceLimit + 500);
    EXPECT_EQ(dc.WPXtoLPX(-std::numeric_limits<double>::infinity()), -MDC::kDeviceLimit);
}

TEST(MDCTest, DegenerateRectangles) {
    // A zero-size device rectangle is widened, so no scale is zero and LPtoWP stays finite.
    MDC flat(nullptr, CRect(10, 20, 10, 20), kWorld, Rotate0, MDC::OriginLeft);
    EXPECT_TRUE(flat.IsMapped());
    // The width becomes 2 and the height -2. What counts is that neither is zero, since both go
    // into the scales that LPtoWP has to invert.
    EXPECT_EQ(flat.GetBoundingLP(), CRect(9, 21, 11, 19));
    FPoint w = flat.LPtoWP(CPoint(10, 20));
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));

    // An inverted world rectangle leaves the context unmapped; converting does not crash.
    MDC inverted(nullptr, kDevice, FRect(5, 0, 5, 10), Rotate0, MDC::OriginLeft);
    EXPECT_FALSE(inverted.IsMapped());
    // Left equals right here, so there is no range to derive a scale from. Dividing by a zero
    // scale would give infinity or NaN, which the next check would catch.
    FPoint v = inverted.LPtoWP(CPoint(3, 4));
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

// The two setters answer differently: SetBoundingWP returns the rectangle that was set before the
// call, SetBoundingLP the one in use after it. So the result of the first can be kept for
// restoring the old state, the result of the second cannot.
TEST(MDCTest, BoundingSettersRemapAndReportAsTheyShould) {
    MDC dc(nullptr, kDevice, kWorld, Rotate0, MDC::OriginLeft);
    // An empty world rectangle is ignored; the previous one is returned either way.
    EXPECT_EQ(dc.SetBoundingWP(FRect(0, 5, 0, 0)), kWorld);
    EXPECT_EQ(dc.GetBoundingWP(), kWorld);
    EXPECT_EQ(dc.SetBoundingWP(FRect(0, 20, 200, 0)), kWorld);
    // A world of 200 by 20 on 1000 by 500 halves the scales to 5 and 25, so the new far corner
    // still meets the device corner.
    EXPECT_EQ(dc.WPtoLP(FPoint(200, 20)), CPoint(1000, 0));
    // The device rectangle is normalised and the one in force is returned.
    EXPECT_EQ(dc.SetBoundingLP(CRect(2000, 1000, 0, 0)), CRect(0, 0, 2000, 1000));
    // The larger device brings the scales back to 10 and 50: x = 100 * 10 and y = 1000 - 10 * 50.
    EXPECT_EQ(dc.WPtoLP(FPoint(100, 10)), CPoint(1000, 500));
}

// The code is a sum of bits: 1 above the top, 2 below the bottom, 4 right of the right edge, 8
// left of the left edge. A corner region sets two of them, so (101, 11) gives 4 + 1 = 5. Points on
// an edge count as inside, while 100.0001 is already out.
TEST(MDCTest, Outcodes) {
    const struct {
        FPoint p;
        int code;
    } cases[] = {
        {{50, 5}, 0},  {{50, 11}, 1},  {{50, -1}, 2},  {{101, 5}, 4},  {{-1, 5}, 8}, {{101, 11}, 5},
        {{-1, 11}, 9}, {{101, -1}, 6}, {{-1, -1}, 10}, {{100, 10}, 0}, {{0, 0}, 0},  {{100.0001, 0}, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MDC::Outcode(c.p, kWorld), c.code) << c.p.x << ", " << c.p.y;
}

TEST(MDCTest, ClipsSegments) {
    // Both ends have outcode 1. A bit shared by both ends means that the whole segment lies beyond
    // one edge, so nothing needs to be cut.
    FPoint a(10, 11), b(90, 20); // wholly above
    EXPECT_EQ(MDC::Clipped(a, b, kWorld), 0);

    // Clipped moves the ends in place and may exchange them, hence the comparison by minimum and
    // maximum rather than by name.
    a = FPoint(-50, 5), b = FPoint(150, 5); // crossing: cut at both edges
    ASSERT_EQ(MDC::Clipped(a, b, kWorld), 1);
    EXPECT_EQ(std::min(a.x, b.x), 0);
    EXPECT_EQ(std::max(a.x, b.x), 100);
    EXPECT_EQ(a.y, 5);
    EXPECT_EQ(b.y, 5);

    a = FPoint(100, 5), b = FPoint(50, 5); // an end on the edge is kept
    ASSERT_EQ(MDC::Clipped(a, b, kWorld), 1);
    EXPECT_EQ(a, FPoint(100, 5));
    EXPECT_EQ(b, FPoint(50, 5));

    // The line rises 0.4 per x, so it meets x = 0 at y = 2 and y = 10 at x = 20. The ends come
    // back exchanged: a holds the upper cut although it started as the lower end.
    a = FPoint(-10, -2), b = FPoint(40, 18); // through a corner region: both ends moved
    ASSERT_EQ(MDC::Clipped(a, b, kWorld), 1);
    EXPECT_DOUBLE_EQ(a.x, 20);
    EXPECT_DOUBLE_EQ(a.y, 10);
    EXPECT_DOUBLE_EQ(b.x, 0);
    EXPECT_DOUBLE_EQ(b.y, 2);

    // The outcodes are 8 and 1 and share no bit, so the segment cannot be dropped at once. Cutting
    // at x = 0 gives y = 8 + 0.3 * 10 = 11, still above the top, and that is when it is rejected.
    a = FPoint(-10, 8), b = FPoint(10, 14); // passes the top-left corner outside
    EXPECT_EQ(MDC::Clipped(a, b, kWorld), 0);
}

// Records what the context draws. In the tests each MDC lives in an inner block, so it is gone
// before Finish takes the records.
class MDCDrawTest : public ::testing::Test {
protected:
    MetafileCapture capture;
};

// The first line is cut to world x 0 to 100, which is device 0 to 1000 at y = 500 - 5 * 50. The
// second lies above the world and must leave no record at all, hence the exact counts.
TEST_F(MDCDrawTest, LineDrawsOnlyTheVisiblePart) {
    {
        MDC dc(&capture.dc(), kDevice, kWorld, Rotate0, MDC::OriginLeft);
        dc.Line(FPoint(-50, 5), FPoint(150, 5));
        dc.Line(FPoint(10, 11), FPoint(90, 20));
    }
    std::vector<EmfRec> records = AsMovesAndLines(capture.Finish());
    std::vector<EmfRec> moves = OfType(records, EMR_MOVETOEX), lines = OfType(records, EMR_LINETO);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::min(moves[0].Point().x, lines[0].Point().x), 0);
    EXPECT_EQ(std::max(moves[0].Point().x, lines[0].Point().x), 1000);
    EXPECT_EQ(moves[0].Point().y, 250);
}

// With the axes exchanged, (25, 10) goes to x = 1000 - 10 * 100 = 0 and y = 500 - 25 * 5 = 375.
// All the points fit signed 16-bit coordinates, so the curve can go out whole and unclipped.
TEST_F(MDCDrawTest, ACurveThatFitsGoesToOne16BitPolyline) {
    Itr2D curve({0, 25, 50, 75, 100}, {0, 10, 5, 2.5, 0});
    {
        MDC dc(&capture.dc(), kDevice, kWorld, Rotate90, MDC::OriginLeft);
        dc.Polyline(&curve);
    }
    std::vector<EmfRec> records = capture.Finish();
    std::vector<EmfRec> polys = OfType(records, EMR_POLYLINE16);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_TRUE(OfType(records, EMR_POLYLINE).empty());
    EXPECT_TRUE(OfType(records, EMR_LINETO).empty());
    std::vector<POINT> points = polys[0].Points();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0].x, 1000);
    EXPECT_EQ(points[0].y, 500);
    EXPECT_EQ(points[1].x, 0); // y 10 at the left
    EXPECT_EQ(points[1].y, 375);
    EXPECT_EQ(points[4].y, 0);
}

// A line needs two points. A curve with one point and a null curve must both return without a
// record.
TEST_F(MDCDrawTest, CurvesOfOnePointDrawNothing) {
    Itr2D one({5}, {5});
    {
        MDC dc(&capture.dc(), kDevice, kWorld, Rotate0, MDC::OriginLeft);
        dc.Polyline(&one);
        dc.Polyline(static_cast<const Itr2D*>(nullptr));
    }
    std::vector<EmfRec> records = capture.Finish();
    EXPECT_TRUE(OfType(records, EMR_POLYLINE16).empty());
    EXPECT_TRUE(OfType(records, EMR_LINETO).empty());
}

TEST_F(MDCDrawTest, ACurveBeyondThe16BitRangeIsDrawnAsClippedSegments) {
    // Zoomed far in: the two points lie 50000 and 150000 device units away.
    Itr2D curve({-5000, 15000}, {5, 5});
    {
        MDC dc(&capture.dc(), kDevice, kWorld, Rotate0, MDC::OriginLeft);
        dc.Polyline(&curve);
    }
    const std::vector<EmfRec> written = capture.Finish();
    EXPECT_TRUE(OfType(written, EMR_POLYLINE).empty()); // every coordinate fits 16 bits
    std::vector<EmfRec> records = AsMovesAndLines(written);
    std::vector<EmfRec> moves = OfType(records, EMR_MOVETOEX), lines = OfType(records, EMR_LINETO);
    // The cut segment runs from 0 to 1000, so the far coordinates never reach the records.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::min(moves[0].Point().x, lines[0].Point().x), 0);
    EXPECT_EQ(std::max(moves[0].Point().x, lines[0].Point().x), 1000);
}

// The decision between one polyline and clipped segments has to look at the device axis each world
// axis really runs along.
TEST_F(MDCDrawTest, TheRangeTestFollowsTheExchangedAxes) {
    // Under rotation 1 world y runs along device x at 100 units per world unit: y 1000 lies
    // at device x -99000, although world x and y each pass on the axis they would map to
    // without the exchange.
    Itr2D curve({0, 50, 100}, {0, 1000, 0});
    {
        MDC dc(&capture.dc(), kDevice, kWorld, Rotate90, MDC::OriginLeft);
        // These two assertions secure the premise: -9000 and -4500 both fit 16 bits, so a test
        // made per axis without the exchange would wrongly accept the curve.
        ASSERT_LE(std::abs(dc.WPXtoLPX(100)), 32767);
        ASSERT_LE(std::abs(dc.WPYtoLPY(1000)), 32767);
        dc.Polyline(&curve);
    }
    const std::vector<EmfRec> written = capture.Finish();
    EXPECT_TRUE(OfType(written, EMR_POLYLINE).empty());
    std::vector<EmfRec> records = AsMovesAndLines(written);
    std::vector<EmfRec> lines = OfType(records, EMR_LINETO);
    // Both segments run between y 0 and y 1000 and cross the world's top edge, so each leaves one
    // visible piece. World y 10 maps to device x 0, which bounds the ends from below.
    ASSERT_EQ(lines.size(), 2u);
    for (const EmfRec& r : OfType(records, EMR_LINETO))
        EXPECT_GE(r.Point().x, 0);
}

TEST_F(MDCDrawTest, RectangleInWorldUnits) {
    {
        MDC dc(&capture.dc(), kDevice, kWorld, Rotate0, MDC::OriginLeft);
        dc.Rectangle(10, 8, 20, 2);
    }
    std::vector<EmfRec> rects = OfType(capture.Finish(), EMR_RECTANGLE);
    ASSERT_EQ(rects.size(), 1u);
    // The record starts with a type and a size of four bytes each, so the box follows at offset 8
    // as left, top, right, bottom. The top is 500 - 8 * 50 = 100 and the bottom 500 - 2 * 50 =
    // 400.
    EXPECT_EQ(rects[0].I32(8), 100);
    EXPECT_EQ(rects[0].I32(12), 100);
    EXPECT_EQ(rects[0].I32(16), 200);
    EXPECT_EQ(rects[0].I32(20), 400);
}

// The expected point is (x + kx * k, y + ky * k), so kx and ky tell which way further lines move.
// A title stands 50 in from the side it is aligned to and 25 from its top or bottom edge, as in
// 150 = 100 + 50 and 225 = 200 + 25.
struct TitleCase {
    RotationAngle rotation;
    MDC::TitleLocation where;
    int line;
    // expected reference point from (l, t, r, b) = (100, 200, 1100, 700), k = (line - 1) * h
    int x, y, kx, ky;
    UINT align;
    LONG escapement;
};

// Lines stack away from the edge the title belongs to and turn with the plot: at rotation 0 a
// second top line goes down and a second bottom line up, while at 90 degrees it goes to the right.
// The escapement counts tenths of a degree.
TEST_F(MDCDrawTest, TitlesStandByLocationLineAndRotation) {
    const TitleCase cases[] = {
        {Rotate0, MDC::TopLeft, 1, 150, 225, 0, 0, TA_LEFT | TA_TOP, 0},
        {Rotate0, MDC::TopLeft, 2, 150, 225, 0, 1, TA_LEFT | TA_TOP, 0},
        {Rotate0, MDC::BottomCenter, 2, 600, 675, 0, -1, TA_CENTER | TA_BOTTOM, 0},
        {Rotate90, MDC::TopRight, 2, 125, 250, 1, 0, TA_RIGHT | TA_TOP, 900},
        {Rotate180, MDC::TopCenter, 1, 600, 675, 0, -1, TA_CENTER | TA_TOP, 1800},
        {Rotate270, MDC::BottomRight, 2, 125, 650, 1, 0, TA_RIGHT | TA_BOTTOM, 2700},
        {Rotate270, MDC::TopLeft, 2, 1075, 250, -1, 0, TA_LEFT | TA_TOP, 2700},
    };
    int height = 0;
    {
        LOGFONT lf{};
        lf.lfHeight = -40;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = capture.dc().SelectObject(&font);
        // Titles are spaced by the text height, so it is measured in the same context with the
        // same font. Without a height, the checks on the second lines would prove nothing.
        height = capture.dc().GetTextExtent("Title").cy;
        ASSERT_GT(height, 0);
        for (const TitleCase& c : cases) {
            MDC dc(&capture.dc(), CRect(100, 200, 1100, 700), kWorld, c.rotation, MDC::OriginLeft);
            dc.WriteTitle("Title", c.line, c.where);
        }
        MDC dc(&capture.dc(), CRect(100, 200, 1100, 700), kWorld, Rotate0, MDC::OriginLeft);
        // A location of 6 must write nothing. The text count below equals the number of cases, so
        // an extra text would show.
        dc.WriteTitle("None", 1, static_cast<MDC::TitleLocation>(6));
        // The font is deleted at the end of this block, and GDI cannot delete one that is still
        // selected.
        capture.dc().SelectObject(old);
    }
    std::vector<EmfRec> records = WithTextsByTheirBottom(capture.Finish());
    std::vector<EmfRec> texts = OfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), std::size(cases));
    // Each title: a font with the rotation's escapement, the alignment, the text, the old alignment.
    size_t t = 0;
    // Alignment and font are state in a metafile, so the loop carries the latest value of each
    // forward and compares it when a text arrives.
    UINT align = 0;
    LONG escapement = -1;
    for (const EmfRec& r : records) {
        if (r.type == EMR_EXTCREATEFONTINDIRECTW)
            escapement = r.I32(20);
        if (r.type == EMR_SETTEXTALIGN)
            align = UINT(r.I32(8));
        if (r.type != EMR_EXTTEXTOUTW)
            continue;
        const TitleCase& c = cases[t++];
        const int k = (c.line - 1) * height;
        EXPECT_EQ(r.TextAt().x, c.x + c.kx * k) << t;
        EXPECT_EQ(r.TextAt().y, c.y + c.ky * k) << t;
        EXPECT_EQ(align, c.align) << t;
        EXPECT_EQ(escapement, c.escapement) << t;
        EXPECT_EQ(r.Text(), "Title");
    }
}

} // namespace
