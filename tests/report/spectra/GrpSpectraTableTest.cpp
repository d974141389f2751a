/*
 * Tests the table group that shows the points of library spectra, along with the two steps it
 * builds on: reading points between bounds at an interval, and working a spectrum over by
 * smoothing, differentiation or a threshold. Those steps are tested on small spectra built by
 * hand. The fixture's tests open the demo database and choose spectra through the generator,
 * either as whole libraries or by id and date. A group needs that generator before it is counted,
 * loaded or drawn; its ids, tables or printed texts are then compared.
 */
#include "platform/framework/types/Missing.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/tables/DefSpectraTable.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/datamodel/signals/SpectrumPoints.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/spectra/GrpSpectraTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// The demo database holds a UV library (1) and a mass-spectral library (2) of sixteen
// compounds each; spectrum n of either library has id n and the same date.
constexpr int kCompounds = 16;
const OraDate kDated(COleDateTime(2025, 11, 3, 9, 0, 0));

// Collects the positions only, in order. The cast is unchecked and relies on the array holding
// nothing but SpectrumPoint objects.
std::vector<double> Xs(const SpectrumPoints& points) {
    std::vector<double> xs;
    for (int i = 0; i < points.m_points.GetSize(); ++i)
        xs.push_back(static_cast<SpectrumPoint*>(points.m_points.GetAt(i))->m_x);
    return xs;
}

// An interval of 0 takes the stored points within the bounds. Otherwise readings step up from the
// lower bound, and the upper one is included when a step lands on it: 201, 203.5, 206. From 195
// every 5, the first reading lies before the curve's start at 200 and is dropped, but the steps
// still count from 195.
TEST(SpectrumPointsTest, ReadsTheCurveInTheRangeAtTheInterval) {
    UVSpectrum uv;
    uv.m_data = Itr2D({200, 202, 204, 206, 208, 210}, {0, 2, 4, 6, 8, 10});
    struct Case {
        double from, to, interval;
        std::vector<double> xs;
    } cases[] = {
        {kMissing, kMissing, 0.0, {200, 202, 204, 206, 208, 210}}, // every stored point
        {203, 207, 0.0, {204, 206}},
        {201, 206, 2.5, {201, 203.5, 206}},
        {195, 205, 5.0, {200, 205}}, // a reading outside the curve is left out
    };
    for (const Case& c : cases) {
        SpectrumPoints points(uv, c.from, c.to, c.interval);
        EXPECT_EQ(Xs(points), c.xs) << c.from << ".." << c.to << " every " << c.interval;
    }
    // Equal bounds give a single reading. At 201 it lies halfway between 0 at 200 and 2 at 202,
    // hence 1.
    SpectrumPoints between(uv, 201, 201, 1.0);
    ASSERT_EQ(between.m_points.GetSize(), 1);
    EXPECT_DOUBLE_EQ(static_cast<SpectrumPoint*>(between.m_points.GetAt(0))->m_y, 1.0); // interpolated
    EXPECT_EQ(SpectrumPoints(UVSpectrum(), kMissing, kMissing, 1.0).m_points.GetSize(), 0);
    MSSpectrum ms;
    ms.m_data = Itr2D({100, 150, 151}, {5, 9, 1});
    // An interval of 10 from 120 would never land on 151, so the result shows that mass lines are
    // taken as stored; only the bound applies, and it drops the line at 100.
    EXPECT_EQ(Xs(SpectrumPoints(ms, 120, kMissing, 10.0)),
              (std::vector<double>{150, 151})); // lines, not readings
}

// Gives each test the demo database and a project with option 1 switched on. Without the spectra
// options a group loads nothing, as the end of the printing test shows.
class SpectraTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        project.SetOption(1, 1);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
    }
    // Clears the current connection before the member it refers to is destroyed with the fixture.
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // Chooses whole libraries, so the group has to find the spectra in them itself.
    void Libraries(std::initializer_list<UINT> ids) {
        gen.m_dbClass = DbLibrary;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
    }
    // Chooses single spectra, which go into m_identDates and not m_ids, since each is identified
    // by id and date together.
    void UVSpectra(std::initializer_list<UINT> ids) {
        gen.m_dbClass = DbUVLibSpectrum;
        gen.m_identDates.RemoveAll();
        for (UINT id : ids)
            gen.m_identDates.Add(IdentDate(id, kDated));
    }
    // Does not set the assist: the caller does so, or leaves it to PrintAlone. The default
    // interval of 50 keeps tables short, with five readings from 200 to 400 nm; 0 asks for every
    // stored point.
    static GrpSpectraTable* Group(double interval = 50.0) {
        auto* def = new DefSpectraTable("spectra");
        def->m_title = "Library spectra";
        def->m_size = CSize(7500, 2000);
        def->m_interval = interval;
        auto* group = new GrpSpectraTable(def);
        group->Origin(CPoint(500, 0));
        return group;
    }
    // The tests read the ids after GetNumObjs, in the order the group gives its tables.
    static std::vector<UINT> IdsOf(const GrpSpectraTable& group) {
        std::vector<UINT> ids;
        for (int i = 0; i < group.SpectrumIds().GetSize(); ++i)
            ids.push_back(group.SpectrumIds()[i].id);
        return ids;
    }

    SqlConnection connection;
    ProjectBase project;
    RgRepGen gen;
};

} // namespace

// Naming library 1 twice still gives 16, both libraries give 32, and an id with no library gives
// none and no error.
TEST_F(SpectraTableTest, EachSpectrumIsCountedOnce) {
    struct Case {
        std::initializer_list<UINT> libraries;
        int count;
    } cases[] = {{{1}, kCompounds}, {{1, 1}, kCompounds}, {{1, 2}, 2 * kCompounds}, {{99}, 0}};
    for (const Case& c : cases) {
        Libraries(c.libraries);
        std::unique_ptr<GrpSpectraTable> group(Group());
        group->SetAssist(&gen);
        EXPECT_EQ(group->GetNumObjs(), c.count);
    }
    gen.m_ids.RemoveAll();
    UVSpectra({3, 1, 3});
    std::unique_ptr<GrpSpectraTable> group(Group());
    group->SetAssist(&gen);
    EXPECT_EQ(group->GetNumObjs(), 2);
    // The second 3 is dropped and the first keeps its place, so the order given by the user is
    // kept.
    EXPECT_EQ(IdsOf(*group), (std::vector<UINT>{3, 1}));
}

TEST_F(SpectraTableTest, OrderByFieldsReplaceTheOrderOfLibrarySpectra) {
    UVSpectra({2, 1, 3});
    std::unique_ptr<GrpSpectraTable> group(Group());
    group->SetAssist(&gen);
    auto* def = static_cast<DefSpectraTable*>(group->Def());
    FieldDef id(30094, FieldDef::Id, 0, "zelvar.uvlibspectrum", "id", "Id");
    auto* key = new FieldOrder(&id);
    // Descending ids give 3, 2, 1, which is neither the order given (2, 1, 3) nor the ascending
    // one, so the result can only come from the key.
    key->m_descending = 1;
    def->m_orderBy.Add(key);
    EXPECT_EQ(group->GetNumObjs(), 3);
    EXPECT_EQ(IdsOf(*group), (std::vector<UINT>{3, 2, 1}));
    // Ordering must carry the date along with the id, as both are needed to fetch the spectrum.
    EXPECT_EQ(group->SpectrumIds()[0].date, kDated);
}

TEST_F(SpectraTableTest, PrintsOneTablePerSpectrumInOrderLeavingOutMissingOnes) {
    // Takes the name from the database, so the expected line follows the demo data. EXPECT is used
    // because ASSERT returns without a value and cannot stand in a lambda that returns a string.
    const auto lineOf = [](UINT id) {
        IdentDate ident(id, kDated);
        UVSpectrum uv;
        EXPECT_EQ(uv.Fetch(ident), 0);
        return "Spectrum " + std::string((LPCTSTR)uv.m_name) + " (id " + std::to_string(id) + ")";
    };
    // The missing id stands in the middle, to show that it does not stop the spectrum after it
    // from being printed.
    UVSpectra({3, 999, 2});
    const auto texts = PrintAlone(gen, Group(), "spectra");
    const auto at = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text); };
    ASSERT_NE(at(lineOf(3)), texts.end());
    ASSERT_NE(at(lineOf(2)), texts.end());
    EXPECT_LT(at(lineOf(3)), at(lineOf(2)));
    // One title for each spectrum found; a third would mean an empty table for the missing one.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Library spectra"), 2);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("(id 999)") != std::string::npos; }),
              0);
    EXPECT_NE(at("250.00"), texts.end()); // 200 to 400 nm every 50 nm

    // Without the spectra options nothing is loaded or drawn.
    ProjectBase without;
    gen.SetUserNameTypeProj("me", "Analyst", &without, "");
    std::unique_ptr<GrpSpectraTable> group(Group());
    group->SetAssist(&gen);
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    group->Draw(&dc, group->Def());
    // The recording itself is not looked at, so its handle is freed at once; only the group's list
    // of spectra matters here.
    DeleteEnhMetaFile(dc.CloseEnhanced());
    EXPECT_EQ(group->Spectra().GetSize(), 0);
}

// With points 2 nm apart, a width of 4 averages three of them, so a single 9 becomes 3, 3, 3. A
// slope is taken between both neighbours, (12 - 0) / 4 = 3, and at the ends from the one neighbour
// there is. The second derivative repeats this: the parabola's slopes 2, 4, 8, 12, 16, 20, 22 give
// (4 - 2) / 2 = 1 at the start, then (8 - 2) / 4 = 1.5, then 2.
TEST(SpectrumRecomputeTest, AUVCurveIsSmoothedOverItsWidthThenDifferentiated) {
    const std::vector<double> x{200, 202, 204, 206, 208, 210, 212};
    struct Case {
        std::vector<double> y;
        double width;
        int derivative;
        std::vector<double> expected;
    } cases[] = {
        {{0, 0, 0, 9, 0, 0, 0}, 0.0, 0, {0, 0, 0, 9, 0, 0, 0}},            // nothing asked
        {{0, 0, 0, 9, 0, 0, 0}, 4.0, 0, {0, 0, 3, 3, 3, 0, 0}},            // 4 nm: three points
        {{0, 0, 0, 9, 0, 0, 0}, 0.9, 0, {0, 0, 0, 9, 0, 0, 0}},            // under a point's width
        {{0, 6, 12, 18, 24, 30, 36}, 0.0, 1, {3, 3, 3, 3, 3, 3, 3}},       // slope 3 per nm
        {{0, 4, 16, 36, 64, 100, 144}, 0.0, 2, {1, 1.5, 2, 2, 2, 1.5, 1}}, // (x - 200)^2
        {{0, 6, 12, 18, 24, 30, 36}, 0.0, 3, {0, 0, 0, 0, 0, 0, 0}},       // at most the second
    };
    for (const Case& c : cases) {
        UVSpectrum uv;
        uv.m_data = Itr2D(x, c.y);
        uv.SetProcessing(c.width, c.derivative);
        uv.Recompute();
        ASSERT_EQ(uv.m_data.Count(), static_cast<int>(x.size()));
        for (int i = 0; i < uv.m_data.Count(); ++i) {
            // Processing changes the heights only; each point keeps its wavelength.
            EXPECT_DOUBLE_EQ(uv.m_data.XAt(i), x[static_cast<size_t>(i)]);
            EXPECT_NEAR(uv.m_data.YAt(i), c.expected[static_cast<size_t>(i)], 1e-12)
                << "width " << c.width << " derivative " << c.derivative << " at " << i;
        }
    }
}

// The threshold is a percentage of the highest line, here 9: 50 percent is 4.5, so 5 stays and 1
// goes. At 100 percent the highest line still stays, so a line exactly on the threshold is kept.
TEST(SpectrumRecomputeTest, MassLinesUnderTheThresholdGoWithTheirAccurateMasses) {
    struct Case {
        double percent;
        std::vector<double> xs, masses;
    } cases[] = {
        {0.0, {100, 150, 151}, {100.01, 150.02, 151.03}},
        {50.0, {100, 150}, {100.01, 150.02}}, // 5 is above half of 9, 1 is not
        {100.0, {150}, {150.02}},
    };
    for (const Case& c : cases) {
        MSSpectrum ms;
        ms.m_data = Itr2D({100, 150, 151}, {5, 9, 1});
        ms.m_values = Data1DBuffer({100.01, 150.02, 151.03});
        ms.SetThreshold(c.percent);
        ms.Recompute();
        std::vector<double> xs, masses;
        for (int i = 0; i < ms.m_data.Count(); ++i) {
            xs.push_back(ms.m_data.XAt(i));
            // The accurate masses are matched to the lines by index, so both must lose the same
            // entries, or later masses would belong to the wrong line.
            masses.push_back(ms.m_values.Value(i));
        }
        EXPECT_EQ(xs, c.xs) << c.percent;
        EXPECT_EQ(masses, c.masses) << c.percent;
    }
}

// Library 1 holds UV spectra, library 2 mass spectra: each table shows its spectrum as the
// definition works it over, the UV curve differentiated and the weak mass lines left out.
TEST_F(SpectraTableTest, EachSpectrumIsWorkedOverBeforeItsPointsAreRead) {
    Libraries({1, 2});
    // An interval of 0 gives one table point per stored point, so table and curve can be compared
    // index by index below.
    std::unique_ptr<GrpSpectraTable> group(Group(0.0));
    group->SetAssist(&gen);
    auto* def = static_cast<DefSpectraTable*>(group->Def());
    // One definition carries both settings; the checks below look for the derivative in the UV
    // table and the threshold in the mass table.
    def->m_derivative = 1;
    def->m_threshold = 50.0;
    group->LoadData(def, 0);
    ASSERT_EQ(group->Spectra().GetSize(), 2 * kCompounds);

    IdentDate uvIdent = group->SpectrumIds()[0];
    UVSpectrum uv;
    // Fetched afresh and not worked over, so the expected slopes are computed from the stored
    // curve.
    ASSERT_EQ(uv.Fetch(uvIdent), 0);
    const auto* uvTable = static_cast<SpectrumPoints*>(group->Spectra().GetAt(0));
    ASSERT_EQ(uvTable->m_points.GetSize(), uv.m_data.Count());
    // The two end points are left out because they have only one neighbour and this formula needs
    // both.
    for (int i = 1; i + 1 < uv.m_data.Count(); ++i) {
        const double slope =
            (uv.m_data.YAt(i + 1) - uv.m_data.YAt(i - 1)) / (uv.m_data.XAt(i + 1) - uv.m_data.XAt(i - 1));
        EXPECT_NEAR(static_cast<SpectrumPoint*>(uvTable->m_points.GetAt(i))->m_y, slope, 1e-9) << i;
    }

    // Ids and tables share their index, and library 1 fills the first 16 places, so index 16 is
    // the first mass spectrum.
    IdentDate msIdent = group->SpectrumIds()[kCompounds];
    unsigned library = 0;
    std::unique_ptr<MSSpectrum> ms(MSSpectrum::MakeAndFetch(msIdent, library));
    ASSERT_NE(ms, nullptr);
    double base = 0.0;
    for (int i = 0; i < ms->m_data.Count(); ++i)
        base = std::max(base, ms->m_data.YAt(i));
    int strong = 0;
    // At least half the base counts as strong, matching the rule that a line on the threshold is
    // kept.
    for (int i = 0; i < ms->m_data.Count(); ++i)
        strong += ms->m_data.YAt(i) >= base / 2 ? 1 : 0;
    const auto* msTable = static_cast<SpectrumPoints*>(group->Spectra().GetAt(kCompounds));
    EXPECT_EQ(msTable->m_points.GetSize(), strong);
    EXPECT_LT(strong, ms->m_data.Count()); // the threshold left some out
}

// Three different values are used, so a setting stored in another's place would show.
TEST_F(SpectraTableTest, TheProcessingSettingsAreStoredWithTheDefinition) {
    DefSpectraTable def("kept");
    def.m_smoothing = 4.5;
    def.m_derivative = 2;
    def.m_threshold = 5.0;
    std::unique_ptr<DrawDef> back(DrawDef::Fetch(def.Store()));
    auto* table = dynamic_cast<DefSpectraTable*>(back.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_smoothing, 4.5);
    EXPECT_EQ(table->m_derivative, 2);
    EXPECT_EQ(table->m_threshold, 5.0);
}
