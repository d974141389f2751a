// The spectrum review plot: the "Counts" axis that the first reference object brings and
// the last one takes away, the reference views over the plot's x range, title lines of
// overlaid and stacked spectra, and switching the y axis between common and individual.
#include "graphics/spectra/SRDrawable.h"
#include "graphics/spectra/GrPdaSpectrum.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <memory>

using zvr::test::EmfRec;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

GrCurve* Curve(double from, double to, double y) {
    auto* g = new GrCurve;
    g->Init(new Itr2D({from, to}, {y, y}), 1, 1);
    return g;
}

TEST(SRDrawableTest, TheFirstReferenceBringsTheCountsAxisAndTheLastTakesItAway) {
    DefSpectraPlot def;
    SRDrawable plot;
    plot.SetDrawDef(&def, 0);
    plot.AddGrob(Curve(200, 400, 1.0));
    EXPECT_FALSE(plot.m_features & PlotDrawable2D::AltAxisBits);

    GrCurve* first = Curve(100, 300, 500.0);
    plot.AddRefGrob(first);
    EXPECT_EQ(plot.m_features & 0x200020, 0x200020);
    EXPECT_EQ(plot.m_rightTitle, "Counts");
    // The reference axis spans the plot's x range, 0 to 60000.
    EXPECT_EQ(plot.m_altFullView.left, plot.m_fullView.left);
    EXPECT_EQ(plot.m_altFullView.right, plot.m_fullView.right);
    EXPECT_EQ(plot.m_altFullView.top, 60000.0);
    EXPECT_EQ(plot.m_altFullView.bottom, 0.0);

    // A second reference leaves the views as they were.
    plot.m_altFullView = FRect(1, 2, 3, 0);
    GrCurve* second = Curve(100, 300, 700.0);
    plot.AddRefGrob(second);
    EXPECT_EQ(plot.m_altFullView.right, 3.0);
    ASSERT_EQ(plot.RefGrobs().GetSize(), 2);

    // Taking out an object that is not there changes nothing; the last one takes the axis.
    GrCurve stranger;
    plot.RemoveRefGrob(&stranger);
    EXPECT_EQ(plot.RefGrobs().GetSize(), 2);
    plot.DeleteRefGrob(first);
    EXPECT_EQ(plot.m_features & 0x200020, 0x200020);
    EXPECT_EQ(plot.m_altFullView.top, 60000.0); // recomputed
    plot.RemoveRefGrob(second);
    EXPECT_EQ(plot.m_features & PlotDrawable2D::AltAxisBits, 0);
    delete second; // handed back
}

TEST(SRDrawableTest, ReferencesAloneGiveTheXRangeAndAreDrawnOnTheCountsAxis) {
    DefSpectraPlot def;
    def.m_rotation = 1;
    SRDrawable plot;
    plot.SetDrawDef(&def, 0);
    plot.AddRefGrob(Curve(100, 300, 30000.0));
    plot.AddRefGrob(Curve(250, 500, 30000.0));
    EXPECT_EQ(plot.m_features & 0x400008, 0x400008); // the top side under rotation 1
    plot.SetDrawDef(&def, 0);                        // recomputes over both
    EXPECT_EQ(plot.m_fullView.left, 100.0);
    EXPECT_EQ(plot.m_fullView.right, 500.0);

    MetafileCapture capture;
    plot.SetReporting(1);
    plot.SetBoundingRect(CRect(0, 0, 4000, 3000), &capture.dc());
    plot.Draw(&capture.dc());
    const std::vector<EmfRec> r = capture.Finish();
    // Both lines at 30000 counts: halfway across the plot area (y runs leftwards).
    const int middle = (plot.m_plotArea.left + plot.m_plotArea.right) / 2;
    int found = 0;
    for (const EmfRec& rec : r) {
        if (rec.type != EMR_POLYLINE16 && rec.type != EMR_POLYLINE)
            continue;
        const std::vector<POINT> points = rec.Points();
        if (points.size() != 2 || std::abs(points[0].x - middle) > 1 || points[0].x != points[1].x)
            continue;
        found += std::abs(points[0].y - points[1].y) > plot.m_plotArea.Height() / 10; // longer than a tick
    }
    EXPECT_EQ(found, 2);
}

TEST(SRDrawableTest, TitleLinesOfOverlaidAndStackedSpectra) {
    UVSpectrum spectrum;
    spectrum.m_data = Itr2D({200, 300, 400}, {0.1, 0.5, 0.2});
    for (int multiCurve : {2, 1}) {
        DefSpectraPlot def;
        def.m_multiCurve = multiCurve;
        SRDrawable plot;
        plot.SetDrawDef(&def, 0);
        GrCurve* other = Curve(200, 400, 1.0);
        other->m_titleLine = 7;
        plot.AddGrob(other);
        for (int k = 0; k < 3; ++k) {
            auto* g = new GrPdaSpectrum;
            g->SetSpectrum(&spectrum, -2147483648, kMissing);
            plot.AddGrob(g);
        }
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(plot.m_grobs[i]->m_titleLine, multiCurve == 1 ? 1 : i + 1) << multiCurve;
        EXPECT_EQ(plot.m_grobs[0]->m_titleLine, 7); // not a spectrum
    }
}

TEST(SRDrawableTest, NormalizingTheYAxisDropsItsScaleAndTheReferenceAxis) {
    DefSpectraPlot def;
    SRDrawable plot;
    plot.SetDrawDef(&def, 0);
    plot.AddGrob(Curve(200, 400, 1.0));
    plot.AddRefGrob(Curve(200, 400, 100.0));
    ASSERT_EQ(plot.m_features & 0x03, 0x03);
    plot.NormalizeYAxis(1);
    EXPECT_EQ(def.m_yIndividual, 1);
    EXPECT_EQ(plot.m_yScaling, PlotDrawable2D::ScaleIndividual);
    EXPECT_EQ(plot.m_features & (0x03 | PlotDrawable2D::AltAxisBits), 0);
    plot.NormalizeYAxis(0);
    EXPECT_EQ(def.m_yIndividual, 0);
    EXPECT_EQ(plot.m_features & 0x200023, 0x200023);
}

} // namespace
