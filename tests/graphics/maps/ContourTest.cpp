// Contour: decimation and strip layout, bands and edge marks of a small grid with a saddle,
// closed lines, strip seams, long lines split into polylines, and grids of any size.
#include "graphics/maps/Contour.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/AutoRange.h"
#include "tests/graphics/support/Grid3D.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <cmath>

using zvr::test::EmfRec;
using zvr::test::Grid;
using zvr::test::GridChrom;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

using zvr::test::kAuto;

DefContour Levels(std::vector<double> cutoffs) {
    return zvr::test::LevelDef<DefContour>(std::move(cutoffs));
}

// Draws a contour of `grid` over its whole extent into `device` and returns the polylines.
std::vector<std::vector<POINT>> Trace(Contour& contour, const Itr3D& grid, DefContour& def,
                                      const CRect& device) {
    GridChrom<Chrom3DPDA> chrom(grid);
    contour.SetChrom(&chrom, nullptr);
    const FRect world = contour.GetMinMax(&def, kAuto);
    MetafileCapture capture;
    {
        MDC dc(&capture.dc(), device, world, Rotate0, MDC::OriginLeft);
        contour.Draw(&dc, &def, 0);
    }
    std::vector<std::vector<POINT>> lines;
    for (const EmfRec& r : OfType(capture.Finish(), EMR_POLYLINE16))
        lines.push_back(r.Points());
    return lines;
}

bool Same(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

TEST(ContourTest, DecimatesToTheDeviceAndLaysOutStrips) {
    struct Case {
        int nx, nz, width, height;
        int cols, rows, stripWidth;
        size_t strips;
    };
    const Case cases[] = {
        {3000, 400, 1000, 100, 1000, 100, 48, 18},  // steps 3 and 4; the last strip narrower
        {2000, 100, 4000, 1000, 2000, 100, 40, 36}, // 57 columns a strip, starts 0, 56, 112, ...
        {10, 3000, 100, 4000, 10, 3000, 2, 9},      // over 2857 rows: strips stay two columns wide
    };
    DefContour def = Levels({0, 0.5, 1});
    for (const Case& c : cases) {
        Contour contour;
        Trace(contour, Grid(c.nx, c.nz, [](int, int) { return 0.0; }), def, CRect(0, 0, c.width, c.height));
        EXPECT_EQ(contour.Cols(), c.cols) << c.nx << "x" << c.nz;
        EXPECT_EQ(contour.Rows(), c.rows) << c.nx << "x" << c.nz;
        EXPECT_EQ(contour.StripWidth(), c.stripWidth) << c.nx << "x" << c.nz;
        EXPECT_EQ(contour.StripStarts().size(), c.strips) << c.nx << "x" << c.nz;
    }
}

TEST(ContourTest, StripStartsOverlapByOneColumn) {
    DefContour def = Levels({0, 0.5, 1});
    Contour contour;
    Trace(contour, Grid(2000, 100, [](int, int) { return 0.0; }), def, CRect(0, 0, 4000, 1000));
    const std::vector<int>& starts = contour.StripStarts();
    ASSERT_EQ(starts.size(), 36u);
    for (size_t k = 0; k < starts.size(); ++k)
        EXPECT_EQ(starts[k], static_cast<int>(k) * 56);
}

TEST(ContourTest, SaddleTurnsTowardsTheNearerCornerOfTheEntryEdge) {
    // Columns (0, 10) and (10, 0): the cell's corners alternate around the level.
    const Itr3D grid = Grid(2, 2, [](int c, int r) { return c == r ? 0.0 : 10.0; });
    struct Case {
        double level;
        std::vector<std::vector<POINT>> lines;
    };
    const Case cases[] = {
        // t = 0.5: towards b; both lines cut off the low corners
        {5.0, {{{0, 50}, {50, 100}}, {{100, 50}, {50, 0}}}},
        // t = 0.3: towards a; both lines cut off the high corners
        {7.0, {{{0, 30}, {30, 0}}, {{100, 70}, {70, 100}}}},
    };
    for (const Case& c : cases) {
        DefContour def = Levels({-100, c.level, 100});
        Contour contour;
        const auto lines = Trace(contour, grid, def, CRect(0, 0, 100, 100));
        ASSERT_EQ(lines.size(), c.lines.size()) << c.level;
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].size(), c.lines[i].size()) << c.level;
            for (size_t k = 0; k < lines[i].size(); ++k)
                EXPECT_TRUE(Same(lines[i][k], c.lines[i][k]))
                    << c.level << " line " << i << " point " << k << ": " << lines[i][k].x << ","
                    << lines[i][k].y;
        }
        EXPECT_EQ(contour.Bands(), (std::vector<unsigned char>{0, 1, 1, 0}));
        // every edge of the cell passed by level 0; the slots of edges that leave the grid unused
        EXPECT_EQ(contour.EdgeMarks(), (std::vector<unsigned char>{1, 1, 0, 1, 1, 0, 0, 0}));
    }
}

TEST(ContourTest, BandsKeepTheBandAValueEqualToACutoffIsReachedFrom) {
    // one column of 0, 5, 10, 5, 0 under cut-offs 0, 5, 10, 20
    const double column[5] = {0, 5, 10, 5, 0};
    DefContour def = Levels({0, 5, 10, 20});
    Contour contour;
    Trace(contour, Grid(2, 5, [&](int, int r) { return column[r]; }), def, CRect(0, 0, 100, 100));
    // 5 reached from 0 stays in band 0; 10 rises to band 1; 5 reached from 10 stays in band 1
    EXPECT_EQ(contour.Bands(), (std::vector<unsigned char>{0, 0, 1, 1, 0, 0, 0, 1, 1, 0}));
}

TEST(ContourTest, BandsOfLongColumnsAreThoseOfAStepByStepWalk) {
    // 3 columns of 45 rows: long stretches inside one band, with values equal to cut-offs, NaN,
    // jumps over several bands, above and below all; each column shifted, so that the stretches
    // start anywhere.
    const std::vector<double> cutoffs = {0, 1, 5, 10, 20};
    auto value = [](int c, int r) {
        const int k = (r + 5 * c) % 45;
        if (k == 7 || k == 25)
            return 5.0;
        if (k == 9)
            return 1.0;
        if (k == 12)
            return std::nan("");
        if (k == 40)
            return 20.0;
        if (k == 42)
            return 30.0;
        return k < 20 ? 2.0 : k <= 30 ? 15.0 : -3.0;
    };
    DefContour def = Levels(cutoffs);
    Contour contour;
    Trace(contour, Grid(3, 45, value), def, CRect(0, 0, 100, 100));
    ASSERT_EQ(contour.StripStarts().size(), 1u);
    std::vector<unsigned char> walked;
    const int top = static_cast<int>(cutoffs.size()) - 1; // above the last cut-off
    int b = 0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 45; ++r) {
            const float v = static_cast<float>(value(c, r));
            while (b > 0 && v < static_cast<float>(cutoffs[static_cast<size_t>(b)]))
                --b;
            while (b < top && v > static_cast<float>(cutoffs[static_cast<size_t>(b) + 1]))
                ++b;
            walked.push_back(static_cast<unsigned char>(b));
        }
    EXPECT_EQ(contour.Bands(), walked);
}

TEST(ContourTest, ClosedLineIsFollowedUntilItMeetsItsFirstEdge) {
    DefContour def = Levels({-1, 5, 100});
    Contour contour;
    // a single high point in the middle of a 5 x 5 grid, 100 device units a cell
    const auto lines = Trace(contour, Grid(5, 5, [](int c, int r) { return c == 2 && r == 2 ? 10.0 : 0.0; }),
                             def, CRect(0, 0, 400, 400));
    ASSERT_GE(lines.size(), 1u);
    const std::vector<POINT>& loop = lines[0];
    ASSERT_EQ(loop.size(), 5u);
    EXPECT_TRUE(Same(loop.front(), loop.back()));
    const POINT diamond[4] = {{200, 250}, {150, 200}, {200, 150}, {250, 200}};
    for (const POINT& p : diamond)
        EXPECT_NE(std::find_if(loop.begin(), loop.end(), [&](POINT q) { return Same(p, q); }), loop.end());
}

TEST(ContourTest, LinesMeetAtTheColumnNeighbouringStripsShare) {
    // v = row: a straight line at 49.5 across 200 columns in strips of 57
    DefContour def = Levels({-1, 49.5, 1000});
    Contour contour;
    const auto lines =
        Trace(contour, Grid(200, 100, [](int, int r) { return r; }), def, CRect(0, 0, 1990, 990));
    ASSERT_EQ(contour.StripStarts(), (std::vector<int>{0, 56, 112, 168}));
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(Same(lines[i].back(), lines[i + 1].front())) << "seam " << i;
        EXPECT_EQ(lines[i].back().x, contour.StripStarts()[i + 1] * 10);
    }
    EXPECT_EQ(lines.front().front().x, 0);
    EXPECT_EQ(lines.back().back().x, 1990);
}

TEST(ContourTest, LongLinesAreSentInPolylinesOf512PointsThatShareTheirEnds) {
    // 10 rows: strips of 571 columns; the line crosses all 600 columns
    DefContour def = Levels({-1, 4.5, 1000});
    Contour contour;
    const auto lines =
        Trace(contour, Grid(600, 10, [](int, int r) { return r; }), def, CRect(0, 0, 5990, 900));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 512u);
    EXPECT_EQ(lines[1].size(), 571u - 511u);
    EXPECT_TRUE(Same(lines[0].back(), lines[1].front()));
    EXPECT_EQ(lines[2].size(), 30u); // the narrower last strip
    EXPECT_TRUE(Same(lines[1].back(), lines[2].front()));
}

TEST(ContourTest, DataThatCannotBeDrawnGiveATitleOrNothing) {
    DefContour def = Levels({-1, 0.5, 1000});
    const Itr3D line = Grid(1, 5, [](int, int r) { return r; }); // one x point
    const Itr3D flat = Grid(
        5, 5, [](int c, int) { return c; }, 3.0, 0.0); // all x at 3
    const Itr3D fine = Grid(5, 5, [](int c, int) { return c; });
    Contour a, b, c;
    EXPECT_TRUE(Trace(a, line, def, CRect(0, 0, 100, 100)).empty());
    EXPECT_TRUE(Trace(b, flat, def, CRect(0, 0, 100, 100)).empty());
    EXPECT_TRUE(Trace(c, fine, def, CRect(0, 0, 100, 1)).empty()); // one device row: one grid row
    EXPECT_EQ(a.GetMinMax(&def, kAuto), FRect(0, 800, 1, 190));
}

TEST(ContourTest, SetChromTakesTheRangeOfEachNewDataSet) {
    GridChrom<Chrom3DPDA> high(Grid(3, 3, [](int c, int r) { return 100.0 + c + r; }));
    GridChrom<Chrom3DPDA> low(Grid(3, 3, [](int c, int r) { return c + r; }));
    DefContour def;
    Contour contour;
    contour.SetChrom(&low, &def);
    contour.SetChrom(&high, &def);
    EXPECT_EQ(def.m_lowLimit, 100.0);
    EXPECT_EQ(def.m_highLimit, 104.0);
    Contour copy(contour);
    contour = copy;
    EXPECT_EQ(copy.GetMinMax(&def, kAuto), FRect(0, 2, 2, 0));
}

} // namespace
