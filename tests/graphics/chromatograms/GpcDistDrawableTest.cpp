// The distribution plot and its curves: which curve of a peak carries the markers, where a
// marker is placed and what it says, and the scaling of every curve slot apart with one x
// range for all.
#include "graphics/chromatograms/GpcDistDrawable.h"
#include "graphics/chromatograms/GrDistCurve.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Peaks.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

using zvr::test::EmfRec;
using zvr::test::HostStrings;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

// Slices over log M from `from` to `from` + 2 with dW/dlogM `scale` times a hump and the
// weight fraction scale / 10.
struct GpcPeak : PeakGPC {
    GpcPeak(double from, double scale) {
        m_distListCalc = 1;
        for (int i = 0; i <= 20; ++i) {
            auto* d = new Dist;
            d->m_logMw = from + 0.1 * i;
            d->m_dwdlogm = scale * (1.0 - (i - 10) * (i - 10) / 100.0);
            d->m_height = d->m_dwdlogm / 10.0;
            m_dists.Add(d);
        }
    }
};

TEST(GpcDistDrawableTest, MarkersGoOnTheMostTellingCurveAndOnlyNamedSlotsGetCurves) {
    GpcPeak peak(4.0, 1.0);
    DefGPCDistPlot def;
    def.m_yFields[0] = "Weight fraction";
    def.m_yFields[1] = "";
    def.m_yFields[2] = "Cumulative %";
    GpcDistDrawable plot;
    plot.SetDrawDef(&def, 0);
    plot.SetPeak(&peak, &def);
    ASSERT_EQ(plot.GetRecordCount(), 1);
    GpcDistDrawable::PeakGrobs* r = plot.GetRecord(0);
    ASSERT_NE(r->curves[0], nullptr);
    EXPECT_EQ(r->curves[1], nullptr);
    ASSERT_NE(r->curves[2], nullptr);
    EXPECT_EQ(r->curves[0]->m_markers, 1); // weight fraction before cumulative %
    EXPECT_EQ(r->curves[2]->m_markers, 0);
    EXPECT_EQ(plot.m_leftTitle, "Weight fraction");
    EXPECT_EQ(plot.m_rightTitle, "");

    // A peak that is not a GPC peak, or one without a distribution, gets no record.
    Peak plain;
    plot.AddPeak(&plain, &def);
    GpcPeak none(4.0, 1.0);
    none.m_distListCalc = 0;
    plot.AddPeak(&none, &def);
    EXPECT_EQ(plot.GetRecordCount(), 1);
}

TEST(GpcDistDrawableTest, EachSlotHasItsOwnYRangeAndAllShareTheXRange) {
    GpcPeak low(4.0, 1.0), high(5.0, 3.0);
    DefGPCDistPlot def;
    def.m_yFields[0] = "dW/dlogM";
    def.m_yFields[1] = "Weight fraction";
    def.m_limits = FRect(-50000, 100, -50000, 0);
    GpcDistDrawable plot;
    plot.SetDrawDef(&def, 0);
    Peaks peaks(0);
    peaks.Add(&low);
    peaks.Add(&high);
    plot.SetPeaks(&peaks, &def);
    ASSERT_EQ(plot.GetRecordCount(), 2);
    GrDistCurve* main = plot.GetRecord(0)->curves[0];
    GrDistCurve* alt = plot.GetRecord(1)->curves[1];
    EXPECT_EQ(main->m_extent.top, 100.0); // the definition's y limits on slot 0
    EXPECT_EQ(main->m_extent.bottom, 0.0);
    EXPECT_NEAR(alt->m_extent.top, 0.3 + 0.05 * 0.3, 1e-9); // slot 1 to its own data
    EXPECT_DOUBLE_EQ(main->m_extent.left, 4.0);              // one x range: 4 to 7
    EXPECT_DOUBLE_EQ(alt->m_extent.left, 4.0);
    EXPECT_DOUBLE_EQ(main->m_extent.right, 7.0);
    EXPECT_DOUBLE_EQ(plot.m_altFullView.top, alt->m_extent.top);
    EXPECT_EQ(plot.m_layoutNeeded, 1);
}

TEST(GpcDistDrawableTest, AMarkerIsPlacedAtItsLogarithmAndNamedWithItsValue) {
    HostStrings strings{{{30671, "Mn"}, {30669, "Mw"}, {30681, "Peak"}}};
    GpcPeak peak(4.0, 1.0);
    peak.m_markers[0] = 100000.0; // log 5
    peak.m_markers[1] = 0.0;      // no logarithm: left out
    peak.m_markers[6] = 10000.0;  // a line at log 4
    GrDistCurve curve(0, 0);
    curve.SetPeakGPC(&peak);
    DefGPCDistPlot def;
    def.m_showMarkerLines = 1;
    curve.m_altPen = 1;
    MetafileCapture capture;
    {
        MDC dc(&capture.dc(), CRect(0, 0, 2000, 1000), FRect(4, 1, 6, 0), Rotate90, MDC::OriginLeft);
        curve.m_view = FRect(4, 1, 6, 0);
        curve.Draw(&dc, &def, 0);
    }
    std::vector<EmfRec> records = capture.Finish();
    std::vector<std::string> texts;
    for (const EmfRec& t : OfType(records, EMR_EXTTEXTOUTW))
        texts.push_back(t.Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Mn=100000", "Peak=10000"}));
    // The line's label turns with the plot: escapement 1800 at rotation 1.
    bool turned = false;
    for (const EmfRec& f : OfType(records, EMR_EXTCREATEFONTINDIRECTW))
        turned = turned || f.I32(12 + 8) == 1800;
    EXPECT_TRUE(turned);

    // Without the alternate-pen flag the markers are not drawn.
    curve.m_altPen = 0;
    MetafileCapture again;
    {
        MDC dc(&again.dc(), CRect(0, 0, 2000, 1000), FRect(4, 1, 6, 0), Rotate0, MDC::OriginLeft);
        curve.Draw(&dc, &def, 0);
    }
    EXPECT_TRUE(OfType(again.Finish(), EMR_EXTTEXTOUTW).empty());
}

} // namespace
