#include "tests/report/support/DbRows.h"
#include "tests/report/support/ReportTestSupport.h"
#include "tests/report/support/TestProject.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/engine/RunCurves.h"
#include "report/output/RgRepGen.h"
#include "report/plots/chromatograms/GrpChrom.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/platform/datamodel/support/TestServer.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

using namespace zvr::test;

namespace {

GrpChrom* ChromGroup(int overlay, CSize size, const char* title = "Chromatograms") {
    auto* def = new DefChrom("chromatograms");
    def->m_overlay = overlay;
    def->m_title = title;
    def->m_size = size;
    auto* group = new GrpChrom(def);
    group->Origin(CPoint(500, 0));
    return group;
}

class ChromGroupTest : public ::testing::Test {
protected:
    void SetUp() override { UseHostStrings(); }
    // Explicit chromatograms handed in by the host.
    void GiveChroms(int n) {
        for (int i = 0; i < n; ++i) {
            auto chrom = std::make_unique<Chrom2DFake>();
            chrom->ACFill(1.0f + 0.1f * static_cast<float>(i));
            objects.Add(chrom.get());
            owned.push_back(std::move(chrom));
        }
        gen.m_object = &objects;
    }
    // Draws the group on a screen-like metafile DC; the texts drawn.
    std::vector<std::string> DrawOnScreen(GrpChrom& group) {
        group.SetAssist(&gen);
        return zvr::test::DrawOnScreen(group);
    }
    RgRepGen gen;
    CObArray objects;
    std::vector<std::unique_ptr<Chrom2DFake>> owned;
};

} // namespace

TEST_F(ChromGroupTest, OverlaidChromatogramsTakePensEightToFifteenInTurn) {
    GiveChroms(9);
    std::unique_ptr<GrpChrom> group(ChromGroup(1, CSize(7500, 4000)));
    DrawOnScreen(*group);
    ASSERT_EQ(group->NumChroms(), 9);
    const int pens[] = {8, 9, 10, 11, 12, 13, 14, 15, 8};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(group->Legends()[i]->m_pen, pens[i]) << i;
    EXPECT_EQ(group->TotalProgressTicks(), 2);
    group->Def()->m_changed = 1;
    DrawOnScreen(*group);
    EXPECT_EQ(group->Def()->m_changed, 0);
}

TEST_F(ChromGroupTest, PreviewDrawsThreeMadeUpCurvesAndPrintsNothing) {
    std::unique_ptr<GrpChrom> overlay(ChromGroup(1, CSize(7500, 4000)));
    const auto texts = DrawOnScreen(*overlay);
    EXPECT_EQ(overlay->NumChroms(), 3);
    EXPECT_TRUE(overlay->IsPreview());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Chromatograms"), texts.end()); // the title

    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(ChromGroup(1, CSize(7500, 4000)));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(gen.NumPages(), 1);
    EXPECT_TRUE(Texts(gen.Page(0)).empty());
}

TEST_F(ChromGroupTest, OnePlotPerChromatogramFlowsDownThePages) {
    GiveChroms(3);
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(ChromGroup(0, CSize(7500, 4000), "Run"));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    // Two plots of 4000 fit between 500 and 10500 (100 apart); the third goes to page 2.
    ASSERT_EQ(gen.NumPages(), 2);
    const auto first = Texts(gen.Page(0)), second = Texts(gen.Page(1));
    EXPECT_EQ(std::count(first.begin(), first.end(), "Run"), 2);
    EXPECT_EQ(std::count(second.begin(), second.end(), "Run"), 1);
}

TEST_F(ChromGroupTest, APlotTallerThanThePageIsSplitInBands) {
    GiveChroms(1);
    // The usable page is 10000 high (500 to 10500); a plot up to 9750 high moves whole to the
    // next page, a taller one is split in bands from where it stands.
    struct Case {
        int height, pages;
        bool titleOnFirst;
    } cases[] = {{9750, 2, false}, {9751, 2, true}, {25000, 3, true}};
    for (const Case& c : cases) {
        RptMethod method("m");
        GrpChrom* group = ChromGroup(1, CSize(7500, c.height), "Tall");
        group->Origin(CPoint(500, 600));
        method.Groups(RptMethod::Body).Add(group);
        ASSERT_EQ(gen.GenerateReport(&method), 0);
        // Without a database the runs' instrument methods cannot be looked up, which the report's
        // messages say on a page of their own where the plot leaves no room: that page is not the plot's.
        int pages = gen.NumPages();
        if (pages > 0) {
            const auto last = Texts(gen.Page(pages - 1));
            if (!last.empty() && last.front() == "Messages of the report")
                --pages;
        }
        EXPECT_EQ(pages, c.pages) << c.height;
        const auto first = Texts(gen.Page(0));
        EXPECT_EQ(!first.empty() && first.front() == "Tall", c.titleOnFirst) << c.height;
    }
}

TEST_F(ChromGroupTest, OnlyTheFirstOverlaidChromatogramForcesItsFractionMarksOrIsAnnotatedWhenAsked) {
    GiveChroms(2);
    auto marks = [this](int overlay, int firstOnly, int highlightedOnly = 0) {
        std::unique_ptr<GrpChrom> group(ChromGroup(overlay, CSize(7500, 4000)));
        auto* def = static_cast<DefChrom*>(group->Def());
        def->m_fractions = 1;
        def->m_fractionStart = 0.0;
        def->m_fractionEnd = 1000.0;
        def->m_fractionInterval = 60.0;
        def->m_firstOnlyTicks = firstOnly;
        def->m_annotateHighlightedOnly = highlightedOnly;
        return DrawOnScreen(*group).size();
    };
    // Overlaid, the second chromatogram's numbered marks go when only the first may force them.
    EXPECT_GT(marks(1, 0), marks(1, 1));
    // Annotating only the highlighted chromatogram, an overlay annotates its first run alone.
    EXPECT_EQ(marks(1, 0, 1), marks(1, 1));
    // One plot per chromatogram: each plot's chromatogram forces its marks.
    EXPECT_EQ(marks(0, 0), marks(0, 1));
}

TEST(ChromGroupGpc, AViscometryResultBringsItsPartnerRightAfterIt) {
    UseHostStrings();
    SqlConnection db;
    OpenDemo(db);
    const std::vector<UINT> gpc = IdsOf("SELECT id FROM result WHERE type IN (2, 6) ORDER BY id LIMIT 2");
    ASSERT_EQ(gpc.size(), 2u);
    const auto link = [&db, &gpc](UINT partner) {
        const std::string sql = "UPDATE result SET partner_id = " + std::to_string(partner) +
                                " WHERE id = " + std::to_string(gpc[0]);
        ASSERT_EQ(db.ExecuteScript(sql.c_str()), 0);
    };
    RgRepGen gen;
    gen.m_dbClass = DbResult;
    gen.m_ids.Add(gpc[0]);
    const auto draw = [&gen] {
        std::unique_ptr<GrpChrom> group(ChromGroup(1, CSize(7500, 4000)));
        group->SetAssist(&gen);
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        group->Draw(&dc, group->Def());
        DeleteEnhMetaFile(dc.CloseEnhanced());
        return std::pair{group->NumChroms(), group->Legends().GetSize()};
    };

    link(gpc[1]);
    EXPECT_EQ(draw(), (std::pair{2, 2}));

    MsgBoard::Clear();
    link(999999);
    EXPECT_EQ(draw(), (std::pair{1, 1}));
    const auto messages = MsgBoard::Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(std::string((LPCTSTR)messages[0].text),
              "Result " + std::to_string(gpc[0]) + " has no partner result");
}

// An overlay of runs of several detectors is drawn in a plot for each unit, top to bottom in the
// order of their first runs, each titled with its unit, stacked on the one time axis they share,
// which the lowest numbers; the first run's peak labels stand in its own plot, and the report says
// once that the overlay mixes units. Runs of one unit are one plot, as they always were, and
// nothing is said.
TEST(ChromGroupUnits, AnOverlayDrawsEachUnitAgainstAnAxisOfItsOwn) {
    UseHostStrings();
    SqlConnection db;
    OpenDemo(db);
    const auto runsIn = [](const char* unit) {
        return IdsOf("SELECT r.id FROM result r JOIN chromatogram c ON c.id = r.chrom_id WHERE c.units = '" +
                     std::string(unit) + "' ORDER BY r.id LIMIT 2");
    };
    const std::vector<UINT> mV = runsIn("mV"), au = runsIn("AU"), counts = runsIn("counts");
    ASSERT_EQ(mV.size(), 2u);
    ASSERT_FALSE(au.empty() || counts.empty());
    struct Case {
        std::vector<UINT> runs;
        std::vector<std::string> units;
    } cases[] = {{{mV[0], mV[1]}, {"mV"}}, {{mV[0], au[0], mV[1], counts[0]}, {"mV", "AU", "counts"}}};
    TestProject project{{1, 5}}; // diode-array and mass-spectral runs
    for (const Case& c : cases) {
        RgRepGen gen;
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        gen.m_dbClass = DbResult;
        for (UINT id : c.runs)
            gen.m_ids.Add(id);
        RptMethod method("m");
        GrpChrom* group = ChromGroup(1, CSize(7500, 9000), "Overlay");
        static_cast<DefChrom*>(group->Def())->m_annotateHighlightedOnly = 1;
        method.Groups(RptMethod::Body).Add(group);
        ASSERT_EQ(gen.GenerateReport(&method), 0);
        const auto placed = PlacedTexts(gen.Page(0));
        std::vector<LONG> unitTops, labelTops;
        for (const PlacedText& p : placed) {
            if (std::find(c.units.begin(), c.units.end(), p.text) != c.units.end())
                unitTops.push_back(p.top);
            else if (p.text.find(" - ") != std::string::npos) // a peak's name and time
                labelTops.push_back(p.top);
        }
        ASSERT_EQ(unitTops.size(), c.units.size());
        EXPECT_TRUE(std::is_sorted(unitTops.begin(), unitTops.end()));
        // One time axis, to the end of the longest run, which the AU and counts runs are not.
        const auto shown = [&placed](const char* text) {
            return std::count_if(placed.begin(), placed.end(),
                                 [text](const PlacedText& p) { return p.text == text; });
        };
        EXPECT_EQ(shown("Time (min)"), 1);
        EXPECT_EQ(shown("30.00"), 1);
        ASSERT_FALSE(labelTops.empty());
        const auto timeTitle = std::find_if(placed.begin(), placed.end(),
                                            [](const PlacedText& p) { return p.text == "Time (min)"; });
        for (LONG top : labelTops)
            EXPECT_LT(top, c.units.size() > 1 ? unitTops[1] : timeTitle->top);
        for (int i = 0; i < static_cast<int>(c.runs.size()); ++i)
            EXPECT_EQ(group->Legends()[i]->m_pen, GrpChrom::FirstTracePen + i) << i;
        EXPECT_EQ(CountInLog(gen, "mixes units"), c.units.size() > 1 ? 1 : 0);
        EXPECT_EQ(CountInLog(gen, "mixes units (mV, AU, counts)"), c.units.size() > 1 ? 1 : 0);
    }
}

namespace {

// The points of a run's curve.
std::vector<std::pair<double, double>> Points(const Chrom2D& chrom) {
    std::unique_ptr<Itr2D> curve(chrom.Read());
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < curve->Count(); ++i)
        points.emplace_back(curve->XAt(i), curve->YAt(i));
    return points;
}

std::unique_ptr<Chrom2D> Fetched(UINT id) {
    ChromDB* chrom = ChromDB::FetchPoly(id);
    return std::unique_ptr<Chrom2D>(dynamic_cast<Chrom2D*>(chrom));
}

} // namespace

TEST(RunCurves, AnOverlayTakesOnceWhatAPrintedRunLeftReducedAsItWouldReduceIt) {
    UseHostStrings();
    SqlConnection db;
    OpenDemo(db);
    const std::vector<UINT> plains = IdsOf("SELECT id FROM chromatogram WHERE type = 2 ORDER BY id LIMIT 3");
    ASSERT_EQ(plains.size(), 3u);
    const UINT plain = plains[0];
    const UINT pda = IdsOf("SELECT id FROM chromatogram WHERE type = 3 ORDER BY id LIMIT 1").at(0);
    RunCurves kept;
    // Several runs printed in turn, each letting its curve go once kept.
    for (UINT id : plains) {
        std::unique_ptr<Chrom2D> printed = Fetched(id);
        ASSERT_TRUE(printed);
        ASSERT_GT(Points(*printed).size(), 500u);
        kept.Keep(*printed, 500);
        printed->FreeCurve();
    }
    for (UINT id : {plains[2], plains[0], plains[1]}) {
        std::unique_ptr<Chrom2D> read = Fetched(id);
        read->ReduceCurve(500);
        std::unique_ptr<Chrom2D> taken(kept.Take(id));
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->m_name, read->m_name);
        EXPECT_EQ(Points(*taken), Points(*read));
        EXPECT_EQ(kept.Take(id), nullptr);
    }

    // Emptied while its copies may still be reduced, it keeps nothing.
    for (UINT id : plains)
        kept.Keep(*Fetched(id), 400);
    kept.Clear();
    EXPECT_EQ(kept.Take(plain), nullptr);

    // A run of 3-D data and a damaged curve are read again where they are needed.
    std::unique_ptr<Chrom2D> threeD = Fetched(pda);
    ASSERT_TRUE(threeD);
    kept.Keep(*threeD, 500);
    EXPECT_EQ(kept.Take(pda), nullptr);
    // The damage lasts as long as the test: the other tests share the database.
    struct Damage {
        SqlConnection& db;
        ~Damage() { db.ExecuteScript("ROLLBACK TO damage; RELEASE damage"); }
    } damage{db};
    const std::string damaging =
        "SAVEPOINT damage; UPDATE chromatogram SET points = -1 WHERE id = " + std::to_string(plain);
    ASSERT_EQ(db.ExecuteScript(damaging.c_str()), 0);
    MsgBoard::Clear();
    std::unique_ptr<Chrom2D> damaged = Fetched(plain);
    ASSERT_TRUE(damaged && damaged->IsDamaged());
    kept.Keep(*damaged, 500);
    EXPECT_EQ(kept.Take(plain), nullptr);
}

namespace {

// How often the session ran each statement it prepared, by the statement's text.
std::map<std::string, int> StatementRuns() {
    std::map<std::string, int> runs;
    CString statement;
    int count = 0;
    DbQuery query("SELECT statement, generic_plans + custom_plans FROM pg_prepared_statements");
    query.Out(statement).Out(count);
    if (query.Run())
        while (query.Next())
            runs[std::string(statement)] = count;
    return runs;
}

} // namespace

// On a server each statement is a round trip, and each new one is planned there: a report of runs
// plotted one by one and then overlaid reads each run's rows once, the overlay taking what the plots
// read, and sends no look-up that a row read already answers.
TEST(ChromGroupServer, AReportOfRunsReadsEachRowOnce) {
    if (TestServer().empty())
        GTEST_SKIP() << "no test server (ZVR_TEST_DATABASE)";
    UseHostStrings();
    SqlConnection db;
    OpenDemo(db);
    const std::vector<UINT> runs = IdsOf("SELECT id FROM result WHERE type = 1 ORDER BY id LIMIT 3");
    ASSERT_EQ(runs.size(), 3u);
    RptMethod method("m");
    for (GrpChrom* group :
         {ChromGroup(0, CSize(7500, 4000), "Run"), ChromGroup(1, CSize(7500, 4000), "Overlay")}) {
        static_cast<DefChrom*>(group->Def())
            ->m_legendFields.Add(new FieldDef(0, FieldDef::Text, 64, "result", "name", "Result"));
        method.Groups(RptMethod::Body).Add(group);
    }
    RgRepGen gen;
    gen.m_dbClass = DbResult;
    for (UINT id : runs)
        gen.m_ids.Add(id);
    StatementRuns(); // prepares the query of the runs before they are counted
    const std::map<std::string, int> before = StatementRuns();
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 2); // two plots a page
    std::map<std::string, int> sent = StatementRuns();
    int total = 0;
    for (auto& [statement, count] : sent) {
        const auto earlier = before.find(statement);
        count -= earlier == before.end() ? 0 : earlier->second;
        if (statement.find("pg_prepared_statements") != std::string::npos)
            count = 0;
        total += count;
        EXPECT_LE(count, 3) << statement; // the overlay takes the results and curves the plots read
    }
    // The runs' types, together; for each run its row and peaks, and its chromatogram's row and curve;
    // each plot's legends, together; once a session, the key of the curves' table.
    EXPECT_EQ(total, 1 + 4 * 3 + 2 + 1);
    // Each run's legend is its own, read with the others'.
    const auto* overlay = static_cast<GrpChrom*>(method.Groups(RptMethod::Body).GetAt(1));
    ASSERT_EQ(overlay->Legends().GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        CString name;
        DbQuery query("SELECT name FROM result WHERE id = :id");
        ASSERT_TRUE(query.In(":id", runs[static_cast<size_t>(i)]).Out(name).First());
        EXPECT_EQ(overlay->Legends()[i]->m_text, "Result " + name) << i;
    }
}
