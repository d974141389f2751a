// The report groups of pattern-match results on the small demo database: the table of the
// regions outside the pattern's limits and the field block of the match, their counting,
// their loading (the run's explicit object by its class) and their failure entries.
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/support/ReportTestSupport.h"
#include "tests/report/support/TestProject.h"

#include "platform/datamodel/definitions/tables/DefPatBadTimeTable.h"
#include "platform/datamodel/definitions/tables/DefPatternResult.h"
#include "platform/datamodel/results/PatMatchRegionResult.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/tables/GrpPatBadTimeTable.h"
#include "report/tables/GrpPatternResult.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// The definition comes from a plain new, and each caller hands it straight to a group without
// deleting it. The title is the only part that varies between tests, because it decides how the
// sample line is placed.
DefPatBadTimeTable* RegionsDef(const char* title) {
    auto* def = new DefPatBadTimeTable("regions");
    def->m_title = title;
    def->m_size = CSize(7500, 600);
    def->SetColumns(&PatMatchRegionResult::GetOutOfBoundsFieldDefs());
    return def;
}

// The flag switches the single legend field on or off. With it the label line is built from the
// chromatogram's name, without it the label stored with the match is printed, so the two tests of
// the label differ in nothing else.
DefPatternResult* FieldsDef(bool legend) {
    auto* def = new DefPatternResult("fields");
    def->m_size = CSize(7500, 2000);
    if (legend)
        def->m_legendFields.Add(new FieldDef(0, FieldDef::Text, 64, "chromatogram", "name", "Chromatogram"));
    return def;
}

class PatternTablesTest : public ::testing::Test {
protected:
    // The database has to be open before the lookups below, because they name no connection and
    // run on the current one. A failed assertion here keeps the test body from running with ids of
    // 0.
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        // The condition :id = :id holds for the bound 0 and filters nothing. It only gives the
        // statement the parameter that the lookup binds.
        matched = static_cast<UINT>(DbQuery::LookUp("SELECT min(result_id) FROM sweep WHERE :id = :id", 0));
        unmatched = static_cast<UINT>(DbQuery::LookUp(
            "SELECT min(id) FROM result WHERE id NOT IN (SELECT result_id FROM sweep) AND :id = :id", 0));
        // This counts the regions of the whole table, not those of one result. The row test
        // expects the same number from the matched result alone, so it relies on the demo database
        // holding regions for that match only.
        regions = DbQuery::LookUp("SELECT count(*) FROM sweepregion WHERE :id = :id", 0);
        ASSERT_NE(matched, 0u);
        ASSERT_NE(unmatched, 0u);
        ASSERT_GT(regions, 0);
        int vial = 0, injection = 0;
        ASSERT_TRUE(Result::GetSampleNameVialInjChanOfResult(matched, sample, vial, injection, channel));
        // The expected texts are put together from what the database returns, so a change of the
        // demo's sample, vial or channel names does not break the tests.
        sampleLine.Format("Sample %s, vial %d, injection %d, channel %s", (LPCTSTR)sample, vial, injection,
                          (LPCTSTR)channel);
        heading.Format("Pattern match of sample %s, vial %d, injection %d, channel %s", (LPCTSTR)sample, vial,
                       injection, (LPCTSTR)channel);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
    }
    // TearDown runs before the fixture's members are destroyed, so the current connection is
    // cleared while the object it points to still exists.
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // Replaces the ids of an earlier call instead of adding to them, so a test can run several
    // cases on the one generator.
    void Report(std::vector<UINT> ids, int cls = DbResult) {
        gen.m_dbClass = cls;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
    }
    // Prepares a group that is not part of any report, for tests that call its counting, loading
    // or drawing directly. It works on the fixture's generator, so the ids and the object have to
    // be set there before the group is asked.
    template <class G> std::unique_ptr<G> Group(DrawDef* def) {
        auto group = std::make_unique<G>(def);
        group->SetAssist(&gen);
        group->Origin(CPoint(500, 0));
        return group;
    }
    std::vector<std::string> Print(RptGrp* group) { return PrintAlone(gen, group, "patterns"); }
    // Compares whole texts, so it suits cells and headings that are printed as one piece. Contains
    // below looks for a part within a longer text.
    static int Count(const std::vector<std::string>& texts, const std::string& text) {
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    static bool Contains(const std::vector<std::string>& texts, const CString& part) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find((LPCTSTR)part) != std::string::npos; });
    }

    SqlConnection connection;
    // The region table is printed only for a project with the right option. The test that swaps in
    // a project with an empty list gets no table for the same result.
    TestProject project{13};
    RgRepGen gen;
    UINT matched = 0, unmatched = 0;
    int regions = 0;
    CString sample, channel, sampleLine, heading;
};

} // namespace

// The ids 1, 2, 1 name two results, so both groups count 2. The table then reports 2 * 2 + 1 = 5
// progress ticks and the field block 2 * 2 = 4. With nothing to count the table still has its one
// extra tick, while the field block has none.
TEST_F(PatternTablesTest, EachResultIsCountedOnceAndOnlyResultsCount) {
    struct Case {
        int cls;
        std::vector<UINT> ids;
        int badTimes, fields;
    } cases[] = {
        {DbResult, {1, 2, 1}, 2, 2},
        {DbChromatogram, {1, 2}, 0, 0},
        {DbResult, {}, 0, 1}, // the design preview
    };
    for (const Case& c : cases) {
        Report(c.ids, c.cls);
        EXPECT_EQ(Group<GrpPatBadTimeTable>(RegionsDef("T"))->GetNumObjs(), c.badTimes) << c.cls;
        EXPECT_EQ(Group<GrpPatternResult>(FieldsDef(true))->GetNumObjs(), c.fields) << c.cls;
        EXPECT_EQ(Group<GrpPatBadTimeTable>(RegionsDef("T"))->TotalProgressTicks(), 2 * c.badTimes + 1);
        EXPECT_EQ(Group<GrpPatternResult>(FieldsDef(true))->TotalProgressTicks(), 2 * c.fields);
    }
}

// A region of a match is no result: the table counts it but never takes it for one.
TEST_F(PatternTablesTest, TheExplicitObjectIsTakenByItsClass) {
    PatMatchRegionResult region;
    Result result;
    ASSERT_TRUE(result.Fetch(matched));
    struct Case {
        CObject* object;
        int badTimes;
        const Result* loaded;
    } cases[] = {{&region, 1, nullptr}, {&result, 0, &result}};
    // The table counts a region as one object but gets no result from it. For a result it counts
    // none, yet LoadData takes that very object, which the comparison of pointers shows. The field
    // block counts 1 in both cases.
    for (const Case& c : cases) {
        gen.m_object = c.object;
        auto table = Group<GrpPatBadTimeTable>(RegionsDef("T"));
        EXPECT_EQ(table->GetNumObjs(), c.badTimes);
        table->LoadData(0);
        EXPECT_EQ(table->GetResult(), c.loaded);
        auto fields = Group<GrpPatternResult>(FieldsDef(true));
        EXPECT_EQ(fields->GetNumObjs(), 1);
        fields->LoadData(0);
        EXPECT_EQ(fields->GetResult(), c.loaded);
        fields->ResetData(); // the borrowed result is not deleted
        EXPECT_EQ(fields->GetResult(), nullptr);
    }
    // Both objects are locals of this test while the generator belongs to the fixture, so the
    // pointer is cleared before they go out of scope.
    gen.m_object = nullptr;
    EXPECT_EQ(result.m_id, matched);
}

TEST_F(PatternTablesTest, TheTableHasARowPerRegionUnderTheSampleLine) {
    Report({matched});
    auto* def = RegionsDef("Bad times");
    const auto texts = Print(new GrpPatBadTimeTable(def));
    // Every region row names the limit it broke, either Lower or Upper, so the two counts add up
    // to the number of rows.
    EXPECT_EQ(Count(texts, "Lower") + Count(texts, "Upper"), regions);
    EXPECT_EQ(Count(texts, "Region"), 1);
    EXPECT_TRUE(Contains(texts, sampleLine));
    EXPECT_TRUE(Contains(texts, "Bad times"));
}

TEST_F(PatternTablesTest, TheSampleLineStandsUnderTheTitleWithoutALeadingBreak) {
    struct Case {
        const char* title;
        const char* sampleName;
        bool lineShown;
    } cases[] = {{"Bad times", nullptr, true}, {"", nullptr, true}, {"Bad times", "", false}};
    // The order of the cases matters: the last one blanks the sample name of every vial in the
    // database, and the first two need that name.
    for (const Case& c : cases) {
        if (c.sampleName) {
            ASSERT_TRUE(DbQuery("UPDATE vial SET sample_name = '' WHERE :id = :id").In(":id", 0).Run());
        }
        Report({matched});
        auto table = Group<GrpPatBadTimeTable>(RegionsDef(c.title));
        CMetaFileDC dc;
        // With neither a reference device nor a file name the metafile is kept in memory. The
        // description holds two strings, each ended by a null, and the literal's own terminator
        // closes the list.
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        table->Draw(&dc, table->Def());
        HENHMETAFILE emf = dc.CloseEnhanced();
        const auto texts = Texts(emf);
        DeleteEnhMetaFile(emf);
        EXPECT_EQ(Contains(texts, sampleLine), c.lineShown) << c.title;
        EXPECT_FALSE(Contains(texts, "\r\n" + sampleLine)) << c.title;
        EXPECT_EQ(static_cast<DefPatBadTimeTable*>(table->Def())->m_title, c.title); // kept as it was
    }
}

TEST_F(PatternTablesTest, AResultWithoutAMatchOrWithoutTheOptionPrintsNoTable) {
    Report({unmatched});
    EXPECT_EQ(Count(Print(new GrpPatBadTimeTable(RegionsDef("Bad times"))), "Region"), 0);
    // The result is now one that does have a match, so the missing table can only come from the
    // project without options.
    TestProject plain({});
    gen.SetUserNameTypeProj("me", "Analyst", &plain, "");
    Report({matched});
    EXPECT_EQ(Count(Print(new GrpPatBadTimeTable(RegionsDef("Bad times"))), "Region"), 0);
}

TEST_F(PatternTablesTest, TheFieldsOfTheMatchStandUnderAHeadingNamingTheSample) {
    // Makes sure that the chosen result really has a match to print. The fetched object belongs to
    // the caller, so the smart pointer deletes it.
    ASSERT_NE(std::unique_ptr<SweepTool>(SweepTool::FetchOfResult(matched)), nullptr);
    Report({unmatched, matched});
    const auto texts = Print(new GrpPatternResult(FieldsDef(true)));
    EXPECT_EQ(Count(texts, (LPCTSTR)heading), 1); // the result without a match prints nothing
    EXPECT_EQ(Count(texts, "Pattern 1"), 1);
    // The label line is the legend line of the reference chromatogram.
    EXPECT_TRUE(Contains(texts, "Chromatogram"));
    EXPECT_FALSE(Contains(texts, "Last standard of the set"));
}

TEST_F(PatternTablesTest, WithoutLegendFieldsTheLabelStaysAsStored) {
    Report({matched});
    const auto texts = Print(new GrpPatternResult(FieldsDef(false)));
    EXPECT_TRUE(Contains(texts, "Last standard of the set"));
}

TEST_F(PatternTablesTest, AResultThatCannotBeReadIsLoggedAndLeftOut) {
    Report({999999});
    auto table = Group<GrpPatBadTimeTable>(RegionsDef("T"));
    auto fields = Group<GrpPatternResult>(FieldsDef(true));
    // The board is emptied after the groups are made, so the four messages counted below come from
    // the two loads alone: first the table's reason and place, then those of the field block.
    MsgBoard::Clear();
    table->LoadData(0);
    fields->LoadData(0);
    EXPECT_EQ(table->GetResult(), nullptr);
    EXPECT_EQ(fields->GetResult(), nullptr);
    const auto messages = MsgBoard::Messages();
    ASSERT_EQ(messages.size(), 4u);
    const char* expected[] = {"Result 999999 is not a photodiode-array result", "in regions of report method",
                              "Object 999999 could not be read", "in fields of report method"};
    for (size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].severity, MsgBoard::Error);
        EXPECT_NE(std::string(messages[i].text).find(expected[i]), std::string::npos) << messages[i].text;
    }
}

// While printing, a result that failed to load must not be stood in for by the first one.
TEST_F(PatternTablesTest, AFailedResultIsNotReplacedByTheFirst) {
    // The good result comes first, so a fallback to it for the unreadable id would print its
    // heading a second time.
    Report({matched, 999999});
    const auto texts = Print(new GrpPatternResult(FieldsDef(true)));
    EXPECT_EQ(Count(texts, (LPCTSTR)heading), 1);
}
