// The extracted plot: chromatograms derived over a spectral band (worked out by hand on a
// small grid), spectra at times with the mass-spectral offset, the dark spectrum, colours
// and axis titles of an overlay, and one plot per curve against one overlay.
#include "platform/framework/types/Missing.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/signals/Derived2DFrom3D.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/spectra/GrpExtractPlot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace zvr::test;

namespace {

// 3-D data of three times by four wavelengths.
class SmallGrid : public Chrom3DPDA {
public:
    // The values run time by time: the first four belong to time 0.0 at 200, 210, 220 and 230, the
    // next four to time 1.0, the last four to time 2.0.
    SmallGrid() {
        m_grid = Itr3D(new Data1DBuffer({0.0, 1.0, 2.0}), new Data1DBuffer({200.0, 210.0, 220.0, 230.0}),
                       {1, 2, 3, 4, /**/ 5, 6, 7, 8, /**/ 0, 4, 2, 10});
    }
};

std::vector<double> Ys(const Itr2D& curve) {
    std::vector<double> ys;
    for (int i = 0; i < curve.Count(); ++i)
        ys.push_back(curve.YAt(i));
    return ys;
}

// At time 0.0 the mean over 210 to 220 is (2 + 3) / 2 = 2.5. For the maximum over 200 to 220 less
// the value at 230, the three times give 3 - 4 = -1, 7 - 8 = -1 and 4 - 10 = -6. A reference of 0
// subtracts nothing, and a band of one wavelength returns that column unchanged.
TEST(Derived2DFrom3DTest, ReducesTheBandAtEachTimeLessTheReference) {
    const SmallGrid grid;
    struct Case {
        int op;
        double start, end, reference;
        std::vector<double> ys;
    } cases[] = {
        {Derived2DFrom3D::OpMean, 210, 220, 0, {2.5, 6.5, 3.0}},
        {Derived2DFrom3D::OpSum, 225, 205, 0, {5.0, 13.0, 6.0}}, // either order; 210 and 220 lie inside
        {Derived2DFrom3D::OpMax, 200, 220, 230, {-1.0, -1.0, -6.0}},
        {Derived2DFrom3D::OpMean, 230, 230, 0, {4.0, 8.0, 10.0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Derived2DFrom3D::TestForValidRange(
                      grid, Chan2DDerived(Chan2DDerived::Spectral, c.op, c.start, c.end, c.reference)),
                  Derived2DFrom3D::RangeValid);
        Derived2DFrom3D derived(grid, "derived", c.op, c.start, c.end, c.reference);
        std::unique_ptr<Itr2D> curve(derived.Read());
        // Exact comparison works because the expected values are whole numbers or halves, which a
        // double holds without rounding.
        EXPECT_EQ(Ys(*curve), c.ys) << derived.LabelText();
        EXPECT_EQ(curve->XAt(2), 2.0);
    }
    EXPECT_EQ(Derived2DFrom3D(grid, "d", Derived2DFrom3D::OpMax, 200, 220, 230).LabelText(),
              "Max 200.0-220.0 nm ref. 230.0 nm");
}

// A band has to lie within the axis and also contain a grid point: 212 to 218 is inside the axis
// but falls between 210 and 220. The reference is judged separately, so 200 to 210 passes as a
// band while 300 fails as a reference.
TEST(Derived2DFrom3DTest, ABandTheDataDoesNotCoverMakesNoCurve) {
    const SmallGrid grid;
    struct Case {
        int op;
        double start, end, reference;
        int answer;
    } cases[] = {
        {Derived2DFrom3D::OpMean, 190, 215, 0, Derived2DFrom3D::RangeBand}, // starts before the axis
        {Derived2DFrom3D::OpMean, 240, 250, 0, Derived2DFrom3D::RangeBand},
        {Derived2DFrom3D::OpMean, 212, 218, 0, Derived2DFrom3D::RangeBand}, // no wavelength inside
        {Derived2DFrom3D::OpMean, 200, 210, 300, Derived2DFrom3D::RangeReference},
        {0, 200, 210, 0, Derived2DFrom3D::RangeOperator},
        {9, 200, 210, 0, Derived2DFrom3D::RangeOperator},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Derived2DFrom3D::TestForValidRange(grid, c.op, c.start, c.end, c.reference), c.answer)
            << c.start << ".." << c.end;
        // The Derived2DFrom3D is a temporary that is gone after this statement, so the curve has
        // to stand on its own. For a refused range Read still returns an object, one with no
        // points, and callers need not expect null.
        std::unique_ptr<Itr2D> curve(Derived2DFrom3D(grid, "d", c.op, c.start, c.end, c.reference).Read());
        EXPECT_EQ(curve->Count(), 0);
    }
    // A default-built object has no grid, which is reported as missing data before the otherwise
    // valid band matters.
    const Chrom3DPDA empty;
    EXPECT_EQ(Derived2DFrom3D::TestForValidRange(empty, Derived2DFrom3D::OpMean, 200, 210, 0),
              Derived2DFrom3D::RangeNoData);
}

// The id starts at 0, the value SetUp's assertions reject, so a demo without such a chromatogram
// is noticed there.
UINT FirstId(const char* sql) {
    UINT id = 0;
    DbQuery(sql).Out(id).First();
    return id;
}

class ExtractPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        pda = FirstId("SELECT id FROM chromatogram WHERE type = 3 ORDER BY id");
        ms = FirstId("SELECT id FROM chromatogram WHERE type = 4 ORDER BY id");
        ASSERT_NE(pda, 0u);
        ASSERT_NE(ms, 0u);
    }
    // Appends without clearing, unlike the Report helpers of the other plot tests; each test calls
    // it once on a fresh gen.
    void Chroms(std::initializer_list<UINT> ids) {
        gen.m_dbClass = DbChromatogram;
        for (UINT id : ids)
            gen.m_ids.Add(id);
    }
    static GrpExtractPlot* Group(int overlay) {
        auto* def = new DefExtractPlot("extracted");
        def->m_overlay = overlay;
        def->m_title = "Extracted";
        def->m_size = CSize(7500, 4000);
        auto* group = new GrpExtractPlot(def);
        group->Origin(CPoint(500, 0));
        return group;
    }
    // The cast holds because Group builds its plots from a DefExtractPlot. Tests use it to add
    // extracts before the group first collects its curves.
    static DefExtractPlot& Def(GrpExtractPlot& group) { return *static_cast<DefExtractPlot*>(group.Def()); }

    SqlConnection connection;
    TestProject project{1, 5};
    RgRepGen gen;
    UINT pda = 0, ms = 0;
};

} // namespace

// Two extracts over two runs would give four spectra, but the second has m_useMS cleared and so
// skips the mass-spectral run. The offset applies to that run alone: 5.0 + 0.5 = 5.5 there,
// against plain 5.0 for the diode array.
TEST_F(ExtractPlotTest, MassSpectraAreTakenAtTimePlusOffsetDiodeArraySpectraAtTheTime) {
    Chroms({pda, ms});
    std::unique_ptr<GrpExtractPlot> group(Group(1));
    group->SetAssist(&gen);
    Def(*group).m_spectExtracts.Add(new SpectExtract(5.0, 0.5));
    auto* pdaOnly = new SpectExtract(6.0);
    pdaOnly->m_useMS = 0;
    Def(*group).m_spectExtracts.Add(pdaOnly);
    // GetNumObjs needs the context set above and fills the records, so it comes before Records is
    // read. They are grouped by run: both diode-array spectra first, then the mass spectrum.
    ASSERT_EQ(group->GetNumObjs(), 3);
    const ExtractInfos& records = group->Records();
    std::vector<double> times;
    for (int i = 0; i < records.GetSize(); ++i)
        times.push_back(records[i]->m_spectrum->m_time);
    EXPECT_EQ(times, (std::vector<double>{5.0, 6.0, 5.5}));
    EXPECT_TRUE(records[0]->m_spectrum->IsKindOf(RUNTIME_CLASS(UVSpectrum)));
    EXPECT_TRUE(records[2]->m_spectrum->IsKindOf(RUNTIME_CLASS(MSSpectrum)));
    EXPECT_EQ(records[2]->m_yText, "Mass (m/z)");
    EXPECT_EQ(records[0]->m_yText, "Wavelength (nm)");
    EXPECT_EQ(group->TotalProgressTicks(), 2);
}

// Curve i gets colour 3 + i % 8, so i = 7 takes colour 10 and i = 8 starts over at 3. Ten curves
// are enough to show the wrap. All are spectra of one kind, so the overlay keeps its axis title.
TEST_F(ExtractPlotTest, OverlaidCurvesTakeColoursThreeToTenInTurn) {
    Chroms({pda});
    std::unique_ptr<GrpExtractPlot> group(Group(1));
    for (int k = 1; k <= 10; ++k)
        Def(*group).m_spectExtracts.Add(new SpectExtract(k));
    const auto texts = DrawTexts(*group, gen);
    ASSERT_EQ(group->Records().GetSize(), 10);
    std::vector<int> colours;
    for (int i = 0; i < 10; ++i)
        colours.push_back(group->Records()[i]->m_legend.m_pen);
    EXPECT_EQ(colours, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 3, 4}));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Wavelength (nm)"), texts.end());
}

// One curve runs over time and the other over wavelength, so no single title would fit the shared
// axis. The records keep their own texts all the same; they are just not drawn.
TEST_F(ExtractPlotTest, CurvesOfDifferentKindsLeaveTheOverlayWithoutAxisTitles) {
    Chroms({pda});
    std::unique_ptr<GrpExtractPlot> group(Group(1));
    Def(*group).m_chromExtracts.Add(new ChromExtract(Derived2DFrom3D::OpMean, 250.0, 260.0));
    Def(*group).m_spectExtracts.Add(new SpectExtract(4.0));
    const auto texts = DrawTexts(*group, gen);
    ASSERT_EQ(group->Records().GetSize(), 2);
    EXPECT_EQ(group->Records()[0]->m_yText, "Time (min)");
    for (const char* title : {"Time (min)", "Wavelength (nm)"})
        EXPECT_EQ(std::find(texts.begin(), texts.end(), title), texts.end()) << title;
}

// With the dark spectrum switched on, each run gives its derived chromatogram and the diode-array
// run adds one more curve, hence three records and not four. The dark curve follows the
// chromatogram of its own run, which places it at index 1.
TEST_F(ExtractPlotTest, TheDarkSpectrumComesOfDiodeArrayRunsOnly) {
    Chroms({pda, ms});
    std::unique_ptr<GrpExtractPlot> group(Group(1));
    group->SetAssist(&gen);
    Def(*group).m_darkSpectrum = 1;
    // The mean over the whole spectral axis of either run.
    Def(*group).m_chromExtracts.Add(new ChromExtract(Derived2DFrom3D::OpMean, kMissing, kMissing));
    ASSERT_EQ(group->GetNumObjs(), 3);
    const ExtractInfos& records = group->Records();
    const auto legend = [&](int i) { return std::string((LPCTSTR)records[i]->m_legend.m_text); };
    // The small demo: diode-array runs of 200 times over 200 to 400 nm every 5 nm, mass
    // spectra of 150 times over 100 to 250.
    EXPECT_EQ(legend(0).rfind("Mean 200.0-400.0 nm", 0), 0u) << legend(0);
    EXPECT_EQ(records[0]->m_curve->Count(), 200);
    EXPECT_EQ(legend(1).rfind("Dark spectrum", 0), 0u) << legend(1);
    // A spectrum has one point per wavelength: 200 to 400 in steps of 5 makes 200 / 5 + 1 = 41.
    // The chromatograms on either side have one point per time instead.
    EXPECT_EQ(records[1]->m_curve->Count(), 41);
    EXPECT_EQ(records[1]->m_yText, "Wavelength (nm)");
    EXPECT_EQ(legend(2).rfind("Mean 100.0-250.0 m/z", 0), 0u) << legend(2);
    EXPECT_EQ(records[2]->m_curve->Count(), 150);
}

// Both rounds share the ids set here, while method and group are made anew in each, so nothing
// collected for the separate plots can reach the overlay.
TEST_F(ExtractPlotTest, PrintsOnePlotPerCurveOrOneOverlay) {
    Chroms({pda, ms});
    for (int overlay : {0, 1}) {
        RptMethod method("extract");
        GrpExtractPlot* group = Group(overlay);
        Def(*group).m_spectExtracts.Add(new SpectExtract(5.0));
        Def(*group).m_spectExtracts.Add(new SpectExtract(8.0));
        method.Groups(RptMethod::Body).Add(group);
        ASSERT_EQ(gen.GenerateReport(&method), 0);
        // Four spectra: two of each kind; the overlay's axes are untitled as the kinds differ.
        EXPECT_EQ(CountInReport(gen, "Extracted"), overlay ? 1 : 4);
        EXPECT_EQ(CountInReport(gen, "Wavelength (nm)"), overlay ? 0 : 2);
        EXPECT_EQ(CountInReport(gen, "Mass (m/z)"), overlay ? 0 : 2);
    }
}
