/*
 * Checks the purity plot: how its rectangle is divided among the passes, what a single drawing
 * shows, and how many plots a report prints. The layout test calls a static function and needs no
 * database. The others share a fixture that lists a type 1 result ahead of a type 3 result, so
 * each of them also shows that the first is passed over. Peak filters are set on a group's
 * definition before it is drawn or printed.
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
#include "report/plots/spectra/GrpPurity.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

GrpPurity* PurityGroup(int passes, const char* title = "Purity of the peak") {
    auto* def = new DefPurity("purity");
    def->m_title = title;
    def->m_size = CSize(7500, 4000);
    def->m_passes = passes;
    auto* group = new GrpPurity(def);
    group->Origin(CPoint(500, 0));
    return group;
}

class PurityTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        gen.m_dbClass = DbResult;
        // The clause ":id = :id" holds for the 0 passed here and restricts nothing; it only gives
        // LookUp's id argument a parameter to bind to.
        pda = DbQuery::LookUp("SELECT min(id) FROM result WHERE type = 3 AND :id = :id", 0);
        ASSERT_NE(pda, 0u);
        // A plain result among them is not reported.
        gen.m_ids.Add(DbQuery::LookUp("SELECT min(id) FROM result WHERE type = 1 AND :id = :id", 0));
        gen.m_ids.Add(pda);
    }
    // The method lives only for this call, so callers adjust the group beforehand and do not use
    // it afterwards. The report stays in gen, where the titles are counted.
    int PrintedPlots(GrpPurity* group) {
        RptMethod method("m");
        method.Groups(RptMethod::Body).Add(group);
        EXPECT_EQ(gen.GenerateReport(&method), 0);
        return CountInReport(gen, "Purity of the peak");
    }
    SqlConnection connection;
    TestProject project{1};
    RgRepGen gen;
    UINT pda = 0;
};

} // namespace

// Side 0 fills from the left, 1 from the bottom, 2 from the right and 3 from the top. With three
// passes, the third takes a whole half: for side 0 the top quarters come first, then the full
// bottom. Four passes fill one half before the other, so side 1 runs up the left column and then
// up the right. Five passes give no rectangles.
TEST(PurityLayoutTest, PassesSplitTheRectangleBySide) {
    const CRect r(0, 0, 100, 60);
    const CRect left(0, 0, 50, 60), right(50, 0, 100, 60), top(0, 0, 100, 30), bottom(0, 30, 100, 60);
    const CRect tl(0, 0, 50, 30), tr(50, 0, 100, 30), bl(0, 30, 50, 60), br(50, 30, 100, 60);
    struct Case {
        int n, side;
        std::vector<CRect> rects;
    } cases[] = {
        {1, 2, {r}},
        {2, 0, {left, right}},
        {2, 1, {bottom, top}},
        {2, 2, {right, left}},
        {2, 3, {top, bottom}},
        {3, 0, {tl, tr, bottom}},
        {3, 3, {tr, br, left}},
        {4, 1, {bl, tl, br, tr}},
        {4, 2, {br, bl, tr, tl}},
        {5, 0, {}},
    };
    for (const Case& c : cases) {
        const auto rects = GrpPurity::PassRects(r, c.n, c.side);
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(rects.size(), c.rects.size()) << c.n << " " << c.side;
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_TRUE(rects[i] == c.rects[i]) << c.n << " " << c.side << " " << i;
    }
}

TEST_F(PurityTest, DrawShowsTheFirstPeakThatPassesTheFilter) {
    std::unique_ptr<GrpPurity> group(PurityGroup(4));
    auto texts = DrawTexts(*group, gen);
    ASSERT_NE(group->LoadedResult(), nullptr);
    EXPECT_EQ(group->LoadedResult()->m_id, pda);
    ASSERT_GE(group->CurrentPeak(), 0);
    const Peak* peak = group->LoadedResult()->m_peaks.GetAt(group->CurrentPeak());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Peak " + std::string((LPCTSTR)peak->m_name)),
              texts.end());
    for (const char* line : {"Purity", "Threshold"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
    // Each pass's plot marks the times of the passes up to its own: the earlier by number, its
    // own as this pass. They stand off the apex, which has a line of its own.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "This pass"), 2);
    // The counts are those of two marked plots: the first shows only "This pass", the second shows
    // "1" and "This pass".
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Apex"), 0);
    // The chromatogram's axis names the channel's stored unit, not a bare default.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "AU"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Response"), texts.end());

    // No peak is big enough: the legend names no peak and nothing stays loaded.
    std::unique_ptr<GrpPurity> none(PurityGroup(2));
    // The limit is set on the definition before drawing, so the filter rejects each peak of the
    // result.
    static_cast<DefPurity*>(none->Def())->m_peakFilter.minimum1 = 1e30;
    texts = DrawTexts(*none, gen);
    EXPECT_EQ(none->LoadedResult(), nullptr);
    // The search compares whole texts, so a legend line such as "Peak A" would not satisfy it; the
    // label has to stand without a name.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Peak"), texts.end());
}

TEST_F(PurityTest, PrintsOnePlotPerPeakThatPasses) {
    std::unique_ptr<Result> result(Result::FetchPoly(pda));
    ASSERT_NE(result, nullptr);
    int all = 0, integrated = 0;
    for (int k = 0; k < result->m_peaks.GetSize(); ++k) {
        const int type = result->m_peaks.GetAt(k)->m_type;
        all += type >= 1 && type <= 6;
        integrated += type == 2;
    }
    // Without a type 2 peak the filtered report would be expected to hold 0 plots, and an empty
    // report would pass.
    ASSERT_GT(integrated, 0);
    // Only the type 3 result's peaks are counted, so a plot for the type 1 result would make the
    // number too high. Two passes still print one title for each peak.
    EXPECT_EQ(PrintedPlots(PurityGroup(2)), all);
    GrpPurity* onlyType2 = PurityGroup(2);
    for (int type = 1; type <= 6; ++type)
        static_cast<DefPurity*>(onlyType2->Def())->m_peakFilter.typeSwitches[type - 1] = type == 2;
    EXPECT_EQ(PrintedPlots(onlyType2), integrated);
}
