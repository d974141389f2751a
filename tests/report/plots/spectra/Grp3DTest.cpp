/*
 * Checks the 3-D and contour plots, which show the data of a run and not of a single result.
 * FindRuns picks results of each kind of run from the demo data and adds a second result to the
 * photodiode-array run, so that several reported ids can lead to one run. The tests then put ids
 * into gen and either print through PrintedPlots, counting titles, or draw a group directly and
 * look at the data it loaded.
 */
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/spectra/GrpContour.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

template <class G, class D> G* MapGroup(const char* title, int levelLegend = 1) {
    auto* def = new D("map");
    def->m_title = title;
    def->m_size = CSize(7500, 4000);
    def->m_levelLegend = levelLegend;
    auto* group = new G(def);
    group->Origin(CPoint(500, 0));
    return group;
}

// The first result of each kind of 3-D run, and a second result of the photodiode-array run.
struct Runs {
    UINT pdaResult = 0, msResult = 0, pdaChrom = 0, secondPdaResult = 0, plainResult = 0;
};

// Needs an open connection, so SetUp calls it after OpenDemo. The static initialiser runs once per
// process, which means the extra result is inserted a single time and later tests reuse the same
// ids; they rely on OpenDemo reaching the same data again.
Runs FindRuns() {
    static Runs runs = [] {
        Runs r;
        r.pdaResult =
            DbQuery::LookUp("SELECT min(r.id) FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                            "WHERE c.type = 3 AND :id = :id",
                            0);
        r.msResult =
            DbQuery::LookUp("SELECT min(r.id) FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                            "WHERE c.type = 4 AND :id = :id",
                            0);
        r.plainResult =
            DbQuery::LookUp("SELECT min(r.id) FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                            "WHERE c.type = 2 AND :id = :id",
                            0);
        r.pdaChrom = DbQuery::LookUp("SELECT chrom_id FROM result WHERE id = :id", r.pdaResult);
        // Copying chrom_id ties the new row to the same chromatogram, which is what makes it a
        // second result of one run.
        DbQuery copy("INSERT INTO result (chrom_id, type, name, processed) SELECT chrom_id, type, "
                     "'Reprocessed', processed FROM result WHERE id = :id");
        copy.In(":id", r.pdaResult);
        EXPECT_TRUE(copy.Run());
        // Read straight after the insert, when the new row is expected to hold the highest id.
        r.secondPdaResult = DbQuery::LookUp("SELECT max(id) FROM result WHERE :id = :id", 0);
        return r;
    }();
    return runs;
}

class MapGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        runs = FindRuns();
        ASSERT_NE(runs.pdaResult, 0u);
        ASSERT_NE(runs.msResult, 0u);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
    }
    void Report(int cls, std::initializer_list<UINT> ids) {
        gen.m_dbClass = cls;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
    }
    // The method is local, so callers pass a new group each time and leave it alone afterwards.
    // The status is checked with EXPECT because ASSERT works only in functions returning void.
    int PrintedPlots(Grp3DBase* group, const char* title) {
        RptMethod method("m");
        method.Groups(RptMethod::Body).Add(group);
        EXPECT_EQ(gen.GenerateReport(&method), 0);
        return CountInReport(gen, title);
    }
    SqlConnection connection;
    TestProject project{1, 5}; // photodiode-array and mass-spectral data
    RgRepGen gen;
    Runs runs;
};

} // namespace

// Plots are counted by run, not by id: two results of one chromatogram give one plot, as does a
// chromatogram id listed twice, while runs of different kinds give one each. Both plot classes
// must agree on the count.
TEST_F(MapGroupTest, OneRunPrintsOncePerReport) {
    struct Case {
        int cls;
        std::vector<UINT> ids;
        int plots;
    } cases[] = {
        // Two results of one run, and a run without 3-D data.
        {DbResult, {runs.pdaResult, runs.secondPdaResult, runs.plainResult}, 1},
        {DbResult, {runs.pdaResult, runs.msResult}, 2},
        {DbChromatogram, {runs.pdaChrom, runs.pdaChrom}, 1},
    };
    for (const Case& c : cases) {
        // The ids are filled in by hand because Report takes an initializer_list, which a vector
        // cannot be turned into.
        gen.m_dbClass = c.cls;
        gen.m_ids.RemoveAll();
        for (UINT id : c.ids)
            gen.m_ids.Add(id);
        EXPECT_EQ(PrintedPlots(MapGroup<Grp3D, Def3D>("Run in 3-D"), "Run in 3-D"), c.plots) << c.ids.size();
        EXPECT_EQ(PrintedPlots(MapGroup<GrpContour, DefContour>("Map"), "Map"), c.plots) << c.ids.size();
    }
}

// Looks for the wrong title as well as the right one, so an axis carrying both would fail.
TEST_F(MapGroupTest, ContourAxisTitleFollowsTheKindOfData) {
    struct Case {
        UINT result;
        const char* title;
        const char* other;
    } cases[] = {{runs.pdaResult, "Wavelength (nm)", "Mass (m/z)"},
                 {runs.msResult, "Mass (m/z)", "Wavelength (nm)"}};
    for (const Case& c : cases) {
        Report(DbResult, {c.result});
        std::unique_ptr<GrpContour> group(MapGroup<GrpContour, DefContour>("Map"));
        const auto texts = DrawTexts(*group, gen);
        ASSERT_NE(group->Data(), nullptr);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.title), texts.end());
        EXPECT_EQ(std::find(texts.begin(), texts.end(), c.other), texts.end());
    }
}

TEST_F(MapGroupTest, PrintingForgetsItsRunsAndDrawingLoadsTheFirstAgain) {
    Report(DbResult, {runs.msResult, runs.pdaResult});
    RptMethod method("m");
    auto* group = MapGroup<Grp3D, Def3D>("Run");
    // The method stays in scope to the end of the test, so the group can still be used after the
    // report is done.
    method.Groups(RptMethod::Body).Add(group);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(group->TotalProgressTicks(), 4);
    // After printing, the group holds neither data nor a record of the runs it used. Otherwise the
    // drawing below could take its run for one already shown.
    EXPECT_EQ(group->NumUsedPairs(), 0);
    EXPECT_EQ(group->Data(), nullptr);
    DrawTexts(*group, gen);
    ASSERT_NE(group->Data(), nullptr);
    // The mass-spectral result is listed first, so finding its data class proves that loading
    // began again at the first id and did not stay at the last one printed.
    EXPECT_TRUE(group->Data()->IsKindOf(RUNTIME_CLASS(Chrom3DMS)));
    EXPECT_EQ(group->NumUsedPairs(), 1);
}

// A run without 3-D data among the reported ones is named in the log, with the group's name before
// its report method's, while the others print.
TEST_F(MapGroupTest, ARunWithout3DDataAmongOthersIsLoggedWithTheGroupsName) {
    // The first log line names the result by its id. In the second, "map" is the definition's name
    // from MapGroup, not the plot's title, and "m" is the method made in PrintedPlots.
    Report(DbResult, {runs.plainResult, runs.pdaResult});
    const std::vector<std::string> expected = {"Result " + std::to_string(runs.plainResult) +
                                                   " is not a photodiode-array result",
                                               "in map of report method m"};
    const std::pair<Grp3DBase*, const char*> groups[] = {{MapGroup<Grp3D, Def3D>("Run in 3-D"), "Run in 3-D"},
                                                         {MapGroup<GrpContour, DefContour>("Map"), "Map"}};
    for (const auto& [group, title] : groups) {
        EXPECT_EQ(PrintedPlots(group, title), 1) << title;
        const CStringArray& log = gen.LastErrorLog();
        std::vector<std::string> logged;
        for (int i = 0; i < log.GetSize(); ++i)
            logged.emplace_back((LPCTSTR)log[i]);
        // The whole log is compared, so lines left over from the first group's report would make
        // the second comparison fail.
        EXPECT_EQ(logged, expected) << title;
    }
}
