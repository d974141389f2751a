// The peak purity plot: the alternate range of the purity and threshold curves, the
// alternate axis it brings, what no pass and no peak leave, and the definition left alone.
#include "graphics/spectra/PurityDrawable.h"
#include "graphics/chromatograms/GrCurve.h"
#include "graphics/spectra/SearchParams.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<Itr2D> Flat(double v) {
    return std::make_shared<Itr2D>(std::vector<double>{1, 2, 3}, std::vector<double>{v, v, v});
}

TEST(PurityDrawableTest, CurvesOfOneValueGetAUnitRangeAndTheAlternateAxis) {
    Result result;
    result.m_type = Result::TypePDA;
    auto* peak = new PeakPDA;
    peak->m_type = Peak::TypeLabelOnly; // framed by the automatic extent, no chromatogram needed
    PeakPDA::PurityPass pass;
    pass.purity = 0.99;
    pass.purityCurve = Flat(2.0);
    pass.thresholdCurve = Flat(2.0);
    peak->m_passes.push_back(pass);
    result.m_peaks.Add(peak);
    DefPurity def;
    def.m_limits = FRect(1, 2, 3, 4);
    PurityDrawable plot;
    plot.SetDrawDef(&def, 0);
    plot.DisplayPeak(nullptr, &result, 0, 0);
    ASSERT_NE(plot.PurityCurve(), nullptr);
    EXPECT_DOUBLE_EQ(plot.m_altFullView.top, 2.05);
    EXPECT_DOUBLE_EQ(plot.m_altFullView.bottom, 1.95);
    EXPECT_EQ(plot.m_altView, plot.m_altFullView);
    EXPECT_EQ(plot.m_features & PlotDrawable2D::AltAxisSide[0], PlotDrawable2D::AltAxisSide[0]);
    EXPECT_EQ(def.m_limits, FRect(1, 2, 3, 4)); // the host's definition keeps its limits

    // A pass without purity: no curves and no alternate axis.
    plot.DisplayPeak(nullptr, &result, 0, 1);
    EXPECT_EQ(plot.PurityCurve(), nullptr);
    EXPECT_EQ(plot.m_features & PlotDrawable2D::AltAxisSide[0], 0);
    // No such peak: nothing at all.
    plot.DisplayPeak(nullptr, &result, 1, 0);
    EXPECT_EQ(plot.ChromGrob(), nullptr);
}

TEST(PurityDrawableTest, AtRotationOneTheAlternateAxisIsOnTop) {
    DefPurity def;
    def.m_rotation = 1;
    PurityDrawable plot;
    plot.SetDrawDef(&def, 0);
    EXPECT_EQ(plot.m_features & 0x400008, 0x400008);
}

// Search parameters: copies own clones, a borrowing array shares.
struct Param : SearchParam {
    explicit Param(int v) : value(v) {}
    SearchParam* Clone() const override { return new Param(value); }
    int value;
};

TEST(SearchParamsTest, CopiesOwnClonesAndABorrowingTargetShares) {
    UVSearchParams a;
    a.Add(new Param(7));
    UVSearchParams copy(a);
    ASSERT_EQ(copy.GetSize(), 1);
    EXPECT_NE(copy.GetAt(0), a.GetAt(0));
    EXPECT_EQ(static_cast<Param*>(copy.GetAt(0))->value, 7);
    copy = copy; // itself: untouched
    EXPECT_EQ(copy.GetSize(), 1);
    MSSearchParams borrowing;
    borrowing.SetOwnsElements(0);
    MSSearchParams source;
    source.Add(new Param(3));
    borrowing = source;
    EXPECT_EQ(borrowing.GetAt(0), source.GetAt(0));
}

} // namespace
