/*
 * Checks the spectrum index plot: which runs it accepts, how its time window splits the peaks over
 * plots, what unit its axis names, and how its area is divided. The fixture looks up one result
 * for each of three chromatogram types. A test first calls Report to choose the data class and
 * ids, then either prints a group and counts titles or draws one and inspects it. The layout test
 * works on rectangles alone.
 */
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/spectra/GrpSpecIndex.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace zvr::test;

namespace {

GrpSpecIndex* IndexGroup(const char* title, int windowMode = 0, int peaksPerPlot = 1) {
    auto* def = new DefSpecIndex("index");
    def->m_title = title;
    def->m_size = CSize(7500, 4000);
    def->m_windowMode = windowMode;
    def->m_peaksPerPlot = peaksPerPlot;
    auto* group = new GrpSpecIndex(def);
    group->Origin(CPoint(500, 0));
    return group;
}

// Selects by the type of the chromatogram behind the result, not by the result's own type. SetUp
// checks that none of the ids is 0.
UINT FirstResultOfChromType(int type) {
    return DbQuery::LookUp("SELECT min(r.id) FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                           "WHERE c.type = :id",
                           type);
}

class SpecIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        pda = FirstResultOfChromType(3);
        ms = FirstResultOfChromType(4);
        plain = FirstResultOfChromType(2);
        ASSERT_NE(pda, 0u);
        ASSERT_NE(ms, 0u);
        ASSERT_NE(plain, 0u);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
    }
    // Replaces the list of ids rather than adding to it, so a test can call this again for another
    // case.
    void Report(int cls, std::vector<UINT> ids) {
        gen.m_dbClass = cls;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
    }
    // The report stays in gen after the return, so a caller can go on to count other texts in it,
    // such as a refusal.
    int PrintedPlots(GrpSpecIndex* group, const char* title) {
        RptMethod method("m");
        method.Groups(RptMethod::Body).Add(group);
        EXPECT_EQ(gen.GenerateReport(&method), 0);
        return CountInReport(gen, title);
    }
    // The peaks that the index shows: every peak but those labelled only or never drawn.
    static int IndexedPeaks(UINT result) {
        Result r;
        // ASSERT_TRUE cannot be used here, as it returns without a value and this function returns
        // an int.
        EXPECT_TRUE(r.Fetch(result));
        int n = 0;
        for (int i = 0; i < r.m_peaks.GetSize(); ++i)
            n += r.m_peaks.GetAt(i)->IsIntegrated() ? 1 : 0;
        return n;
    }
    SqlConnection connection;
    TestProject project{1, 5};
    RgRepGen gen;
    UINT pda = 0, ms = 0, plain = 0;
};

} // namespace

TEST_F(SpecIndexTest, ResultsKeepTheirOwnRunAndRunsWithout3DDataAreRefused) {
    // The type 3 result is listed twice and the plain one is refused, so four ids leave two
    // results, while the ticks still number four.
    Report(DbResult, {plain, pda, ms, pda});
    GrpSpecIndex group(new DefSpecIndex("index"));
    group.SetAssist(&gen);
    EXPECT_EQ(group.TotalProgressTicks(), 4);
    ASSERT_EQ(group.ResultIds().GetSize(), 2);
    ASSERT_EQ(group.ChromIds().GetSize(), 2);
    // The two lists run in parallel: the chromatogram at each index must be the one its result
    // belongs to.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(group.ChromIds()[i], Result::GetChromId(group.ResultIds()[i])) << i;

    CString refused;
    refused.Format("Result %u is not a photodiode-array result", plain);
    EXPECT_EQ(PrintedPlots(IndexGroup("Index"), "Index"), 2);
    // Reads the report that PrintedPlots has just generated, so it has to follow that call.
    EXPECT_EQ(CountInReport(gen, static_cast<LPCTSTR>(refused)), 1);
}

TEST_F(SpecIndexTest, ChromatogramReportTakesOnly3DRuns) {
    const UINT pdaChrom = Result::GetChromId(pda), plainChrom = Result::GetChromId(plain);
    // The plain run comes first, so the plots of the other two also show that a refusal does not
    // end the report.
    Report(DbChromatogram, {plainChrom, pdaChrom, Result::GetChromId(ms)});
    EXPECT_EQ(PrintedPlots(IndexGroup("Index"), "Index"), 2);
    CString refused;
    refused.Format("3-D data of %u was not found", plainChrom);
    EXPECT_EQ(CountInReport(gen, static_cast<LPCTSTR>(refused)), 1);
}

TEST_F(SpecIndexTest, WindowByPeaksPrintsOnePlotPerGroupOfPeaks) {
    // Hide the first peak: it takes no place in the index.
    DbQuery hide("UPDATE peak SET peak_type = 4 WHERE result_id = :id AND peak_no = 1");
    hide.In(":id", pda);
    ASSERT_TRUE(hide.Run());
    // Counted after the update, so the hidden peak is already left out of the expected numbers.
    const int peaks = IndexedPeaks(pda);
    // With at least four peaks, three per plot needs more than one plot.
    ASSERT_GE(peaks, 4);
    // In mode 2 the number of plots is the peaks divided by perPlot, rounded up: 7 peaks at 3 per
    // plot give (7 + 2) / 3 = 3 plots, the last with one peak. A perPlot of 0 acts as 1, and one
    // larger than the number of peaks gives a single plot. Modes 0 and 1 print one plot although
    // perPlot is 3.
    struct Case {
        int mode, perPlot, plots;
    } cases[] = {
        {2, 0, peaks}, {2, 1, peaks}, {2, 3, (peaks + 2) / 3}, {2, peaks + 5, 1}, {0, 3, 1}, {1, 3, 1},
    };
    Report(DbResult, {pda});
    for (const Case& c : cases)
        EXPECT_EQ(PrintedPlots(IndexGroup("Window", c.mode, c.perPlot), "Window"), c.plots)
            << c.mode << " " << c.perPlot;
}

TEST_F(SpecIndexTest, DrawnWindowSpansTheFirstPeaks) {
    Report(DbResult, {pda});
    std::unique_ptr<GrpSpecIndex> group(IndexGroup("Window", 2, 2));
    DrawTexts(*group, gen);
    ASSERT_NE(group->GetResult(), nullptr);
    const Peaks& peaks = group->GetResult()->m_peaks;
    // Compared without tolerance: the window runs from the first peak's start to the second peak's
    // end, with no margin added.
    EXPECT_EQ(group->WindowStart(), peaks.GetAt(0)->m_startTime);
    EXPECT_EQ(group->WindowEnd(), peaks.GetAt(1)->m_endTime);
}

TEST_F(SpecIndexTest, TheChromatogramsAxisNamesTheChannelsUnit) {
    // The cases point at the fixture's ids, which SetUp has filled before the test body runs.
    const struct {
        UINT* result;
        const char* unit;
    } cases[] = {{&pda, "AU"}, {&ms, "counts"}};
    for (const auto& c : cases) {
        Report(DbResult, {*c.result});
        std::unique_ptr<GrpSpecIndex> group(IndexGroup("Units"));
        const auto texts = DrawTexts(*group, gen);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.unit), texts.end()) << c.unit;
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "Response"), texts.end()) << c.unit;
    }
}

TEST(SpecIndexLayout, PlacementSideChoosesTheIndexHalf) {
    // Both sides are odd to show where the spare unit goes. The width of 1001 splits at 100 + 500
    // = 600 and the height of 501 at 200 + 250 = 450, so the right or lower half is one unit
    // larger, whichever plot lies there. The index is on top for side 0, then left, bottom and
    // right.
    const CRect rect(100, 200, 1101, 701);
    struct Case {
        int side;
        CRect index, chrom;
    } cases[] = {
        {0, {100, 200, 1101, 450}, {100, 450, 1101, 701}},
        {1, {100, 200, 600, 701}, {600, 200, 1101, 701}},
        {2, {100, 450, 1101, 701}, {100, 200, 1101, 450}},
        {3, {600, 200, 1101, 701}, {100, 200, 600, 701}},
    };
    for (const Case& c : cases) {
        CRect index, chrom;
        GrpSpecIndex::SplitRect(rect, c.side, index, chrom);
        EXPECT_EQ(index, c.index) << c.side;
        EXPECT_EQ(chrom, c.chrom) << c.side;
    }
}
