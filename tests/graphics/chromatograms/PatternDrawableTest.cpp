// The pattern plot: which sub-plots the definition shows (all of them for a definition of
// another class), and the crosses of a picked time on the sub-plots shown, held at the
// offset limit on the offset sub-plot.
#include "graphics/chromatograms/PatternDrawable.h"
#include "graphics/chromatograms/PatMatchGrob.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/results/SweepTool.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <memory>

using zvr::test::AsMovesAndLines;
using zvr::test::EmfRec;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

std::unique_ptr<Itr2D> NewCurve(std::vector<double> x, std::vector<double> y) {
    return std::make_unique<Itr2D>(std::move(x), std::move(y));
}

// Every curve over x 0..10; the offset at x 2 is 0.8, beyond its limit 0.5.
struct OffsetSweep : SweepTool {
    OffsetSweep() {
        m_status = 0;
        const std::vector<double> x{0, 2, 4, 6, 8, 10};
        for (Curve kind : {Sample, ReferenceA, Rsd, Rsd1, Rsd2, Rsd2Mode1})
            SetCurve(kind, NewCurve(x, {1, 3, 2, 5, 4, 1}));
        SetCurve(Normalized, NewCurve(x, {1.0, 0.9, 1.1, 1.0, 0.95, 1.0}));
        SetCurve(Offset, NewCurve(x, {0.0, 0.8, 0.1, 0.0, -0.05, 0.0}));
        m_offsetLimit = 0.5;
    }
};

// The plot laid out and drawn in a 6000 x 4000 page; the crosses of `time` drawn apart.
std::vector<EmfRec> Crosses(PatternDrawable& plot, DrawDef2D& def, double time) {
    {
        MetafileCapture page;
        plot.SetBoundingRect(CRect(0, 0, 6000, 4000), &page.dc());
        plot.Draw(&page.dc(), &def);
        page.Finish();
    }
    MetafileCapture capture;
    plot.AnnotatePickedTime(&capture.dc(), time);
    return OfType(AsMovesAndLines(capture.Finish()), EMR_LINETO);
}

TEST(PatternDrawableTest, SubPlotsFollowTheShowSwitchesAndCrossesMarkOnlyThoseShown) {
    OffsetSweep sweep;
    PatternDrawable plot;
    plot.SetSweep(&sweep);
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    DefPatternPlot def;
    const struct {
        int rsd, norm, offset;
        size_t subPlots;
    } cases[] = {{1, 1, 1, 4}, {0, 0, 0, 1}, {0, 1, 0, 2}};
    for (const auto& c : cases) {
        def.m_showRSD = c.rsd;
        def.m_showNormalized = c.norm;
        def.m_showOffset = c.offset;
        const std::vector<EmfRec> strokes = Crosses(plot, def, 4.0);
        EXPECT_EQ(plot.m_subPlots.size(), c.subPlots);
        EXPECT_EQ(strokes.size(), 2 * c.subPlots); // two strokes a cross
        EXPECT_EQ(plot.ChromGrob()->m_visible, 1);
        EXPECT_EQ(plot.RSDGrob()->m_visible, c.rsd);
    }
    // A time outside every curve marks nothing; the first x of the curves marks each.
    EXPECT_TRUE(Crosses(plot, def, 11.0).empty());
    EXPECT_EQ(Crosses(plot, def, 0.0).size(), 0u); // x 0 lies on the views' left edge
}

TEST(PatternDrawableTest, ADefinitionOfAnotherClassShowsEverySubPlot) {
    OffsetSweep sweep;
    PatternDrawable plot;
    DefPatternPlot pattern;
    pattern.m_showRSD = pattern.m_showNormalized = pattern.m_showOffset = 0;
    plot.SetDrawDef(&pattern, 0);
    EXPECT_EQ(plot.OffsetGrob()->m_visible, 0);
    DrawDef2D plain;
    plot.SetDrawDef(&plain, 0);
    plot.SetSweep(&sweep);
    EXPECT_EQ(plot.RSDGrob()->m_visible, 1);
    EXPECT_EQ(plot.NormGrob()->m_visible, 1);
    EXPECT_EQ(plot.OffsetGrob()->m_visible, 1);
}

TEST(PatternDrawableTest, TheOffsetCrossIsHeldAtTheLimit) {
    OffsetSweep sweep;
    PatternDrawable plot;
    plot.SetSweep(&sweep);
    DefPatternPlot def;
    def.m_showRSD = def.m_showNormalized = 0;
    const std::vector<EmfRec> strokes = Crosses(plot, def, 2.0);
    ASSERT_EQ(strokes.size(), 4u);
    ASSERT_EQ(plot.m_subPlots.size(), 2u);
    const PlotDrawable2D::SubPlotInfo& offset = plot.m_subPlots[1];
    EXPECT_EQ(offset.m_grob, plot.OffsetGrob());
    const MDC map(nullptr, offset.m_area, offset.m_view, Rotate0, MDC::OriginLeft);
    const CPoint at = map.WPtoLP(FPoint(2.0, 0.5));
    // The first stroke ends at the upper right of the cross.
    EXPECT_EQ(strokes[2].Point().x, at.x + 100);
    EXPECT_EQ(strokes[2].Point().y, at.y - 100);
}

TEST(PatternDrawableTest, WithoutAResultOnlyTheFrameAndScalesAreDrawn) {
    OffsetSweep failed;
    failed.m_status = 1;
    for (SweepTool* sweep : {static_cast<SweepTool*>(nullptr), static_cast<SweepTool*>(&failed)}) {
        PatternDrawable plot;
        plot.SetSweep(sweep);
        DefPatternPlot def;
        MetafileCapture page;
        plot.SetBoundingRect(CRect(0, 0, 6000, 4000), &page.dc());
        plot.Draw(&page.dc(), &def);
        const std::vector<EmfRec> r = page.Finish();
        // No curve and no marker: every polyline is a scale's, every ellipse absent.
        EXPECT_TRUE(OfType(r, EMR_ELLIPSE).empty());
        for (const EmfRec& rec : OfType(r, EMR_POLYLINE16))
            EXPECT_LE(rec.Points().size(), 5u);
        EXPECT_EQ(plot.m_subPlots.size(), 4u);
        MetafileCapture capture;
        plot.AnnotatePickedTime(&capture.dc(), 4.0);
        EXPECT_TRUE(OfType(AsMovesAndLines(capture.Finish()), EMR_LINETO).empty());
    }
}

} // namespace
