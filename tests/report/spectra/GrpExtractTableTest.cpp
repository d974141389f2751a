// The extract table: which chromatograms and entries make a table, the time each spectrum is
// taken at, the peak a time falls in, and the tables of a printed report in order.
#include "platform/framework/types/Missing.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/definitions/tables/DefExtractTable.h"
#include "platform/datamodel/signals/SpectrumPoints.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlConnection.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/spectra/GrpExtractTable.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// The id starts at 0, so that SetUp can tell a query that found nothing from a real id.
UINT FirstId(const char* sql) {
    UINT id = 0;
    DbQuery(sql).Out(id).First();
    return id;
}

// Formats the expected title from string resource 16038, the same wording as the table's own
// title. It begins with "Spectrum at ", which the printing test searches for.
std::string Title(double time, UINT chrom) {
    CString text;
    text.Format(16038, time, chrom);
    return (LPCTSTR)text;
}

// Gives each test the demo database, a project with both kinds of spectra switched on, and one
// chromatogram each of types 3, 4 and 2. A test first calls Run to choose what is reported on,
// then Group to build the table group.
class ExtractTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        project.SetOption(1, 1); // diode-array data
        project.SetOption(5, 1); // mass spectra
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        pda = FirstId("SELECT id FROM chromatogram WHERE type = 3 ORDER BY id");
        ms = FirstId("SELECT id FROM chromatogram WHERE type = 4 ORDER BY id");
        plain = FirstId("SELECT id FROM chromatogram WHERE type = 2 ORDER BY id");
        // The inner query picks the same chromatogram as `pda`, by the same type and order, so
        // this result belongs to it. The test of result ids relies on that pair.
        pdaResult =
            FirstId("SELECT id FROM result WHERE chrom_id = (SELECT id FROM chromatogram WHERE type = 3 "
                    "ORDER BY id LIMIT 1) ORDER BY id");
        ASSERT_NE(pda, 0u);
        ASSERT_NE(ms, 0u);
        ASSERT_NE(plain, 0u);
        ASSERT_NE(pdaResult, 0u);
    }
    // The connection is a member of the fixture and is destroyed after this, so the current
    // connection is cleared first and no later test finds a pointer to it.
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // Sets the class and ids the generator works on. The list is emptied first, so a test can call
    // this again for a second run.
    void Run(int cls, std::initializer_list<UINT> ids) {
        gen.m_dbClass = cls;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
    }
    // By default an entry has no offset and is meant for both types. It is made with new and
    // passed to Group, which puts it into the definition; no test deletes one itself.
    static SpectExtract* Entry(double time, double offset = kMissing, int pda = 1, int ms = 1) {
        auto* e = new SpectExtract(time, offset);
        e->m_usePDA = pda;
        e->m_useMS = ms;
        return e;
    }
    // The caller takes the group over: tests hold it in a unique_ptr or add it to a method's body.
    // Its assist is already set here, so it can be counted without being printed.
    GrpExtractTable* Group(std::initializer_list<SpectExtract*> entries) {
        auto* def = new DefExtractTable("extracted");
        def->m_title = "Extracted spectra";
        def->m_size = CSize(7500, 2000);
        for (SpectExtract* e : entries)
            def->m_extracts.Add(e);
        auto* group = new GrpExtractTable(def);
        group->Origin(CPoint(500, 0));
        group->SetAssist(&gen);
        return group;
    }
    // Keeps the order of the tables, so one comparison checks both which tables were made and how
    // they follow each other. The test calls GetNumObjs first, and the tables are there by then.
    static std::vector<std::string> Titles(const GrpExtractTable& group) {
        std::vector<std::string> titles;
        for (int i = 0; i < group.Spectra().GetSize(); ++i)
            titles.push_back((LPCTSTR)group.Table(i)->m_title);
        return titles;
    }

    // Members are destroyed in reverse order: the generator goes before the project whose address
    // it was given, and the connection goes last.
    SqlConnection connection;
    ProjectBase project;
    RgRepGen gen;
    UINT pda = 0, ms = 0, plain = 0, pdaResult = 0;
};

} // namespace

// The diode-array run takes the entries at 1.0, 2.0 and 4.0, the mass run those at 1.0 and 3.0 +
// 0.5 = 3.5, which makes five tables. They are ordered by run first and by entry within a run.
TEST_F(ExtractTableTest, EachThreeDimensionalRunTakesTheEntriesMeantForItsType) {
    // A 2-D run is passed over and a run given twice is taken once.
    Run(DbChromatogram, {pda, plain, ms, pda});
    std::unique_ptr<GrpExtractTable> group(Group({
        Entry(1.0),                 // both types
        Entry(kMissing),            // no time: no table
        Entry(2.0, kMissing, 1, 0), // diode array only
        Entry(3.0, 0.5, 0, 1),      // mass spectra only, taken at time + offset
        Entry(4.0, 0.25, 1, 0),     // the offset is for mass spectra only
        Entry(25.0),                // after the end of the 20-minute runs
    }));
    EXPECT_EQ(group->GetNumObjs(), 5);
    EXPECT_EQ(Titles(*group), (std::vector<std::string>{Title(1.0, pda), Title(2.0, pda), Title(4.0, pda),
                                                        Title(1.0, ms), Title(3.5, ms)}));
    // One tick more than the five tables.
    EXPECT_EQ(group->TotalProgressTicks(), 6);
}

TEST_F(ExtractTableTest, ResultIdsBringTheirResultsAndChromatogramIdsNone) {
    // No entries are needed, because this test only asks for ids and peaks and makes no tables.
    std::unique_ptr<GrpExtractTable> group(Group({}));
    Ids chroms, results;
    Run(DbResult, {pdaResult, pdaResult});
    group->GetChromIDs(chroms, results);
    ASSERT_EQ(chroms.GetSize(), 1);
    EXPECT_EQ(chroms[0], pda);
    ASSERT_EQ(results.GetSize(), 1);
    EXPECT_EQ(results[0], pdaResult);

    // The same two lists are passed again, so they are emptied to let the second call's counts
    // stand alone.
    chroms.RemoveAll();
    results.RemoveAll();
    Run(DbChromatogram, {pda});
    group->GetChromIDs(chroms, results);
    EXPECT_EQ(chroms.GetSize(), 1);
    EXPECT_EQ(results.GetSize(), 0);

    // The peak holding a time is its position in the result's list; none is INT_MIN.
    std::unique_ptr<Result> result(Result::FetchPoly(pdaResult));
    ASSERT_NE(result, nullptr);
    // The second peak is used because its position, 1, cannot be mistaken for the 0 of a first
    // peak or of a default.
    ASSERT_GE(result->m_peaks.GetSize(), 2);
    const Peak* second = result->m_peaks.GetAt(1);
    // Halfway between start and end is surely inside the peak. The same time without a result
    // gives INT_MIN, as does a time before the run; that value can never be a position in the
    // list.
    EXPECT_EQ(group->FindPeak(result.get(), (second->m_startTime + second->m_endTime) / 2), 1);
    EXPECT_EQ(group->FindPeak(result.get(), -1.0), INT_MIN);
    EXPECT_EQ(group->FindPeak(nullptr, (second->m_startTime + second->m_endTime) / 2), INT_MIN);
}

// Readings start at the lower bound and go up by the entry's 20: 220, 240, 260 and 280. The next
// would be 300, beyond 290, and the upper bound itself gets no reading of its own.
TEST_F(ExtractTableTest, PointsLieBetweenTheBoundsAtTheEntrysInterval) {
    Run(DbChromatogram, {pda});
    SpectExtract* entry = Entry(5.0);
    entry->m_param = 20.0;
    std::unique_ptr<GrpExtractTable> group(Group({entry}));
    // Def() gives the group's own definition, so bounds set here, before GetNumObjs, count for the
    // tables read below.
    auto* def = static_cast<DefExtractTable*>(group->Def());
    def->m_from = 220.0;
    def->m_to = 290.0;
    ASSERT_EQ(group->GetNumObjs(), 1);
    std::vector<double> xs;
    const MObArray& points = group->Table(0)->m_points;
    for (int i = 0; i < points.GetSize(); ++i)
        xs.push_back(static_cast<SpectrumPoint*>(points.GetAt(i))->m_x);
    EXPECT_EQ(xs, (std::vector<double>{220.0, 240.0, 260.0, 280.0}));
}

TEST_F(ExtractTableTest, PrintsOneTablePerSpectrumUnderTheTitle) {
    // The mass run is named first here, the other way round from the first test, to show that
    // tables follow the order of the ids and not the type.
    Run(DbChromatogram, {ms, pda});
    RptMethod method("extract");
    method.Groups(RptMethod::Body).Add(Group({Entry(6.0), Entry(7.0)}));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    std::vector<std::string> texts;
    for (int p = 0; p < gen.NumPages(); ++p)
        for (std::string& t : Texts(gen.Page(p)))
            texts.push_back(t);
    std::vector<std::string> titles;
    // Searching backwards from position 0 can match only at the start of the text, so this is a
    // test for the prefix.
    std::copy_if(texts.begin(), texts.end(), std::back_inserter(titles),
                 [](const std::string& t) { return t.rfind("Spectrum at ", 0) == 0; });
    // A table that runs on to the next page repeats its title there.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Extracted spectra"), titles.size());
    // std::unique drops only neighbouring repeats. That is enough for a title repeated on the next
    // page, while a table printed again later or out of order would still show in the comparison.
    titles.erase(std::unique(titles.begin(), titles.end()), titles.end());
    EXPECT_EQ(titles,
              (std::vector<std::string>{Title(6.0, ms), Title(7.0, ms), Title(6.0, pda), Title(7.0, pda)}));

    // The definition keeps its own title; a copy of the group holds no tables.
    auto* group = static_cast<GrpExtractTable*>(method.Groups(RptMethod::Body).GetAt(0));
    EXPECT_EQ(static_cast<DefExtractTable*>(group->Def())->m_title, "Extracted spectra");
    std::unique_ptr<RptGrp> copy(group->Clone());
    EXPECT_EQ(static_cast<GrpExtractTable*>(copy.get())->Spectra().GetSize(), 0);
}

TEST_F(ExtractTableTest, DefinitionsKeepTheirEntriesThroughStorage) {
    DefExtractTable table("table");
    table.m_from = 210.0;
    // The two type flags differ, so a mix-up between them in storage would show.
    SpectExtract* entry = Entry(3.5, 0.25, 0, 1);
    entry->m_derivLevel = 2;
    entry->m_c = 7;
    table.m_extracts.Add(entry);
    // Fetch returns the base type, so the cast below also checks that the stored definition comes
    // back as the right kind.
    std::unique_ptr<DrawDef> tableBack(DrawDef::Fetch(table.Store()));
    auto* t = dynamic_cast<DefExtractTable*>(tableBack.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_from, 210.0);
    ASSERT_EQ(t->m_extracts.GetSize(), 1);
    const SpectExtract& e = *t->m_extracts.GetAt(0);
    EXPECT_EQ(std::vector<double>({e.m_time, e.m_offset}), std::vector<double>({3.5, 0.25}));
    EXPECT_EQ(std::vector<int>({e.m_usePDA, e.m_useMS, e.m_derivLevel, e.m_c}),
              std::vector<int>({0, 1, 2, 7}));

    DefExtractPlot plot("plot");
    plot.m_darkSpectrum = 1;
    // The first argument is read back below as m_operator and the last as m_reference.
    plot.m_chromExtracts.Add(new ChromExtract(2, 250.0, 260.0, 380.0));
    plot.m_spectExtracts.Add(new SpectExtract(1.0));
    DefExtractPlot copy(plot); // copies clone the entries
    // The copy is stored, not the original, so a value lost in either copying or storing fails the
    // checks below.
    std::unique_ptr<DrawDef> plotBack(DrawDef::Fetch(copy.Store()));
    auto* p = dynamic_cast<DefExtractPlot*>(plotBack.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_darkSpectrum, 1);
    ASSERT_EQ(p->m_chromExtracts.GetSize(), 1);
    EXPECT_EQ(p->m_chromExtracts.GetAt(0)->m_reference, 380.0);
    EXPECT_EQ(p->m_chromExtracts.GetAt(0)->m_operator, 2);
    EXPECT_EQ(p->m_spectExtracts.GetSize(), 1);
    // The copy must have entries of its own; with shared ones, a change to one definition would
    // show in the other.
    EXPECT_NE(copy.m_chromExtracts.GetAt(0), plot.m_chromExtracts.GetAt(0));
}
