// Calibration curve objects: where points, levels and error bars are drawn, which pairings of
// curve and definition draw at all, the extent with its margins, picking by 50 units, and
// points that cannot be placed (no logarithm) left out.
#include "graphics/chromatograms/GrCalCurve.h"
#include "graphics/chromatograms/GrVLCalCurve.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/results/CalCurveDb.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

using zvr::test::EmfRec;
using zvr::test::MarkSegments;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

// y = 2 x through (1, 2), (2, 4), (4, 8); the point at 4 is marked; one level at 2.
struct LcCurve : CalCurveLC {
    LcCurve() {
        for (double x : {1.0, 2.0, 4.0}) {
            auto* p = new CalPointLC;
            p->m_x = x;
            p->m_y = 2 * x;
            p->m_mark = x == 4.0;
            m_calPoints.Add(p);
            AddPoint(x, 2 * x);
        }
        auto* level = new CalAvg;
        level->m_x = 2.0;
        level->m_y = 4.0;
        level->m_deviation = 1.0;
        m_averages.Add(level);
        DoFit();
    }
    CalPointLC* Point(int i) { return static_cast<CalPointLC*>(m_calPoints.GetAt(i)); }
    CalAvg* Level() { return static_cast<CalAvg*>(m_averages.GetAt(0)); }
};

// Device 1000 x 1000 over x 0..10 and y 0..10: one world unit is 100 device units. The segments
// of the points, levels and bars drawn over the curve, as moves and lines.
// Marks that share a corner run on in one polyline, still far shorter than the curve.
constexpr size_t kLongestMarks = 20;

std::vector<EmfRec> DrawIn(Grob& g, DrawDef2D& def, RotationAngle rotation = Rotate0) {
    MetafileCapture capture;
    {
        MDC dc(&capture.dc(), CRect(0, 0, 1000, 1000), FRect(0, 10, 10, 0), rotation, MDC::OriginLeft);
        g.Draw(&dc, &def, 0);
    }
    return MarkSegments(capture.Finish(), kLongestMarks);
}

TEST(GrCalCurveTest, PointsLevelsAndErrorBarsWhereTheDefinitionShowsThem) {
    LcCurve curve;
    GrCalCurve g;
    g.SetCalCurve(&curve);
    g.m_view = FRect(0, 10, 10, 0);
    DefLCCalPlot def;
    def.m_showMarked = 0;
    std::vector<EmfRec> r = DrawIn(g, def);
    // Two visible points of one square each, the level's two squares, and two caps.
    EXPECT_EQ(OfType(r, EMR_MOVETOEX).size(), 2u + 2u + 2u);
    std::vector<EmfRec> moves = OfType(r, EMR_MOVETOEX);
    EXPECT_EQ(moves[0].Point().x, 100 - 50); // the point at (1, 2)
    EXPECT_EQ(moves[0].Point().y, 800 - 50);
    EXPECT_EQ(moves[2].Point().x, 200 - 25); // the level's inner square
    EXPECT_EQ(moves[4].Point().x, 200 - 75); // the cap at y 4 + 1
    EXPECT_EQ(moves[4].Point().y, 500);
    EXPECT_EQ(moves[5].Point().y, 700); // at y 4 - 1

    // Marked points shown are crossed; turned a quarter, the caps are vertical.
    def.m_showMarked = 1;
    def.m_showAverages = 0;
    r = DrawIn(g, def, Rotate90);
    moves = OfType(r, EMR_MOVETOEX);
    std::vector<EmfRec> lines = OfType(r, EMR_LINETO);
    ASSERT_EQ(lines.size(), 3u * 4u + 2u + 2u); // three squares, the cross, two caps
    EXPECT_EQ(lines.back().Point().x, moves.back().Point().x);
    EXPECT_EQ(lines.back().Point().y - moves.back().Point().y, 150);
}

TEST(GrCalCurveTest, ASelectedLevelIsDrawnLastAndAMismatchedDefinitionDrawsNothing) {
    LcCurve curve;
    GrCalCurve g;
    g.SetCalCurve(&curve);
    g.m_view = FRect(0, 10, 10, 0);
    g.SetSelectedPoint(curve.Level());
    DefLCCalPlot def;
    def.m_pens[7].lopnColor = RGB(9, 9, 9);
    std::vector<EmfRec> r = DrawIn(g, def);
    // Squares, a cross, the level's squares and caps.
    ASSERT_EQ(OfType(r, EMR_LINETO).size(), 3u * 4u + 2u + 2u * 4u + 2u);
    std::vector<EmfRec> moves = OfType(r, EMR_MOVETOEX);
    EXPECT_EQ(moves[moves.size() - 4].Point().x, 200 - 25); // the level after all three points

    DefGPCCalPlot gpc;
    r = DrawIn(g, gpc);
    EXPECT_TRUE(OfType(r, EMR_MOVETOEX).empty());
    const FRect own = g.GetMinMax(&gpc, FRect(-50000, -50000, -50000, -50000));
    EXPECT_DOUBLE_EQ(own.left, 1.0); // the fitted line's extent, without margins
}

TEST(GrCalCurveTest, ExtentTakesInThePointsWithMarginsOnlyWhenScaledToTheData) {
    LcCurve curve;
    curve.Point(2)->m_y = 20.0; // above the line
    GrCalCurve g;
    g.SetCalCurve(&curve);
    DefLCCalPlot def;
    FRect r = g.GetMinMax(&def, FRect(-50000, -50000, -50000, -50000));
    // The line's y 2..8 with its 5 % margins, joined with the points' 2..20, then 15 %.
    EXPECT_DOUBLE_EQ(r.top, 20.0 + 0.15 * (20.0 - 1.7));
    EXPECT_DOUBLE_EQ(r.left, 1.0 - 0.06 * 3.0);
    // On a plot two inches wide the outermost points' squares and caps keep clear of the frame.
    const double unitsPerX = 2000.0 / (r.right - r.left);
    EXPECT_GT((1.0 - r.left) * unitsPerX, CalMarks::CapHalf + 25);
    EXPECT_GT((r.right - 4.0) * unitsPerX, CalMarks::CapHalf + 25);
    EXPECT_EQ(g.m_view, r);
    def.m_yScaling = 1;
    r = g.GetMinMax(&def, FRect(-50000, -50000, -50000, -50000));
    EXPECT_LT(r.top, 20.0);
}

TEST(GrCalCurveTest, PicksWithinFiftyUnitsAndPlotsLogLogOnlyWherePositive) {
    LcCurve curve;
    GrCalCurve g;
    g.SetCalCurve(&curve);
    DefLCCalPlot def;
    MetafileCapture capture;
    MDC dc(&capture.dc(), CRect(0, 0, 1000, 1000), FRect(0, 10, 10, 0), Rotate0, MDC::OriginLeft);
    auto pickAt = [&](CPoint p) {
        PickRegion region = g.CalcPickRegion(&dc, p);
        return g.Picked(&dc, &def, region) && g.IsPointPicked();
    };
    EXPECT_TRUE(pickAt(CPoint(100 + 50, 800 + 50)));
    EXPECT_EQ(g.GetSelectedPoint(), curve.Point(0));
    EXPECT_FALSE(pickAt(CPoint(100 + 51, 800)));

    curve.SetFitType(15);
    EXPECT_EQ(g.Plotted(0.0, 5.0), FPoint(0.0, 5.0));
    EXPECT_EQ(g.Plotted(100.0, 10.0), FPoint(2.0, 1.0));
    curve.SetFitType(14);
    EXPECT_EQ(g.Plotted(0.0, 5.0), FPoint(0.0, 5.0));
    EXPECT_EQ(g.Plotted(4.0, 5.0), FPoint(0.25, 5.0));
    capture.Finish();
}

TEST(GrCalCurveTest, AViscosityLawPointWithoutALogarithmIsLeftOut) {
    CalCurveGPC curve;
    for (double vy : {100.0, 1000.0, 0.0, -5.0}) {
        auto* p = new CalPointGPC;
        p->m_x = 10.0;
        p->m_y = 3.0;
        p->m_vlX = 5.0;
        p->m_vlY = vy;
        p->m_vlMark = vy == 1000.0;
        curve.m_calPoints.Add(p);
    }
    GrVLCalCurve g;
    g.SetCalCurveGPC(&curve);
    g.m_view = FRect(0, 10, 10, 0);
    DefGPCCalPlot def;
    std::vector<EmfRec> r = DrawIn(g, def);
    // Two squares and the cross of the marked one, which may go on from its square's corner.
    ASSERT_EQ(OfType(r, EMR_LINETO).size(), 4u + 4u + 2u);
    std::vector<EmfRec> moves = OfType(r, EMR_MOVETOEX);
    EXPECT_EQ(moves[0].Point().y, 800 - 50); // log10 100 = 2
    EXPECT_EQ(moves[1].Point().y, 700 - 50); // log10 1000 = 3
    for (const EmfRec& m : moves)
        EXPECT_LT(std::abs(m.Point().y), 2000);
    def.m_showMarked = 0;
    EXPECT_EQ(OfType(DrawIn(g, def), EMR_MOVETOEX).size(), 1u);
}

} // namespace
