/*
 * Checks how pattern plots pick their result and its sweep, both in a generated report and when
 * drawn alone. SetUp looks up one demo result that has a sweep row and one that has none, and
 * nearly every test sets these two against each other through the ids in gen. The remaining checks
 * cover when a group fetches a result at all, and who owns the result it holds.
 */
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/chromatograms/GrpPatternPlot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace zvr::test;

namespace {

DefPatternPlot* PatternDef(const char* title, bool withFields = true) {
    auto* def = new DefPatternPlot("pattern");
    def->m_title = title;
    def->m_size = CSize(7500, 5000);
    if (withFields)
        def->m_legendFields.Add(new FieldDef(0, FieldDef::Text, 64, "result", "name", "Name"));
    return def;
}

GrpPatternPlot* PatternGroup(const char* title, bool withFields = true) {
    auto* group = new GrpPatternPlot(PatternDef(title, withFields));
    group->Origin(CPoint(500, 0));
    return group;
}

class PatternPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        // LookUp is given an id value along with the SQL; the clause :id = :id gives that
        // parameter a place without filtering any rows.
        matched = static_cast<UINT>(DbQuery::LookUp("SELECT min(result_id) FROM sweep WHERE :id = :id", 0));
        unmatched = static_cast<UINT>(DbQuery::LookUp(
            "SELECT min(id) FROM result WHERE id NOT IN (SELECT result_id FROM sweep) AND :id = :id", 0));
        ASSERT_NE(matched, 0u);
        ASSERT_NE(unmatched, 0u);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
    }
    void Report(std::vector<UINT> ids) {
        gen.m_dbClass = DbResult;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
    }
    SqlConnection connection;
    TestProject project{13};
    RgRepGen gen;
    UINT matched = 0, unmatched = 0;
};

} // namespace

// A result without a pattern match gets no empty plot: it is logged instead.
TEST_F(PatternPlotTest, OnePlotPerMatchedResultOnceEvenWhenReportedTwice) {
    Report({matched, unmatched, matched});
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(PatternGroup("Pattern"));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(CountInReport(gen, "Pattern"), 1);
    Result result;
    ASSERT_TRUE(result.Fetch(matched));
    // The expected text is built from the stored name, with "Name" coming from the label in
    // PatternDef. The joined string is a temporary that lives until the end of the full
    // expression, so the pointer stays valid during the count.
    EXPECT_EQ(CountInReport(gen, static_cast<LPCTSTR>("Sample result: Name " + result.m_name)), 1);
}

// Unlike in a report, drawing a result without a match still shows the title and the legend; only
// the sweep is null. Without legend fields there is no legend, whether or not a sweep was found.
TEST_F(PatternPlotTest, DrawTakesTheResultsSweepAndLegendOnlyWithFields) {
    struct Case {
        UINT result;
        bool fields, sweep;
        int legends;
    } cases[] = {{matched, true, true, 1}, {matched, false, true, 0}, {unmatched, true, false, 1}};
    for (const Case& c : cases) {
        Report({c.result});
        std::unique_ptr<GrpPatternPlot> group(PatternGroup("Pattern", c.fields));
        const auto texts = DrawTexts(*group, gen);
        ASSERT_NE(group->GetResult(), nullptr) << c.result;
        EXPECT_EQ(group->Sweep() != nullptr, c.sweep) << c.result;
        EXPECT_EQ(group->Legends().GetSize(), c.legends) << c.result;
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Pattern"), texts.end());
    }
}

TEST_F(PatternPlotTest, DrawingWhilePrintingDoesNotFetch) {
    Report({matched});
    std::unique_ptr<GrpPatternPlot> group(PatternGroup("Pattern"));
    group->SetAssist(&gen);
    CMetaFileDC dc;
    // The description holds two strings, each ended by a null, and needs a further null at the
    // end, which the literal supplies itself.
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    // The group has its context and an id to load, so the printing flag is what keeps Draw from
    // fetching.
    dc.m_bPrinting = TRUE;
    group->Draw(&dc, group->Def());
    // CloseEnhanced hands the metafile handle to the caller, who has to delete it.
    DeleteEnhMetaFile(dc.CloseEnhanced());
    EXPECT_EQ(group->GetResult(), nullptr);
}

TEST_F(PatternPlotTest, LoadingAgainReleasesTheResultHeldAndNeverTheContextsObject) {
    // Loads from the run's ids, twice: the first result is not lost (the leak checker watches).
    struct Loading : GrpPatternPlot {
        using GrpPatternPlot::GetNumObjs;
        using GrpPatternPlot::GrpPatternPlot;
        using GrpPatternPlot::LoadData;
    };
    Report({matched, unmatched});
    {
        // The inner scope destroys the group before the second half of the test, so the result
        // from LoadData(1) is released here too.
        Loading group(PatternDef("Pattern"));
        group.SetAssist(&gen);
        ASSERT_EQ(group.GetNumObjs(), 2);
        group.LoadData(0);
        group.LoadData(1);
        ASSERT_NE(group.GetResult(), nullptr);
        EXPECT_EQ(group.GetResult()->m_id, unmatched);
    }

    // The context's explicit object stays the caller's, even once the context lets go of it.
    auto result = std::make_unique<Result>();
    ASSERT_TRUE(result->Fetch(matched));
    // The ids set above are still in the list, yet the explicit object wins: the group must return
    // this very pointer.
    gen.m_object = result.get();
    std::unique_ptr<GrpPatternPlot> group(PatternGroup("Pattern"));
    DrawTexts(*group, gen);
    EXPECT_EQ(group->GetResult(), result.get());
    // The context lets go first and the group dies second, so the group cannot tell from gen that
    // the object is foreign. If it deleted the result, the read below would touch freed memory.
    gen.m_object = nullptr;
    group.reset();
    EXPECT_EQ(result->m_id, matched);
}
