// GrLegend: the text lines of the level bands and the colour bars along the value axis.
#include "graphics/maps/GrLegend.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "tests/graphics/support/Grid3D.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

using zvr::test::EmfRec;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

DefContour Levels(std::vector<double> cutoffs, int style) {
    DefContour def = zvr::test::LevelDef<DefContour>(std::move(cutoffs));
    def.m_legendStyle = style;
    return def;
}

std::vector<EmfRec> DrawLegend(GrLegend& legend, DefContour& def, const FRect& world) {
    MetafileCapture capture;
    {
        MDC dc(&capture.dc(), CRect(0, 0, 1000, 2000), world, Rotate0, MDC::OriginLeft);
        legend.Draw(&dc, &def, 0);
    }
    return capture.Finish();
}

TEST(GrLegendTest, TextLinesGiveEachBandsRangeInItsColour) {
    struct Case {
        std::vector<double> cutoffs;
        int first, count;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{0, 10, 20, 30, 40},
         0,
         10,
         {"     *      - 10.00000", "10.00000 - 20.00000", "20.00000 - 30.00000", "30.00000 -     *"}},
        {{0, 10, 20, 30, 40}, 2, 1, {"20.00000 - 30.00000"}},
        {{0, 10}, 0, 5, {"0.00000 -     *"}},
        {{0, 10, 20, 30, 40}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        DefContour def = Levels(c.cutoffs, 0);
        GrLegend legend;
        legend.SetTextStartLine(c.first);
        legend.SetNumTextLines(c.count);
        const std::vector<EmfRec> texts = OfType(DrawLegend(legend, def, FRect(0, 1, 1, 0)), EMR_EXTTEXTOUTW);
        ASSERT_EQ(texts.size(), c.lines.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].Text(), c.lines[i]);
            EXPECT_EQ(texts[i].TextAt().x, 40);
            if (i > 0) { // each further line one text height further in from the bottom
                EXPECT_LT(texts[i].TextAt().y, texts[i - 1].TextAt().y);
            }
        }
    }
}

TEST(GrLegendTest, BarsFillTheBandsInTheVisibleValueRange) {
    struct Case {
        FRect world;
        std::vector<CRect> bars; // filled rectangles, in band order
    };
    // y 0..50 over 2000 device units: 40 a unit
    const Case cases[] = {
        {FRect(0, 50, 1, 0),
         {CRect(0, 1600, 1000, 2000), CRect(0, 1200, 1000, 1600), CRect(0, 800, 1000, 1200),
          CRect(0, 200, 1000, 800)}},                     // the top bar ends at the high limit 45
        {FRect(0, 18, 1, 12), {CRect(0, 0, 1000, 2000)}}, // only band 1, over the whole area
    };
    for (const Case& c : cases) {
        DefContour def = Levels({0, 10, 20, 30, 40}, 1);
        def.m_highLimit = 45;
        GrLegend legend;
        const std::vector<EmfRec> rects = OfType(DrawLegend(legend, def, c.world), EMR_BITBLT);
        ASSERT_EQ(rects.size(), c.bars.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            const CRect bar(rects[i].I32(24), rects[i].I32(28), rects[i].I32(24) + rects[i].I32(32),
                            rects[i].I32(28) + rects[i].I32(36));
            EXPECT_EQ(bar, c.bars[i]) << i;
        }
    }
}

// The colour scale never comes round again: the lines, lowest band first, take the level pens in order,
// the highest band the highest pen the levels use, however many levels there are.
TEST(GrLegendTest, TheHighestBandHasTheHighestColour) {
    for (const int levels : {3, 7, 8, 12, 40}) {
        DefContour def;
        def.m_legendStyle = 0;
        def.SetLevelCount(levels);
        GrLegend legend;
        legend.SetTextStartLine(0);
        legend.SetNumTextLines(levels + 1);
        std::vector<int> pens; // of the text colours set, leaving out those put back after a line
        for (const EmfRec& set : OfType(DrawLegend(legend, def, FRect(0, 1, 1, 0)), EMR_SETTEXTCOLOR)) {
            const COLORREF colour = static_cast<COLORREF>(set.I32(8));
            int pen = 0;
            while (pen < DefContour::LevelPenCount && def.m_levelPens[pen].lopnColor != colour)
                ++pen;
            if (pen < DefContour::LevelPenCount)
                pens.push_back(pen);
        }
        ASSERT_EQ(pens.size(), static_cast<size_t>(levels) + 1) << levels;
        EXPECT_EQ(pens.front(), 0) << levels;
        EXPECT_EQ(pens.back(), std::min(levels, DefContour::LevelPenCount - 1)) << levels;
        EXPECT_TRUE(std::is_sorted(pens.begin(), pens.end())) << levels;
        for (size_t i = 1; i < pens.size(); ++i)
            EXPECT_LE(pens[i] - pens[i - 1], 1) << levels << " band " << i;
    }
}

TEST(GrLegendTest, ExtentFollowsTheStyle) {
    DefContour def = Levels({0, 10, 20, 30, 40}, 0);
    def.m_lowLimit = 5;
    def.m_highLimit = 45;
    GrLegend legend;
    legend.SetDrawDef(&def);
    EXPECT_EQ(legend.GetMinMax(nullptr, FRect(3, 4, 5, 6)), FRect(0, 1, 1, 0));
    def.m_legendStyle = 1;
    EXPECT_EQ(legend.GetMinMax(nullptr, FRect()), FRect(0, 45, 1, 5));
}

} // namespace
