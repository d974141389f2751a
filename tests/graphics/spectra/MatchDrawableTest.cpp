// The library match plot: which objects and captions a peak and its hits give, in the hits'
// order, and a library spectrum that cannot be fetched (no database here) shown as not found.
#include "graphics/spectra/MatchDrawable.h"
#include "graphics/spectra/GrStick.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

using zvr::test::HostStrings;

namespace {

// Smallest mass data with a spectrum at the peak's apex: three times by two masses, the six grid
// values running mass by mass within each time, so time 2 holds 3 and 4.
struct MassData : Chrom3DMS {
    MassData() {
        std::vector<double> t{1, 2, 3}, mz{50, 51}, grid{1, 2, 3, 4, 5, 6};
        m_grid = Itr3D(new Data1DBuffer(t), new Data1DBuffer(mz), grid);
    }
};

// Texts the plot looks up by number. The peak text takes a place counted from 1, and a hit text
// takes the quality, then the library number.
const std::vector<std::pair<UINT, std::string>> kStrings = {
    {5040, "Not integrated"}, {5053, "Peak %d"},       {5096, " (not found)"},
    {5055, "Hit 1: %d, %d"},  {5057, "Hit 2: %d, %d"}, {5059, "Hit 3: %d, %d"}};

TEST(MatchDrawableTest, HitsInTheirOrderAndMissingLibrarySpectraAsNotFound) {
    HostStrings strings{kStrings};
    MassData data;
    Result result;
    result.m_type = Result::TypeMS;
    auto* peak = new PeakMS;
    peak->m_apexTime = 2.0;
    // Match and library number both rise with k, so a hit put in the wrong place would show in its
    // caption and pen.
    for (int k = 0; k < 3; ++k) {
        auto* hit = new MSMatch;
        hit->m_library = 10 + k;
        hit->m_match = k; // quality 1000, 990, 980
        peak->m_hits.Add(hit);
    }
    result.m_peaks.Add(peak);
    DefMatchPlot def;
    MatchDrawable plot;
    plot.SetDrawDef(&def, 0);
    plot.DisplayPeak(&data, &result, 0);
    EXPECT_EQ(plot.PeakCaption(), "Peak 1");
    ASSERT_NE(plot.PeakGrob(), nullptr);
    EXPECT_NE(plot.PeakGrob()->m_curve, nullptr);
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(plot.HitGrob(k), nullptr) << k;
        EXPECT_TRUE(plot.HitGrob(k)->IsKindOf(RUNTIME_CLASS(GrStick)));
        EXPECT_EQ(plot.HitGrob(k)->m_curve, nullptr);
        EXPECT_EQ(plot.HitGrob(k)->m_penNumber, 4 + k);
        CString expected;
        // For k = 1 this gives "Hit 2: 990, 11 (not found)".
        expected.Format("Hit %d: %d, %d (not found)", k + 1, 1000 - 10 * k, 10 + k);
        EXPECT_EQ(plot.HitCaption(k), expected);
    }
    // The peak's object and three hits: a hit without a spectrum still keeps its object.
    EXPECT_EQ(plot.m_grobs.GetSize(), 4);

    // Drawing does not touch the missing spectra.
    zvr::test::MetafileCapture capture;
    // The records are not inspected; the check is that drawing gets through objects whose curve is
    // null.
    plot.SetBoundingRect(CRect(0, 0, 4000, 3000), &capture.dc());
    plot.Draw(&capture.dc());
    capture.Finish();
}

TEST(MatchDrawableTest, NoPeakOrAPeakNotIntegrated) {
    HostStrings strings{kStrings};
    MassData data;
    Result result;
    result.m_type = Result::TypeMS;
    auto* peak = new PeakMS;
    peak->m_type = Peak::TypeLabelOnly;
    result.m_peaks.Add(peak);
    // No definition is set here, so DisplayPeak has to work without one.
    MatchDrawable plot;
    plot.DisplayPeak(&data, &result, 1); // the peak count: nothing
    EXPECT_EQ(plot.m_grobs.GetSize(), 0);
    plot.DisplayPeak(&data, &result, 0);
    // The peak that is not integrated still gets an object, which carries the caption but no
    // curve.
    ASSERT_EQ(plot.m_grobs.GetSize(), 1);
    EXPECT_EQ(plot.PeakCaption(), "Not integrated");
    EXPECT_EQ(plot.PeakGrob()->m_curve, nullptr);
}

} // namespace
