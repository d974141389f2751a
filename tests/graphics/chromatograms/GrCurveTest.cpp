// GrCurve: extents for the scales, maxima labels, picking, copies and what a drawing records.
#include "graphics/chromatograms/GrCurve.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/AutoRange.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using zvr::test::EmfRec;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

using zvr::test::kAuto;
using zvr::test::M;

// A curve over x = first, first + 1, ...
Itr2D* Curve(std::vector<double> y, double first = 0.0) {
    // The x values must be built while y still holds its data, because the return statement moves
    // both vectors into the iterator. The caller receives a raw pointer and has to hand it to an
    // owner.
    std::vector<double> x;
    for (size_t i = 0; i < y.size(); ++i)
        x.push_back(first + double(i));
    return new Itr2D(std::move(x), std::move(y));
}

// The tests pass a newly allocated iterator straight in and never delete it, so each iterator
// should go to one OwnedCurve only.
struct OwnedCurve : GrCurve {
    explicit OwnedCurve(Itr2D* curve) { Init(curve, 1, 1); }
};

TEST(GrCurveTest, ExtentOfAllAutomaticSides) {
    // x 1 to 9, y 2 to 12
    OwnedCurve ramp(Curve({2, 3, 4, 6, 8, 9, 10, 11, 12}, 1.0));
    DrawDef2D def;
    // FRect takes left, top, right, bottom. The y range of 2 to 12 gets 5 % of its height, 0.5, on
    // either side, while x keeps exactly 1 to 9.
    EXPECT_EQ(ramp.GetMinMax(&def, kAuto), FRect(1, 12.5, 9, 1.5));
    EXPECT_EQ(ramp.m_view, ramp.m_extent);

    OwnedCurve flat(Curve({3, 3, 3}));
    FRect r = flat.GetMinMax(&def, kAuto);
    // A flat curve has no height to take a margin from. The expected sides equal 3 widened by 0.01
    // each way, plus 5 % of the resulting 0.02: 3 - 0.01 - 0.001 = 2.989.
    EXPECT_DOUBLE_EQ(r.bottom, 2.989);
    EXPECT_DOUBLE_EQ(r.top, 3.011);

    // Labelled maxima get room above the highest for its label; the bottom keeps its margin.
    OwnedCurve peak(Curve({0, 2, 10, 2, 0}));
    peak.SetLabels(1, 4, 1.0, 1, GrCurve::LabelX, "", nullptr);
    ASSERT_GT(peak.GetLabelCount(), 0);
    r = peak.GetMinMax(&def, kAuto);
    // With labels the top margin is 15 % of the height of 10 instead of 5 %, hence 10 + 1.5.
    EXPECT_DOUBLE_EQ(r.top, 11.5);
    EXPECT_DOUBLE_EQ(r.bottom, -0.5);
}

TEST(GrCurveTest, AFixedXRangeTakesYFromThatRangeUnlessTheWholeRangeIsAsked) {
    OwnedCurve ramp(Curve({2, 3, 4, 6, 8, 9, 10, 11, 12}, 1.0)); // y at x 4..6: 6, 8, 9
    DrawDef2D def;
    // M leaves top and bottom automatic while x is fixed. Only y 6 to 9 counts, so the margin is 5
    // % of 3, or 0.15.
    FRect r = ramp.GetMinMax(&def, FRect(4, M, 6, M));
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.right, 6);
    EXPECT_DOUBLE_EQ(r.bottom, 6 - 0.15);
    EXPECT_DOUBLE_EQ(r.top, 9 + 0.15);

    // With both switches set, y comes from the full curve again, 2 to 12 with its 0.5 margins,
    // although x is still limited to 4 to 6.
    def.m_yIndividual = 1;
    def.m_wholeRange = 1;
    r = ramp.GetMinMax(&def, FRect(4, M, 6, M));
    EXPECT_DOUBLE_EQ(r.bottom, 1.5);
    EXPECT_DOUBLE_EQ(r.top, 12.5);
}

TEST(GrCurveTest, ARangeBetweenTwoSamplesStillHasAFiniteExtent) {
    OwnedCurve ramp(Curve({0, 10, 20}));
    DrawDef2D def;
    // No sample lies within 1.2 to 1.4, so y must be interpolated at the two borders: 12 and 14,
    // with a margin of 5 % of 2.
    FRect r = ramp.GetMinMax(&def, FRect(1.2, M, 1.4, M));
    EXPECT_DOUBLE_EQ(r.bottom, 12 - 0.1);
    EXPECT_DOUBLE_EQ(r.top, 14 + 0.1);
}

TEST(GrCurveTest, ACurveOfOnePointTakesTheDefaultSidesAndKeepsItsReferenceValue) {
    OwnedCurve one(Curve({5}));
    // A value that differs from both the curve's y of 5 and M shows that the call neither
    // recalculates nor resets it, even with the normalisation x on the only point.
    one.m_refValue = 7.0;
    DrawDef2D def;
    def.m_normX = 0.0;
    EXPECT_EQ(one.GetMinMax(&def, kAuto), FRect(0, 1, 1, 0));
    EXPECT_EQ(one.m_refValue, 7.0);
}

TEST(GrCurveTest, ReferenceValueAtTheNormalisationX) {
    OwnedCurve ramp(Curve({0, 10, 20}));
    DrawDef2D def;
    // Halfway between the samples at x 1 and 2, so the interpolated value is (10 + 20) / 2 = 15.
    def.m_normX = 1.5;
    ramp.GetMinMax(&def, kAuto);
    EXPECT_DOUBLE_EQ(ramp.m_refValue, 15.0);
    def.m_normX = 2.0; // on the last point: not strictly inside
    ramp.GetMinMax(&def, kAuto);
    // The 15 from the previous call must not survive: an x that doesn't qualify resets the value
    // to missing.
    EXPECT_EQ(ramp.m_refValue, M);
}

TEST(GrCurveTest, OneLabelAtTheGreatestY) {
    OwnedCurve c(new Itr2D({1.0, 2.0, 3.0, 4.0}, {0.1, 0.2, 0.25, 0.0}));
    c.SetLabels(1, 4, 1.0, 0, GrCurve::LabelY, "", nullptr);
    ASSERT_EQ(c.GetLabelCount(), 1);
    EXPECT_EQ(c.GetLabel(0).x, 3.0);
    EXPECT_EQ(c.GetLabel(0).y, 0.25);
    EXPECT_STREQ(c.GetLabel(0).text, "0.25000");
    // Each SetLabels call replaces the earlier labels, so index 0 now has the x text with one
    // decimal instead of the y text with five.
    c.SetLabels(1, 4, 1.0, 0, GrCurve::LabelX, "", nullptr);
    EXPECT_STREQ(c.GetLabel(0).text, "3.0");
    c.SetLabels(1, 4, 1.0, 0, GrCurve::LabelText, "apex", nullptr);
    EXPECT_STREQ(c.GetLabel(0).text, "apex");
    // A first argument of 0 removes the existing label, even though a text is still supplied.
    c.SetLabels(0, 4, 1.0, 0, GrCurve::LabelText, "apex", nullptr);
    EXPECT_EQ(c.GetLabelCount(), 0);

    OwnedCurve flat(Curve({2, 2, 2}));
    // Equal values have no drop on either side, so the search for maxima finds nothing to label.
    flat.SetLabels(1, 4, 1.0, 1, GrCurve::LabelX, "", nullptr);
    EXPECT_EQ(flat.GetLabelCount(), 0);
}

TEST(GrCurveTest, AWindowNarrowerThanHalfTheSpacingLabelsEveryEdgeMaximum) {
    // k = 0: the first point is a candidate too; the last point's left edge lies above it.
    OwnedCurve c(Curve({5, 1, 3, 1, 0}));
    // The samples are 1 apart, so a window of 0.4 reaches no neighbouring sample. The 5 at x 0 and
    // the 3 at x 2 stand above their neighbours and are labelled.
    c.SetLabels(1, 0, 0.4, 1, GrCurve::LabelX, "", nullptr);
    ASSERT_EQ(c.GetLabelCount(), 2);
    EXPECT_EQ(c.GetLabel(0).x, 0.0);
    EXPECT_EQ(c.GetLabel(1).x, 2.0);
}

TEST(GrCurveTest, MaximaAreLabelledByTheirDropNotByTheirHeight) {
    // Two peaks on a baseline of 1000 and a ripple of 0.001, far below 0.2 % of the range.
    std::vector<double> y(100, 1000.0);
    for (int i = 0; i < 100; ++i) {
        y[size_t(i)] += 100.0 * std::exp(-0.5 * std::pow((i - 20) / 3.0, 2));
        y[size_t(i)] += 50.0 * std::exp(-0.5 * std::pow((i - 70) / 3.0, 2));
    }
    // Both peaks have decayed to almost nothing at x 50, so this is a genuine local maximum at
    // about 1000.001. A test on height alone would accept it, but its drop is only 0.001 against a
    // range of about 100.
    y[50] += 0.001;
    OwnedCurve c(Curve(y));
    c.SetLabels(1, 0, 5.0, 1, GrCurve::LabelX, "", nullptr);
    ASSERT_EQ(c.GetLabelCount(), 2);
    EXPECT_EQ(c.GetLabel(0).x, 20.0);
    EXPECT_STREQ(c.GetLabel(0).text, "20.0");
    EXPECT_EQ(c.GetLabel(1).x, 70.0);
}

// The rectangle is in curve coordinates with top above bottom. The pick point is its centre, which
// is what a miss reports as the picked x.
PickRegion Pick(FRect rect) {
    PickRegion region;
    region.m_pickRect = rect;
    region.m_pickPoint = FPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return region;
}

TEST(GrCurveTest, PicksTheLineOrSnapsToAPoint) {
    OwnedCurve c(Curve({0, 10, 0, 10}));
    DrawDef2D def;
    def.m_line = 1;
    // The segment from (0, 0) to (1, 10) runs through y 4 to 6 across this rectangle, so it
    // crosses the band 4.8 to 5.2 but not the next one, 8.8 to 9.2.
    EXPECT_EQ(c.Picked(nullptr, &def, Pick(FRect(0.4, 5.2, 0.6, 4.8))), 1); // on the rising segment
    EXPECT_EQ(c.Picked(nullptr, &def, Pick(FRect(0.4, 9.2, 0.6, 8.8))), 0);
    EXPECT_EQ(c.Picked(nullptr, &def, Pick(FRect(5, 9, 6, 8))), 0); // beyond the last x

    def.m_line = 0;
    def.m_points = 1;
    // Both (1, 10) and (3, 10) lie inside, and the centre is at x 2. The order of the points
    // decides between them.
    EXPECT_EQ(c.Picked(nullptr, &def, Pick(FRect(0.8, 10.5, 3.2, 9.5))), 1);
    EXPECT_EQ(c.m_pickedX, 1.0); // the first point inside
    EXPECT_EQ(c.m_pickedY, 10.0);
    // With the line switched off, the rectangle that hit the segment before now misses, yet the
    // picked x is still overwritten with the centre, 0.5.
    EXPECT_EQ(c.Picked(nullptr, &def, Pick(FRect(0.4, 5.2, 0.6, 4.8))), 0);
    EXPECT_EQ(c.m_pickedX, 0.5);
}

TEST(GrCurveTest, CopiesOwnTheirIteratorAndLabels) {
    OwnedCurve a(Curve({1, 3, 2}));
    a.SetLabels(1, 2, 1.0, 0, GrCurve::LabelX, "", nullptr);
    GrCurve b(a);
    EXPECT_NE(b.m_curve, a.m_curve);
    EXPECT_EQ(b.m_curve->Count(), 3);
    ASSERT_EQ(b.GetLabelCount(), 1);
    EXPECT_STREQ(b.GetLabel(0).text, "1.0");

    // The target differs from the source in point count and label kind, so any leftover would
    // show: its own label would read 8.00000, not 1.0.
    OwnedCurve c(Curve({7, 8}));
    c.SetLabels(1, 2, 1.0, 0, GrCurve::LabelY, "", nullptr);
    c = a; // c's own iterator and labels go
    EXPECT_EQ(c.m_curve->Count(), 3);
    ASSERT_EQ(c.GetLabelCount(), 1);
    EXPECT_STREQ(c.GetLabel(0).text, "1.0");
}

TEST(GrCurveTest, DrawRecordsLineMarkersOnlyInViewAndALabelKeptInside) {
    MetafileCapture capture;
    // y from 0 to 10 over x 0..4, the greatest at the top edge of the view
    OwnedCurve c(Curve({0, 5, 10, 5, 0}));
    DrawDef2D def;
    def.m_line = 1;
    def.m_points = 1;
    def.m_markerSizes[0] = 9;
    c.SetLabels(1, 0, 1.0, 0, GrCurve::LabelY, "", nullptr);
    // This must come before the drawing, as it sets the m_view that the MDC is built from. All
    // four sides are given, so no margins are added and the peak at y 10 lies exactly on the top
    // edge.
    c.GetMinMax(&def, FRect(0.5, 10, 4, 0));
    const CRect device(100, 100, 1100, 600);
    {
        MDC dc(&capture.dc(), device, c.m_view, Rotate0, MDC::OriginLeft);
        c.Draw(&dc, &def, 0);
    }
    std::vector<EmfRec> records = capture.Finish();
    EXPECT_EQ(OfType(records, EMR_POLYLINE16).size(), 1u);
    std::vector<EmfRec> ellipses = OfType(records, EMR_ELLIPSE);
    // In an ellipse record the box follows the 8-byte header: left at 8, top at 12, right at 16
    // and bottom at 20.
    ASSERT_EQ(ellipses.size(), 4u); // x 1 to 4; x 0 lies left of the view
    // r = 9 / 2 = 4 around x 1 (device 100 + 0.5 * 1000 / 3.5 = 242)
    EXPECT_EQ(ellipses[0].I32(8), 242 - 4);
    EXPECT_EQ(ellipses[0].I32(16), 242 + 4);
    std::vector<EmfRec> texts = OfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text(), "10.00000");
    EXPECT_EQ(texts[0].TextAt().y, 100 + 10); // pushed down below the top edge
}

TEST(GrCurveTest, AStoredMarkerSizeOutOfAllProportionIsLimited) {
    MetafileCapture capture;
    // The point at x 1 lies far below the view: its device y stops at the device limit.
    OwnedCurve c(Curve({0, -1e12, 0}));
    DrawDef2D def;
    def.m_line = 0;
    def.m_points = 1;
    // INT_MIN has no positive counterpart in an int, so its magnitude can't be obtained by plain
    // negation.
    def.m_markerSizes[0] = INT_MIN;
    {
        MDC dc(&capture.dc(), CRect(0, 0, 1000, 500), FRect(0, 10, 2, 0), Rotate0, MDC::OriginLeft);
        c.Draw(&dc, &def, 0);
    }
    std::vector<EmfRec> ellipses = OfType(capture.Finish(), EMR_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 3u);
    const EmfRec& far = ellipses[1];
    // The radius stops at 32767 / 2 = 16383. The absolute value allows for a box recorded with its
    // sides swapped.
    EXPECT_EQ(std::abs(far.I32(16) - far.I32(8)), 2 * 16383);
    EXPECT_EQ(std::abs(far.I32(20) - far.I32(12)), 2 * 16383);
    // The centre is what is held at the device limit, so the box extends one radius to either side
    // of it.
    EXPECT_EQ(std::min(far.I32(12), far.I32(20)), MDC::kDeviceLimit - 16383);
}

// The marker's magnitude caps the pen: 3 around 9 stays 3, a huge pen around 9 becomes 9, and
// around -20 it becomes 20. For INT_MIN the cap is 32767.
TEST(GrCurveTest, AMarkerOutlineIsNoWiderThanTheMarker) {
    const struct {
        LONG pen;
        int size;
        LONG recorded;
    } cases[] = {
        {0, 9, 0}, {3, 9, 3}, {1000000000, 9, 9}, {1000000000, -20, 20}, {1000000000, INT_MIN, 32767}};
    for (const auto& c : cases) {
        MetafileCapture capture;
        OwnedCurve curve(Curve({0, 5, 10}));
        DrawDef2D def;
        def.m_line = 0;
        def.m_points = 1;
        def.m_markerSizes[0] = c.size;
        def.m_markerPens[0].lopnWidth.x = c.pen;
        {
            MDC dc(&capture.dc(), CRect(0, 0, 1000, 500), FRect(0, 10, 2, 0), Rotate0, MDC::OriginLeft);
            curve.Draw(&dc, &def, 0);
        }
        const std::vector<EmfRec> pens = Pens(capture.Finish());
        // The last pen created is taken as the outline's, so the list must not be empty before
        // back() is called.
        ASSERT_FALSE(pens.empty());
        // A hairline goes out as a geometric pen one pixel wide.
        EXPECT_EQ(pens.back().type, c.pen == 0 ? DWORD(EMR_EXTCREATEPEN) : DWORD(EMR_CREATEPEN));
        EXPECT_EQ(pens.back().PenWidth(), c.pen == 0 ? 1 : c.recorded) << c.pen << " around " << c.size;
    }
}

} // namespace
