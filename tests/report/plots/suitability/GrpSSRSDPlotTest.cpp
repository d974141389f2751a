/*
 * Checks the relative standard deviation plots of system suitability, from the extent of the drawn
 * figure up to whole reports. Helpers build a definition with its group, or a bare series of
 * points, and the fixture opens the demo database and sets up the report generator. A test that
 * wants real data first fills the generator's result ids; with no ids the group falls back to a
 * preview. Drawing the group is what loads its series, so each test draws before it looks at them.
 * The overall plot is checked against the per-peak plot drawn from the same results.
 */
#include "platform/framework/types/Missing.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "graphics/drawing/MDC.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/suitability/GrpSSOverallRSD.h"
#include "report/plots/suitability/RSDDrawable.h"
#include "tests/graphics/support/AutoRange.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

using zvr::test::M;

// Clones the entry, so a definition gets a field of its own and not the one in the shared list.
// The id must exist in the list, since the lookup is dereferenced unchecked.
FieldDef* Field(ContextFriend& list, UINT id) {
    return list.GetCurrent(1)->GetDef(id)->Clone();
}

// Neither G nor D can be deduced from the arguments, so callers name both, pairing a group class
// with its definition class. The caller receives a raw pointer and either wraps it in a unique_ptr
// or adds it to a report method.
template <class G, class D>
G* RsdGroup(std::initializer_list<FieldDef*> fields, CSize size = CSize(7500, 3000)) {
    auto* def = new D("rsd");
    def->m_title = "Suitability";
    def->m_size = size;
    for (FieldDef* f : fields)
        def->m_fields.Add(f);
    auto* group = new G(def);
    group->Origin(CPoint(500, 0));
    return group;
}

// Makes one point per value, in order. M stands for a missing value and still makes a point, so it
// keeps its category on the axis.
RSDPoints Series(std::initializer_list<double> values) {
    RSDPoints s;
    for (double v : values) {
        auto* p = new RSDPoint;
        p->value = v;
        s.Add(p);
    }
    return s;
}

class RsdPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
    }
    // The results of the demo's system-suitability injections.
    void SuitabilityResults() {
        // Tests of real results call this before drawing; the preview test leaves it out and so
        // has no ids.
        gen.m_dbClass = DbResult;
        UINT id = 0;
        DbQuery query("SELECT id FROM result WHERE name LIKE 'Suitability%' ORDER BY id");
        query.Out(id);
        // Run is evaluated once, then each Next refills the bound id. A query that fails leaves
        // the list empty, which the assertion below reports.
        for (bool ok = query.Run() && query.Next(); ok; ok = query.Next())
            gen.m_ids.Add(id);
        ASSERT_GE(gen.m_ids.GetSize(), 2);
    }
    // Members are destroyed in reverse order, so gen goes before the project it was given a
    // pointer to, and the connection goes last.
    SqlConnection connection;
    TestProject project{2};
    RgRepGen gen;
};

} // namespace

// Categories stand at 1, 2, 3 and so on, with half a category free at each end, so three points
// span 0.5 to 3.5. For 10 and 20 the span from zero is 20, its margin 1 and the top 21, while the
// bottom stays at zero. For -10 and -20 the same margin gives 1 and -21.
TEST(RsdGrobTest, ExtentCoversTheCategoriesAndTheValuesWithMargins) {
    struct Case {
        std::initializer_list<double> values;
        // M leaves a side to be computed. A given side is used as it stands, without a margin: a
        // bottom limit of 4 stays 4 while the top is still 4.2.
        double limitTop, limitBottom;
        FRect expected;
        bool overall = false; // ranges and markers, not bars
    } cases[] = {
        // The axis holds zero, and the margins are 5 % of the span shown.
        {{10.0, 20.0, M}, M, M, FRect(0.5, 21.0, 3.5, 0.0)},
        {{4.0, 4.0}, M, M, FRect(0.5, 4.2, 2.5, 0.0)},
        {{4.0, 4.0}, M, 4.0, FRect(0.5, 4.2, 2.5, 4.0)},
        // A value close to zero beside large ones stays clear of the bottom.
        {{0.02, 4.0}, M, M, FRect(0.5, 4.2, 2.5, 0.0)},
        // Negative values keep their margins outside the data.
        {{-10.0, -20.0}, M, M, FRect(0.5, 1.0, 2.5, -21.0)},
        // The overall plot's ranges and markers count from zero too.
        {{10.0, 20.0, M}, M, M, FRect(0.5, 21.0, 3.5, 0.0), true},
        {{}, M, M, FRect(0.0, 1.0, 5.0, 0.0)},
        {{M}, M, M, FRect(0.5, 1.0, 1.5, 0.0)},
    };
    for (const Case& c : cases) {
        RSDPoints series = Series(c.values);
        DefSSRSDPlot bars("d");
        DefSSOverallRSD overall("d");
        // Binding the base reference to either object keeps the overall definition's own type,
        // without slicing, so the grob can tell the two apart.
        DefSSRSDPlot& def = c.overall ? overall : bars;
        def.m_limits.top = c.limitTop;
        def.m_limits.bottom = c.limitBottom;
        RSDGrob grob(&series, nullptr);
        const FRect r = grob.GetMinMax(&def, FRect());
        EXPECT_DOUBLE_EQ(r.left, c.expected.left);
        EXPECT_DOUBLE_EQ(r.right, c.expected.right);
        EXPECT_DOUBLE_EQ(r.top, c.expected.top);
        EXPECT_DOUBLE_EQ(r.bottom, c.expected.bottom);
    }
}

TEST_F(RsdPlotTest, PreviewMakesOneSeriesOfSixRowsAndPrintsNothing) {
    std::unique_ptr<GrpSSRSDPlot> group(
        RsdGroup<GrpSSRSDPlot, DefSSRSDPlot>({Field(Peak::m_fields, 30631), Field(Peak::m_fields, 30623)}));
    DrawTexts(*group, gen);
    ASSERT_EQ(group->Series().GetSize(), 1);
    EXPECT_TRUE(group->IsPreview());
    const RSDPoints* s = group->Series().GetAt(0);
    // The squared deviations from 2.5 add up to 17.5, divided by n - 1 = 5, which makes the
    // expected value about 74.83 percent.
    ASSERT_EQ(s->GetSize(), 2);
    // Areas 0, 1, ..., 5: standard deviation 1.8708 over mean 2.5.
    EXPECT_NEAR(s->GetAt(0)->value, 100.0 * std::sqrt(17.5 / 5.0) / 2.5, 1e-9);
    EXPECT_EQ(s->GetAt(0)->faulted, 0);
    EXPECT_EQ(s->GetAt(1)->value, M); // a text field is not averaged
    EXPECT_EQ(s->GetAt(1)->faulted, 1);
    EXPECT_EQ(s->title, "Suitability");

    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(RsdGroup<GrpSSRSDPlot, DefSSRSDPlot>({Field(Peak::m_fields, 30631)}));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_TRUE(Texts(gen.Page(0)).empty());
}

// The third field belongs to the channel and not to the peak, yet the rows are still split by
// peak.
TEST_F(RsdPlotTest, SeriesPerNamedPeakInRetentionOrderWithinTheChannel) {
    SuitabilityResults();
    std::unique_ptr<GrpSSRSDPlot> group(RsdGroup<GrpSSRSDPlot, DefSSRSDPlot>(
        {Field(Peak::m_fields, 30631), Field(Peak::m_fields, 30637), Field(ChromDB::m_fields, 29994)}));
    const auto texts = DrawTexts(*group, gen);
    const RSDPointArys& series = group->Series();
    ASSERT_GE(series.GetSize(), 2);
    for (int i = 0; i < series.GetSize(); ++i) {
        const RSDPoints* s = series.GetAt(i);
        ASSERT_EQ(s->GetSize(), 3);
        EXPECT_NE(s->GetAt(0)->value, M) << i;
        EXPECT_EQ(s->GetAt(2)->faulted, 1); // the channel's name is text
        EXPECT_EQ(s->title.Find("Suitability\r\n%RSD for channel "), 0) << (LPCTSTR)s->title;
        // Find gives -1 for absent text and 0 for a match at the start, so a positive result means
        // the peak name follows the channel part.
        EXPECT_GT(s->title.Find(", peak " + s->peakName), 0) << (LPCTSTR)s->title;
    }
    // Ordered by retention time: the series' peaks come as the first injection elutes them.
    std::vector<std::string> names;
    CString name;
    double time = 0.0;
    DbQuery query("SELECT name, ret_time FROM peak WHERE result_id = :id AND name <> '' ORDER BY ret_time");
    // The Out calls follow the column order of the SELECT: name, then time.
    query.In(":id", static_cast<int>(gen.m_ids[0])).Out(name).Out(time);
    for (bool ok = query.Run() && query.Next(); ok; ok = query.Next())
        names.push_back((LPCTSTR)name);
    std::vector<std::string> named; // the peaks without a name are in none
    for (int i = 0; i < series.GetSize(); ++i)
        named.push_back((LPCTSTR)series.GetAt(i)->peakName);
    // Comparing whole lists checks the order and also that no series is extra, missing or
    // repeated.
    EXPECT_EQ(named, names);
    // The field names stand under the categories.
    for (const char* field : {"Area", "Height", "Channel"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), field), texts.end()) << field;
}

TEST_F(RsdPlotTest, FieldsWithoutPeakOrChannelGiveOneSeriesUnderTheTitle) {
    SuitabilityResults();
    // Built by hand because the field comes from the injection table. It ties a row to neither a
    // peak nor a channel, so nothing splits the rows or extends the title.
    auto* volume = new FieldDef(29981, FieldDef::Double, 0, "injection", "volume", "Injection volume");
    std::unique_ptr<GrpSSRSDPlot> group(RsdGroup<GrpSSRSDPlot, DefSSRSDPlot>({volume}));
    DrawTexts(*group, gen);
    ASSERT_EQ(group->Series().GetSize(), 1);
    EXPECT_EQ(group->Series().GetAt(0)->title, "Suitability");
}

TEST_F(RsdPlotTest, PrintingSkipsSeriesThePeakFilterRejects) {
    SuitabilityResults();
    std::unique_ptr<GrpSSRSDPlot> probe(RsdGroup<GrpSSRSDPlot, DefSSRSDPlot>({Field(Peak::m_fields, 30631)}));
    DrawTexts(*probe, gen);
    ASSERT_GE(probe->Series().GetSize(), 2);
    // Takes the second series, so that starting on the accepted one differs from starting at index
    // 0. The name is copied before the series are reset.
    const CString kept = probe->Series().GetAt(1)->peakName;
    gen.m_peakFilter.Add(new PeakId(0, -1, kept));
    // Draw starts on the first accepted series.
    probe->ResetData();
    DrawTexts(*probe, gen);
    EXPECT_EQ(probe->CurrentSeries(), 1);

    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(RsdGroup<GrpSSRSDPlot, DefSSRSDPlot>({Field(Peak::m_fields, 30631)}));
    // Without the filter the report would hold at least three plots: two or more per-peak ones and
    // this one.
    method.Groups(RptMethod::Body)
        .Add(RsdGroup<GrpSSOverallRSD, DefSSOverallRSD>({Field(Peak::m_fields, 30631)}));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    // The per-peak plot of the kept peak and the overall plot, which no filter removes.
    EXPECT_EQ(CountInReport(gen, "Suitability"), 2);
}

TEST_F(RsdPlotTest, OverallFoldsTheGroupsIntoMeanAndRange) {
    SuitabilityResults();
    std::unique_ptr<GrpSSRSDPlot> groups(
        RsdGroup<GrpSSRSDPlot, DefSSRSDPlot>({Field(Peak::m_fields, 30631), Field(Peak::m_fields, 30623)}));
    std::unique_ptr<GrpSSOverallRSD> overall(RsdGroup<GrpSSOverallRSD, DefSSOverallRSD>(
        {Field(Peak::m_fields, 30631), Field(Peak::m_fields, 30623)}));
    DrawTexts(*groups, gen);
    const auto texts = DrawTexts(*overall, gen);
    ASSERT_EQ(overall->Series().GetSize(), 1);
    const RSDPoints* o = overall->Series().GetAt(0);
    EXPECT_EQ(o->peakName, RSDPoints::OverallRSDMarker);
    EXPECT_EQ(o->title, "Suitability");
    // The starting bounds lie far outside any percentage, so the first value replaces both.
    double sum = 0.0, hi = -1e300, lo = 1e300;
    const int n = groups->Series().GetSize();
    for (int i = 0; i < n; ++i) {
        const double v = groups->Series().GetAt(i)->GetAt(0)->value;
        sum += v;
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    }
    // The mean gets a tolerance because summing rounds; the high and low are values picked
    // unchanged and must match exactly.
    EXPECT_NEAR(o->GetAt(0)->value, sum / n, 1e-9);
    EXPECT_EQ(o->GetAt(0)->high, hi);
    EXPECT_EQ(o->GetAt(0)->low, lo);
    EXPECT_EQ(o->GetAt(0)->faulted, 0);
    // The text field has no value in any group: missing and faulted.
    EXPECT_EQ(o->GetAt(1)->value, M);
    EXPECT_EQ(o->GetAt(1)->faulted, 1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Suitability"), texts.end());
}

TEST_F(RsdPlotTest, WithoutTheSuitabilityOptionOnlyThePlaceholderShows) {
    // Replaces the fixture's project before anything is drawn. The result ids are still loaded, so
    // the empty series list comes from the project and not from a lack of data; a preview would
    // have made one series.
    TestProject none{1, 5};
    gen.SetUserNameTypeProj("me", "Analyst", &none, "");
    SuitabilityResults();
    std::unique_ptr<GrpSSRSDPlot> group(RsdGroup<GrpSSRSDPlot, DefSSRSDPlot>({Field(Peak::m_fields, 30631)}));
    DrawTexts(*group, gen);
    EXPECT_EQ(group->Series().GetSize(), 0);
}
