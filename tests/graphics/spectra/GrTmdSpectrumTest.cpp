// The spectrum objects: labels and titles from the spectra plot definitions, and the library
// hit's structure, drawn from a cache that every copy builds for itself, in room of its own above the
// sticks and where no stick is.
#include "graphics/spectra/GrTmdSpectrum.h"
#include "graphics/spectra/GrPdaSpectrum.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/MetafileRecords.h"
#include "tests/graphics/support/RasterTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zvr::test::AsMovesAndLines;
using zvr::test::MetafileCapture;
using zvr::test::OfType;
using zvr::test::RasterTarget;

namespace {

// Maxima at 101 (5) and 111 (8) of x = 100, 101, ...
template <class S> void Fill(S& s) {
    std::vector<double> x, y{1, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 8, 1};
    for (size_t i = 0; i < y.size(); ++i)
        x.push_back(100.0 + double(i));
    s.m_data = Itr2D(std::move(x), std::move(y));
    s.m_time = 3.25;
    s.m_name = "Caffeine";
}

// Fill's spectrum as a library hit of water.
void FillWater(MSSpectrumWiley& hit) {
    const std::string water = "O,0,0;H,1,0.5;H,-1,0.5|0-1:1;0-2:1";
    Fill(hit);
    hit.m_structure.assign(water.begin(), water.end());
}

TEST(GrTmdSpectrumTest, LabelsFollowTheSpectraPlotDefinition) {
    MSSpectrum ms;
    Fill(ms);
    GrTmdSpectrum sticks;
    sticks.SetSpectrum(&ms, -2147483648, -2147483648);
    DefSpectraPlot def;
    def.m_labels = 1;
    def.m_msLabelContent = 3; // the value, at every local maximum above the MS percent
    def.m_msLabelPlacement = 2;
    def.m_msLabelParam = 70.0;
    sticks.SetSpectrumLabel(&def);
    ASSERT_EQ(sticks.GetLabelCount(), 1); // 5 is below 70 % of 8
    EXPECT_EQ(sticks.GetLabel(0).text, "8.00000");

    def.m_msLabelContent = 5; // the second integer, unset: empty
    def.m_msLabelPlacement = 0;
    sticks.SetSpectrumLabel(&def);
    EXPECT_EQ(sticks.GetLabelCount(), 0);
    EXPECT_EQ(sticks.m_title, "");

    def.m_msLabelContent = 4; // the name, as the title at the top right
    sticks.SetSpectrumLabel(&def);
    EXPECT_EQ(sticks.m_title, "Caffeine");
    EXPECT_EQ(sticks.m_titleLocation, MDC::TopRight);
    EXPECT_EQ(sticks.m_titleFont, 4);

    // Only the exact class of the spectra plots labels; a kind of it that is not one does not.
    DefMatchPlot other;
    sticks.SetSpectrumLabel(&other);
    EXPECT_EQ(sticks.m_title, "");
}

TEST(GrTmdSpectrumTest, UvContentsAndUnsetValues) {
    UVSpectrum uv;
    Fill(uv);
    GrPdaSpectrum curve;
    DefExtractPlot def;
    def.m_uvLabelPlacement = 0;
    struct Row {
        int content;
        int n;
        double v;
        const char* title;
    } rows[] = {
        {0, -2147483648, kMissing, "3.250"},
        {5, -2147483648, kMissing, ""},
        {5, -2147483648, 1.5, "1.500"},
        {6, 42, kMissing, "42"},
        {7, 42, 1.5, ""}, // the value buffer is a mass spectrum's
    };
    for (const Row& r : rows) {
        curve.SetSpectrum(&uv, r.n, r.v);
        def.m_uvLabelContent = r.content;
        curve.SetSpectrumLabel(&def);
        EXPECT_EQ(std::string(curve.m_title), r.title) << r.content;
    }
}

TEST(GrTmdSpectrumTest, AWileyHitDrawsItsStructureFromItsOwnCache) {
    MSSpectrumWiley hit;
    FillWater(hit);
    auto* first = new GrTmdSpectrum;
    first->SetSpectrum(&hit, -2147483648, -2147483648);
    DefMatchPlot def;
    def.m_showStructure = 0;
    MetafileCapture capture;
    {
        MDC dc(&capture.dc(), CRect(0, 0, 4000, 2000), FRect(99, 10, 113, 0), Rotate0, MDC::OriginLeft);
        first->DrawStructure(&dc, &def, false);
        EXPECT_FALSE(first->HasStructureCache()); // switched off
        def.m_showStructure = 1;
        first->DrawStructure(&dc, &def, false);
        EXPECT_TRUE(first->HasStructureCache());
        GrTmdSpectrum copy(*first);
        EXPECT_FALSE(copy.HasStructureCache());
        delete first; // the copy's cache is its own
        copy.DrawStructure(&dc, &def, true);
        EXPECT_TRUE(copy.HasStructureCache());
    }
    const auto records = AsMovesAndLines(capture.Finish());
    // Two bonds and the three hydrogen and oxygen symbols, twice.
    EXPECT_EQ(OfType(records, EMR_LINETO).size(), 4u);
    EXPECT_EQ(OfType(records, EMR_EXTTEXTOUTW).size(), 6u);
}

// Library hits that share a plot each draw their structure in a cell of their own over the
// plot's upper half, in list order; a hit alone takes the upper-left quarter.
TEST(GrTmdSpectrumTest, StructuresSharingAPlotTakeACellEach) {
    for (int count : {1, 16}) {
        std::vector<std::unique_ptr<MSSpectrumWiley>> spectra;
        MSSpectrum plain; // no structure: no place
        Fill(plain);
        Grobs grobs;
        auto* first = new GrTmdSpectrum;
        first->SetSpectrum(&plain, -2147483648, -2147483648);
        grobs.Add(first);
        for (int k = 0; k < count; ++k) {
            spectra.push_back(std::make_unique<MSSpectrumWiley>());
            FillWater(*spectra.back());
            auto* hit = new GrTmdSpectrum;
            hit->SetSpectrum(spectra.back().get(), -2147483648, -2147483648);
            grobs.Add(hit);
        }
        GrTmdSpectrum::SpreadStructures(grobs);
        DefMatchPlot def;
        MetafileCapture capture;
        CRect area(0, 0, 4000, 2000);
        {
            MDC dc(&capture.dc(), area, FRect(99, 10, 113, 0), Rotate0, MDC::OriginLeft);
            for (int i = 0; i < grobs.GetSize(); ++i)
                static_cast<GrTmdSpectrum*>(grobs[i])->DrawStructure(&dc, &def, false);
            ::LPtoDP(capture.dc().m_hAttribDC, reinterpret_cast<LPPOINT>(&area), 2);
        }
        const auto records = AsMovesAndLines(capture.Finish());
        const auto moves = OfType(records, EMR_MOVETOEX), lines = OfType(records, EMR_LINETO);
        ASSERT_EQ(lines.size(), 2u * count); // two bonds a structure
        const int columns = count == 1 ? 2 : 8, rows = count == 1 ? 1 : 2;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int k = static_cast<int>(i / 2), column = k % columns, row = k / columns;
            const CRect cell(area.left + area.Width() * column / columns,
                             area.top + area.Height() / 2 * row / rows,
                             area.left + area.Width() * (column + 1) / columns,
                             area.top + area.Height() / 2 * (row + 1) / rows);
            for (const POINT p : {moves[i].Point(), lines[i].Point()}) {
                EXPECT_GE(p.x, cell.left) << count << " " << k;
                EXPECT_LE(p.x, cell.right) << count << " " << k;
                EXPECT_GE(p.y, cell.top) << count << " " << k;
                EXPECT_LE(p.y, cell.bottom) << count << " " << k;
            }
        }
    }
}

// A shown structure keeps the plot's upper half: the automatic extent leaves the sticks below its middle.
TEST(GrTmdSpectrumTest, AShownStructureKeepsTheUpperHalfOfAnAutomaticExtent) {
    MSSpectrumWiley hit;
    FillWater(hit);
    MSSpectrum plain;
    Fill(plain);
    const struct {
        Spectrum* spectrum;
        int show;
        double top; // of sticks up to 8 from 0, the bottom 0.4 below
    } cases[] = {
        {&hit, 1, 17.2},  // the middle at 8.4
        {&hit, 0, 8.4},   // switched off
        {&plain, 1, 8.4}, // no structure
    };
    for (const auto& c : cases) {
        GrTmdSpectrum sticks;
        sticks.SetSpectrum(c.spectrum, -2147483648, -2147483648);
        DefSpectraPlot def;
        def.m_showStructure = c.show;
        const FRect e = sticks.GetMinMax(&def, FRect(kMissing, kMissing, kMissing, kMissing));
        EXPECT_NEAR(e.top, c.top, 1e-9) << c.show;
        EXPECT_NEAR(e.bottom, -0.4, 1e-9) << c.show;
    }
}

// A library hit of water, whose structure the spectra plot shows.
struct WaterHit {
    MSSpectrumWiley hit;
    GrTmdSpectrum sticks;
    DefSpectraPlot def;
    WaterHit() {
        FillWater(hit);
        sticks.SetSpectrum(&hit, -2147483648, -2147483648);
        def.m_showStructure = 1;
    }
};

// Where the plot's range puts a stick in its corner, the structure goes where none is.
CRect g_structureBox;
TEST(GrTmdSpectrumTest, AStructureStandsWhereNoStickIs) {
    WaterHit water;
    const MSSpectrumWiley& hit = water.hit;
    const CRect area(0, 0, 400, 200);
    RasterTarget raster(area.Width(), area.Height());
    PlotLabels labels(area);
    g_structureBox.SetRectEmpty();
    PlotLabels::s_figureWatcher = [](CDC*, const CRect& box) { g_structureBox = box; };
    // Up to 5: the stick at 101 stands in the upper-left quarter, from the bottom to the top.
    MDC dc(&raster.dc(), area, FRect(99, 5, 113, 0), Rotate0, MDC::OriginLeft);
    dc.SetLabels(&labels);
    water.sticks.Draw(&dc, &water.def, 0);
    labels.Write(&raster.dc());
    PlotLabels::s_figureWatcher = nullptr;

    ASSERT_FALSE(g_structureBox.IsRectEmpty());
    EXPECT_LE(g_structureBox.bottom, area.top + area.Height() / 2);
    for (int i = 0; i < hit.m_data.Count(); ++i) {
        const CPoint top = dc.WPtoLP(FPoint(hit.m_data.XAt(i), hit.m_data.YAt(i)));
        EXPECT_FALSE(top.x >= g_structureBox.left && top.x <= g_structureBox.right &&
                     top.y <= g_structureBox.bottom)
            << "the stick at " << hit.m_data.XAt(i);
    }
}

// Shrunk into a small place, a structure's symbols shrink with its bonds and stay inside it.
TEST(GrTmdSpectrumTest, AShrunkStructureKeepsItsSymbolsInItsPlace) {
    WaterHit water;
    RasterTarget raster(120, 80);
    raster.dc().FillSolidRect(0, 0, 120, 80, RGB(255, 255, 255));
    const CRect area(20, 20, 100, 60); // the structure's quarter: 20 to 60 across, 20 to 40 down
    {
        MDC dc(&raster.dc(), area, FRect(99, 10, 113, 0), Rotate0, MDC::OriginLeft);
        water.sticks.DrawStructure(&dc, &water.def, false);
    }
    int inside = 0, outside = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if ((raster.Pixels()[y * 120 + x] & 0xFFFFFF) != 0xFFFFFF)
                ++(x >= 19 && x <= 61 && y >= 19 && y <= 41 ? inside : outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

} // namespace
