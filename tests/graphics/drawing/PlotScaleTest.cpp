#include "graphics/drawing/PlotScale.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    double range;
    int pixels;
    int spacing;
    double step;
    double majorStep;
    int decimals;
};

TEST(PlotScaleTest, ChooseFormatPicksStepsFromTheTable) {
    const StepCase cases[] = {
        {1.0, 400, 100, 0.2, 1.0, 2},            // spacing 98, first larger entry 0.5
        {1000000.0, 500, 100, 200000.0, 1e6, 0}, // exponential labels
        {100.0, 0, 60, 20.0, 100.0, 2},          // no pixels: starts at 10000
        {0.01, 2500, 100, 0.0005, 0.002, 3},     // long axis: spacing 104
        {10.0, 600, 100, 2.0, 10.0, 2},          // plain view 0..10
        {0.0, 600, 100, 1e-6, 5e-6, 6},          // zero range steps down to entry 0: labels 5e-6 apart
        {-3.0, 600, 100, 1e-6, 5e-6, 6},         // negative range likewise
        {1e300, 100, 60, 1e15, 5e15, 0},         // beyond the table: entry 63
        {50.0, 1500, 60, 5.0, 20.0, 2},          // 1001..2000 pixels: spacing 62
        {50.0, 200, 60, 10.0, 50.0, 2},          // short axis: spacing 56, major capped at 50
    };
    for (const StepCase& c : cases) {
        double step = 0.0, major = 0.0;
        int decimals = PlotScale::ChooseFormat(c.range, c.pixels, c.spacing, &step, &major);
        EXPECT_EQ(step, c.step) << c.range << " over " << c.pixels;
        EXPECT_EQ(major, c.majorStep) << c.range << " over " << c.pixels;
        EXPECT_EQ(decimals, c.decimals) << c.range << " over " << c.pixels;
    }
}

// The spacing changes at 250, 500, 1 000 and 2 000 pixels; each edge is tried on both sides. The range is
// pixels / d, so the wanted step is the adjusted spacing / d: with d between the spacings of the two sides,
// the side below picks 1 and the side above 2.
TEST(PlotScaleTest, SpacingChangesAtEachEdge) {
    struct EdgeCase {
        int pixels;
        double d;
        double step;
    } const cases[] = {
        {249, 7.0, 1.0},   {250, 7.0, 2.0},   // 6 below 250, 8 from there
        {499, 9.0, 1.0},   {500, 9.0, 2.0},   // 8 below 500, 10 from there
        {1000, 11.0, 1.0}, {1001, 11.0, 2.0}, // 10 up to 1 000, 12 above
        {2000, 13.0, 1.0}, {2001, 13.0, 2.0}, // 12 up to 2 000, 14 above
    };
    for (const EdgeCase& c : cases) {
        double step = 0.0, major = 0.0;
        PlotScale::ChooseFormat(c.pixels / c.d, c.pixels, 10, &step, &major);
        EXPECT_EQ(step, c.step) << c.pixels;
        EXPECT_EQ(major, c.step * 5) << c.pixels;
    }
}

TEST(PlotScaleTest, TablesHoldTheOneTwoFiveSequence) {
    EXPECT_EQ(ScaleStepTable[0], 1e-6);
    EXPECT_EQ(ScaleStepTable[18], 1.0);
    EXPECT_EQ(ScaleStepTable[30], 10000.0);
    EXPECT_EQ(ScaleStepTable[65], 5e15);
    for (int i = 1; i < kScaleEntries; i++)
        EXPECT_LT(ScaleStepTable[i - 1], ScaleStepTable[i]) << i;
    const int decimalsAt[][2] = {{0, 5},  {3, 5},  {4, 4},  {6, 4},  {7, 3},  {9, 3},
                                 {10, 2}, {24, 2}, {25, 1}, {29, 1}, {30, 0}, {65, 0}};
    for (const auto& d : decimalsAt)
        EXPECT_EQ(ScaleDecimalsTable[d[0]], d[1]) << d[0];
}

TEST(PlotScaleTest, FormatUsesDecimalsOrExponent) {
    EXPECT_EQ(PlotScale::Format(2, 20.0, 0), "20.00");
    EXPECT_EQ(PlotScale::Format(0, 20000.0, 0), "2.000e+04");
    EXPECT_EQ(PlotScale::Format(0, 20000.0, 3), "2.000e+04"); // extra decimals ignored
    EXPECT_EQ(PlotScale::Format(2, 1.5, 1), "1.500");
    EXPECT_EQ(PlotScale::Format(5, -0.00002, 0), "-0.00002");
}

// The labels stand at the major steps: on every axis, however fine, neighbouring labels read
// apart, and a value that rounds to zero reads without a sign.
TEST(PlotScaleTest, AxisLabelsTakeTheDecimalsTheirStepNeeds) {
    for (double range : {1e-5, 1.2e-5, 3e-5, 1e-4, 7e-4, 2e-3, 0.05, 1.0, 40.0, 900.0, 7000.0}) {
        double step = 0.0, major = 0.0;
        const int decimals = PlotScale::ChooseFormat(range, 600, 60, &step, &major);
        CString previous;
        for (int k = 0; k * major <= range; ++k) {
            const CString label = PlotScale::Format(decimals, k * major, 0);
            EXPECT_NE(label, previous) << range << " at " << k * major;
            previous = label;
        }
    }
    const struct {
        int decimals;
        double value;
        const char* text;
    } zeros[] = {{5, -0.000001, "0.00000"}, {2, -0.004, "0.00"}, {2, -0.0, "0.00"}, {2, -0.005001, "-0.01"}};
    for (const auto& z : zeros)
        EXPECT_EQ(PlotScale::Format(z.decimals, z.value, 0), z.text) << z.value;
}

} // namespace
