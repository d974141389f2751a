/*
 * Checks the match plot in two ways against the demo database: whole reports are generated and the
 * plots counted by their title, and single groups are drawn and their texts searched. The fixture
 * opens the database, looks up one result of type 3 and one of type 4, and lists both in the
 * report generator that the tests share. Expected values are worked out from the same stored
 * results, so they follow the demo data.
 */
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/spectra/GrpMatchPlot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

// Returns a bare pointer: the printing test hands it to a method's body, while the drawing test
// keeps it in a unique_ptr.
GrpMatchPlot* MatchGroup(const char* title = "Library match of the peak") {
    auto* def = new DefMatchPlot("match");
    def->m_title = title;
    def->m_size = CSize(7500, 4000);
    auto* group = new GrpMatchPlot(def);
    group->Origin(CPoint(500, 0));
    return group;
}

class MatchPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        gen.m_dbClass = DbResult;
        for (int type : {3, 4}) {
            // LookUp needs the open connection. Type 3 comes first, so results[0] is the type 3
            // result.
            results.push_back(DbQuery::LookUp("SELECT min(id) FROM result WHERE type = :id", type));
            ASSERT_NE(results.back(), 0u) << type;
        }
        for (UINT id : results)
            gen.m_ids.Add(id);
    }
    SqlConnection connection;
    TestProject project{1, 5};
    RgRepGen gen;
    std::vector<UINT> results;
};

} // namespace

TEST_F(MatchPlotTest, PrintsAPlotPerPeakOfEveryResultThatPasses) {
    int peaks = 0, named = 0;
    for (UINT id : results) {
        std::unique_ptr<Result> result(Result::FetchPoly(id));
        ASSERT_NE(result, nullptr);
        for (int k = 0; k < result->m_peaks.GetSize(); ++k) {
            const int type = result->m_peaks.GetAt(k)->m_type;
            // Each comparison adds 1 or 0: a peak of type 2 counts in both totals, one of type 5
            // only in peaks, one of type 7 in neither.
            peaks += type >= 1 && type <= 6;
            named += type == 2;
        }
    }
    for (bool onlyNamed : {false, true}) {
        RptMethod method("m");
        GrpMatchPlot* group = MatchGroup();
        // The switches are indexed by type less one, so only typeSwitches[1] stays on. They must
        // be set before the report is generated.
        if (onlyNamed)
            for (int type = 1; type <= 6; ++type)
                static_cast<DefMatchPlot*>(group->Def())->m_peakFilter.typeSwitches[type - 1] = type == 2;
        method.Groups(RptMethod::Body).Add(group);
        ASSERT_EQ(gen.GenerateReport(&method), 0);
        // The generator serves both rounds, so this count must cover the latest report alone;
        // titles left from the first round would make the second too high.
        EXPECT_EQ(CountInReport(gen, "Library match of the peak"), onlyNamed ? named : peaks) << onlyNamed;
        // Five ticks are expected for the two results, whether or not the filter narrows the
        // peaks. The group is read here while its method is still in scope.
        EXPECT_EQ(group->TotalProgressTicks(), 2 * 2 + 1);
    }
}

TEST_F(MatchPlotTest, LegendComesFromThePeaksRowOnlyWhenFieldsAreChosen) {
    std::unique_ptr<GrpMatchPlot> plain(MatchGroup());
    const auto plainTexts = DrawTexts(*plain, gen);
    ASSERT_NE(plain->LoadedResult(), nullptr);
    EXPECT_EQ(plain->LoadedResult()->m_id, results[0]);
    // A diode-array peak's spectra are scaled in the array's stored unit.
    EXPECT_NE(std::find(plainTexts.begin(), plainTexts.end(), "AU"), plainTexts.end());

    std::unique_ptr<GrpMatchPlot> fields(MatchGroup());
    auto* time = new FieldDef(0, FieldDef::Double, 0, "peak", "ret_time", "Retention");
    time->SetFormat(8, 3);
    static_cast<DefMatchPlot*>(fields->Def())->m_legendFields.Add(time);
    const auto texts = DrawTexts(*fields, gen);
    const Peak* peak = fields->LoadedResult()->m_peaks.GetAt(fields->CurrentPeak());
    CString expected;
    // SetFormat(8, 3) asks for three decimals, so a retention time of 2.5 must show as "Retention
    // 2.500". The whole text has to match.
    expected.Format("Retention %.3f", peak->m_retTime);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string((LPCTSTR)expected)), texts.end())
        << (LPCTSTR)expected;
}
