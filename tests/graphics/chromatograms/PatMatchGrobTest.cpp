// The pattern-match curve objects: which markers are drawn on which curve and where, offset
// points held at the limit, the ranges the objects ask for with their limits, RSD mode 1
// switching title and curves together, and markers that are hidden never being picked.
#include "graphics/chromatograms/PatMatchGrob.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <memory>

using zvr::test::EmfRec;
using zvr::test::HostStrings;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

std::unique_ptr<Itr2D> Points(std::vector<double> x, std::vector<double> y) {
    return std::make_unique<Itr2D>(std::move(x), std::move(y));
}

std::vector<double> Line(const std::vector<double>& x, double at0, double slope) {
    std::vector<double> y;
    for (double v : x)
        y.push_back(at0 + slope * v);
    return y;
}

// Sample y = x and reference A y = 2x over x 0..10; list A at both ends of the sample, in
// the middle and beyond it.
struct Sweep : SweepTool {
    Sweep() {
        m_status = 0;
        m_name = "Pattern";
        std::vector<double> x;
        for (int i = 0; i <= 10; ++i)
            x.push_back(i);
        SetCurve(Sample, Points(x, x));
        SetCurve(ReferenceA, Points(x, Line(x, 0.0, 2.0)));
        SetCurve(Rsd, Points(x, std::vector<double>(11, 3.0)));
        SetCurve(Rsd1, Points(x, std::vector<double>(11, 2.0)));
        SetCurve(Rsd2, Points(x, Line(x, 4.0, 0.1)));
        SetCurve(Rsd2Mode1, Points(x, Line(x, 1.0, 0.05)));
        SetCurve(Normalized, Points({2, 4, 6}, {0.5, 0.9, 0.7}));
        SetCurve(Offset, Points({1, 2, 3}, {0.5, 0.8, -0.2}));
        m_offsetLimit = 0.5;
        m_rsdValue = 3.0;
        m_rsdValue1 = 2.0;
        m_markAX = {0.0, 5.0, 10.0, 11.0};
        m_markAY = {3.0, 3.0, 3.0, 3.0};
        m_markAY1 = {2.0, 2.0, 2.0, 2.0};
    }
};

// Only list A shown on the chromatograms; style 2 a circle of 40 units.
DefPatternPlot OnlyListA() {
    DefPatternPlot def;
    def.m_markNormalized = def.m_listB = def.m_lowerLimitMarks = def.m_upperLimitMarks = 0;
    return def;
}

// Device 1000 x 1000 over x 0..right and y bottom..top.
std::vector<EmfRec> DrawIn(Grob& g, DrawDef2D& def, FRect world) {
    MetafileCapture capture;
    {
        MDC dc(&capture.dc(), CRect(0, 0, 1000, 1000), world, Rotate0, MDC::OriginLeft);
        g.m_view = world;
        g.Draw(&dc, &def, 0);
    }
    return capture.Finish();
}

TEST(PatMatchGrobTest, ListAMarkersOnTheSampleWithinItsEndsAndTheWorldRange) {
    Sweep sweep;
    PatMatchChromGrob g;
    g.SetSweep(&sweep);
    DefPatternPlot def = OnlyListA();
    // x 0 and 10 are the sample's ends and are marked; 11 lies beyond it.
    const struct {
        double right;
        size_t markers;
    } cases[] = {{10.0, 3}, {12.0, 3}, {8.0, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(OfType(DrawIn(g, def, FRect(0, 20, c.right, 0)), EMR_ELLIPSE).size(), c.markers) << c.right;
    // The marker at x 5 sits on the sample (y 5), 20 units each way.
    const std::vector<EmfRec> ellipses = OfType(DrawIn(g, def, FRect(0, 10, 10, 0)), EMR_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 3u);
    EXPECT_EQ(ellipses[1].I32(8), 480);
    EXPECT_EQ(ellipses[1].I32(12), 480);
    EXPECT_EQ(ellipses[1].I32(16), 520);
    EXPECT_EQ(ellipses[1].I32(20), 520);
    // The definition's curve switches are the host's and stay as they were.
    EXPECT_EQ(def.m_line, 1);
    def.m_line = 0;
    def.m_points = 1;
    DrawIn(g, def, FRect(0, 10, 10, 0));
    EXPECT_EQ(def.m_line, 0);
    EXPECT_EQ(def.m_points, 1);
}

TEST(PatMatchGrobTest, LimitTrianglesAndNormalisedPointsOnTheReference) {
    Sweep sweep;
    sweep.m_upperSwitch = 1;
    sweep.m_upperChromX = {4.0, 20.0}; // the second lies beyond the sample
    sweep.m_upperNormX = {4.0, 20.0};
    PatMatchChromGrob g;
    g.SetSweep(&sweep);
    DefPatternPlot def = OnlyListA();
    def.m_listA = 0;
    def.m_upperLimitMarks = 1;
    def.m_markNormalized = 1;
    const std::vector<EmfRec> r = DrawIn(g, def, FRect(0, 20, 10, 0));
    // Three normalised points on the reference (y = 2x): the first at (2, 4).
    const std::vector<EmfRec> ellipses = OfType(r, EMR_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 3u);
    EXPECT_EQ(ellipses[0].I32(8), 200 - 20);
    EXPECT_EQ(ellipses[0].I32(12), 800 - 20);
    // One upper triangle, of half size 40 (style 0 not halved), pointing up at (4, 4).
    std::vector<POINT> triangle;
    for (const EmfRec& rec : r)
        if ((rec.type == EMR_POLYLINE16 || rec.type == EMR_POLYLINE) && rec.Points().size() == 4)
            triangle = rec.Points();
    ASSERT_EQ(triangle.size(), 4u);
    EXPECT_EQ(triangle[0].x, 400);
    EXPECT_EQ(triangle[0].y, 800 - 40);
    EXPECT_EQ(triangle[1].x, 440);
    EXPECT_EQ(triangle[1].y, 840);

    // The same limit on the normalised sample, placed on its nearest point (4, 0.9).
    PatMatchNormGrob norm;
    norm.SetSweep(&sweep);
    std::vector<POINT> onNorm;
    for (const EmfRec& rec : DrawIn(norm, def, FRect(0, 2, 10, 0)))
        if ((rec.type == EMR_POLYLINE16 || rec.type == EMR_POLYLINE) && rec.Points().size() == 4)
            onNorm = rec.Points();
    ASSERT_EQ(onNorm.size(), 4u);
    EXPECT_EQ(onNorm[0].x, 400);
    EXPECT_EQ(onNorm[0].y, 550 - 40);
}

TEST(PatMatchGrobTest, OffsetPointsBeyondTheLimitAreHeldAtItInStyleTwo) {
    Sweep sweep;
    PatMatchOffsetGrob g;
    g.SetSweep(&sweep);
    DefPatternPlot def;
    def.m_styleSizes[0] = 40;
    def.m_styleSizes[2] = 100;
    const std::vector<EmfRec> ellipses = OfType(DrawIn(g, def, FRect(0, 1, 10, -1)), EMR_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 3u);
    struct Expected {
        int centreY, half;
    };
    // 0.5 is the limit itself: in range. 0.8 is held at 0.5 in style 2. -0.2 in range.
    const Expected expected[] = {{250, 20}, {250, 50}, {600, 20}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((ellipses[i].I32(12) + ellipses[i].I32(20)) / 2, expected[i].centreY) << i;
        EXPECT_EQ((ellipses[i].I32(20) - ellipses[i].I32(12)) / 2, expected[i].half) << i;
    }
    // A pick finds the held point where it is drawn.
    MDC dc(nullptr, CRect(0, 0, 1000, 1000), FRect(0, 1, 10, -1), Rotate0, MDC::OriginLeft);
    PickRegion region = g.CalcPickRegion(&dc, CPoint(200, 250));
    ASSERT_EQ(g.Picked(&dc, &def, region), 1);
    EXPECT_EQ(g.m_pickedX, 2.0);
    EXPECT_EQ(g.m_pickedY, 0.5);
}

TEST(PatMatchGrobTest, RangesWithTheLimits) {
    const FRect automatic(kMissing, kMissing, kMissing, kMissing);
    DefPatternPlot def;
    // The normalised sample: within 0..1 it gets 0..1 (or out to a limit beyond) with
    // margins; reaching beyond both it keeps its own range.
    const struct {
        std::vector<double> y;
        int lowerSwitch, upperSwitch;
        double lower, upper, bottom, top;
    } cases[] = {
        {{0.2, 0.8}, 0, 0, 0.0, 0.0, -0.05, 1.05},
        {{0.2, 0.8}, 1, 1, 0.8, 1.2, -0.06, 1.26}, // a lower limit above 0 changes nothing
        {{0.2, 0.8}, 1, 0, -0.5, 0.0, -0.575, 1.075},
        {{-0.5, 1.5}, 0, 0, 0.0, 0.0, -0.6, 1.6}, // the curve's own margins only
    };
    for (const auto& c : cases) {
        Sweep sweep;
        sweep.SetCurve(SweepTool::Normalized, Points({1, 3}, c.y));
        sweep.m_lowerSwitch = c.lowerSwitch;
        sweep.m_upperSwitch = c.upperSwitch;
        sweep.m_lowerLimit = c.lower;
        sweep.m_upperLimit = c.upper;
        PatMatchNormGrob g;
        g.SetSweep(&sweep);
        const FRect r = g.GetMinMax(&def, automatic);
        EXPECT_NEAR(r.bottom, c.bottom, 1e-12) << c.y[0];
        EXPECT_NEAR(r.top, c.top, 1e-12) << c.y[0];
        EXPECT_EQ(r.left, 1.0);
        EXPECT_EQ(r.right, 3.0);
    }

    Sweep sweep;
    PatMatchOffsetGrob offset;
    offset.SetSweep(&sweep);
    FRect r = offset.GetMinMax(&def, automatic);
    // A quarter of the limit past it either way: the limit lines stay off the frame.
    EXPECT_DOUBLE_EQ(r.top, 0.625);
    EXPECT_DOUBLE_EQ(r.bottom, -0.625);
    // Without an offset curve the x range is the sample's.
    sweep.SetCurve(SweepTool::Offset, nullptr);
    sweep.SetCurve(SweepTool::Sample, Points({2, 9}, {0, 1}));
    offset.SetSweep(&sweep);
    r = offset.GetMinMax(&def, automatic);
    EXPECT_EQ(r.left, 2.0);
    EXPECT_EQ(r.right, 9.0);

    // The chromatograms: the union of sample (-0.5..10.5) and reference (-1..21), with margins.
    Sweep both;
    PatMatchChromGrob chrom;
    chrom.SetSweep(&both);
    r = chrom.GetMinMax(&def, automatic);
    EXPECT_NEAR(r.bottom, -1.0 - 1.1, 1e-12);
    EXPECT_NEAR(r.top, 21.0 + 1.1, 1e-12);
    EXPECT_EQ(chrom.m_name, "Pattern");
    // The axis names the signal's unit when the sweep knows it, and the RSD's percent.
    both.m_unit = "mV";
    chrom.GetMinMax(&def, automatic);
    EXPECT_EQ(chrom.m_name, "Pattern (mV)");
    PatMatchRSDGrob rsd;
    rsd.SetSweep(&both);
    rsd.GetMinMax(&def, automatic);
    EXPECT_EQ(rsd.m_name, "Pattern (%)");
}

TEST(PatMatchGrobTest, RsdModeOneSwitchesTitleCurvesAndMarkerHeightsTogether) {
    HostStrings strings{{{5152, "weighted %.1f"}, {5153, "plain %.1f"}}};
    Sweep sweep;
    PatMatchRSDGrob g;
    g.SetSweep(&sweep);
    const struct {
        int mode;
        const char* title;
        int markerCentreY; // list A y: 3 or, in mode 1, 2 (over y 0..5)
        double bottom;     // the lowest level, that of the first or the merged second curve
    } cases[] = {{0, "plain 3.0", 400, 3.0}, {1, "weighted 2.0", 600, 1.0}};
    for (const auto& c : cases) {
        DefPatternPlot def;
        def.m_rsdMode = c.mode;
        const std::vector<EmfRec> ellipses = OfType(DrawIn(g, def, FRect(0, 5, 10, 0)), EMR_ELLIPSE);
        // x 0 lies on the left edge, which list A leaves out here; 11 lies beyond.
        ASSERT_EQ(ellipses.size(), 2u) << c.mode;
        EXPECT_EQ((ellipses[0].I32(12) + ellipses[0].I32(20)) / 2, c.markerCentreY);
        const FRect r = g.GetMinMax(&def, FRect(kMissing, kMissing, kMissing, kMissing));
        EXPECT_LT(r.bottom, c.bottom) << c.mode;
        EXPECT_GT(r.bottom, c.bottom - 0.2) << c.mode;
        EXPECT_EQ(g.m_curve, sweep.GetCurve(c.mode == 1 ? SweepTool::Rsd1 : SweepTool::Rsd));
    }
    // The first title is the one formatted with the mode's value.
    DefPatternPlot def;
    def.m_rsdMode = 1;
    MetafileCapture capture;
    {
        MDC dc(&capture.dc(), CRect(0, 0, 1000, 1000), FRect(0, 5, 10, 0), Rotate0, MDC::OriginLeft);
        g.Draw(&dc, &def, 0);
    }
    bool found = false;
    for (const EmfRec& rec : OfType(capture.Finish(), EMR_EXTTEXTOUTW))
        found = found || rec.Text() == "weighted 2.0";
    EXPECT_TRUE(found);
}

TEST(PatMatchGrobTest, HiddenMarkersAreNotPicked) {
    Sweep sweep;
    PatMatchChromGrob g;
    g.SetSweep(&sweep);
    MDC dc(nullptr, CRect(0, 0, 1000, 1000), FRect(0, 10, 10, 0), Rotate0, MDC::OriginLeft);
    // 10 units right of the list-A marker at (5, 5): inside its circle, on the sample's line.
    const PickRegion region = g.CalcPickRegion(&dc, CPoint(510, 490));
    DefPatternPlot def = OnlyListA();
    ASSERT_EQ(g.Picked(&dc, &def, region), 1);
    EXPECT_EQ(g.m_pickedX, 5.0); // the marker
    def.m_listA = 0;
    ASSERT_EQ(g.Picked(&dc, &def, region), 1);
    EXPECT_DOUBLE_EQ(g.m_pickedX, region.m_pickPoint.x); // the line, not the hidden marker
}

TEST(PatMatchGrobTest, NoResultDrawsAndPicksNothing) {
    Sweep sweep;
    sweep.m_status = 1;
    PatMatchChromGrob chrom;
    PatMatchNormGrob norm;
    PatMatchOffsetGrob offset;
    DefPatternPlot def;
    MDC dc(nullptr, CRect(0, 0, 1000, 1000), FRect(0, 10, 10, 0), Rotate0, MDC::OriginLeft);
    for (PatMatchGrob* g : std::initializer_list<PatMatchGrob*>{&chrom, &norm, &offset}) {
        for (SweepTool* s : {static_cast<SweepTool*>(nullptr), static_cast<SweepTool*>(&sweep)}) {
            g->SetSweep(s);
            EXPECT_EQ(g->m_curve, nullptr);
            const std::vector<EmfRec> r = DrawIn(*g, def, FRect(0, 10, 10, 0));
            EXPECT_TRUE(OfType(r, EMR_ELLIPSE).empty());
            EXPECT_TRUE(OfType(r, EMR_POLYLINE16).empty());
            EXPECT_EQ(g->Picked(&dc, &def, g->CalcPickRegion(&dc, CPoint(500, 500))), 0);
        }
    }
    // Without a definition nothing is drawn or picked, even with a result.
    Sweep good;
    for (PatMatchGrob* g : std::initializer_list<PatMatchGrob*>{&chrom, &norm, &offset}) {
        g->SetSweep(&good);
        MetafileCapture capture;
        {
            MDC out(&capture.dc(), CRect(0, 0, 1000, 1000), FRect(0, 10, 10, 0), Rotate0, MDC::OriginLeft);
            g->Draw(&out, nullptr, 0);
        }
        EXPECT_TRUE(OfType(capture.Finish(), EMR_ELLIPSE).empty());
    }
    EXPECT_EQ(chrom.Picked(&dc, nullptr, chrom.CalcPickRegion(&dc, CPoint(500, 500))), 0);
}

} // namespace
