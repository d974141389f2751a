/*
 * Draws calibration plots from the demo database and compares the curves, pens, texts and axis
 * ranges with what the calcurve table holds. The fixture opens the database, adds extra LC curves
 * and reads all the curves into a list from which the tests build their expectations. A test then
 * selects results or curves in the generator, builds a group and draws it, and only afterwards
 * inspects the group or the returned texts. One test goes through a whole report instead, and
 * another asks the graphics objects for their ranges directly.
 */
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "graphics/chromatograms/GrCalCurve.h"
#include "graphics/chromatograms/GrVLCalCurve.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/chromatograms/GrpCalPlot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

// The group is built around a new definition, and the caller takes the returned pointer. D is
// separate from G because one group class can work with several definitions, as the viscosity test
// does.
template <class G, class D> G* CalGroup(int overlay, const char* title = "Calibration") {
    auto* def = new D("cal");
    def->m_overlay = overlay;
    def->m_title = title;
    def->m_size = CSize(7500, 3000);
    auto* group = new G(def);
    group->Origin(CPoint(500, 0));
    return group;
}

// One row of calcurve, read by plain SQL so that expectations do not depend on the group under
// test.
struct Curve {
    UINT id, result;
    int type;
    std::string name;
};

// Eight more LC curves, copies of the demo's first under other component names, each with
// the same points (so the same results).
void AddLcCurves() {
    // SetUp runs before each test, but the copies may be inserted only once per process; repeated
    // rows would change the curve counts the tests rely on.
    static bool added = false;
    if (added)
        return;
    added = true;
    // The condition compares the bound 0 with itself, so it filters nothing and the lowest id
    // among the type 1 curves is taken.
    const UINT first = DbQuery::LookUp("SELECT min(id) FROM calcurve WHERE type = 1 AND :id = :id", 0);
    for (const char* name :
         {"Fluorene", "Anthracene", "Pyrene", "Xylene", "Cumene", "Indane", "Styrene", "Mesitylene"}) {
        DbQuery curve(
            "INSERT INTO calcurve (project_id, result_id, name, type, fit_type, weighting, r2, coefficients, "
            "vl_k, vl_alpha, dated) SELECT project_id, result_id, :name, type, fit_type, weighting, r2, "
            "coefficients, vl_k, vl_alpha, dated FROM calcurve WHERE id = :id");
        curve.In(":name", CString(name)).In(":id", first);
        ASSERT_TRUE(curve.Run());
        // max(id) stands for the curve inserted just above, so the points and levels must be
        // copied before the loop inserts the next curve.
        DbQuery points(
            "INSERT INTO calpoint SELECT (SELECT max(id) FROM calcurve), seq, result_id, level, x, y, "
            "mark, vl_x, vl_y, vl_mark FROM calpoint WHERE curve_id = :id");
        points.In(":id", first);
        ASSERT_TRUE(points.Run());
        DbQuery levels("INSERT INTO calavg SELECT (SELECT max(id) FROM calcurve), level, x, y, deviation "
                       "FROM calavg WHERE curve_id = :id");
        levels.In(":id", first);
        ASSERT_TRUE(levels.Run());
    }
}

class CalPlotTest : public ::testing::Test {
protected:
    // The order matters: the database must be open before curves are added, and the list is read
    // last so that it includes them.
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        AddLcCurves();
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        UINT id = 0, result = 0;
        int type = 0;
        CString name;
        DbQuery query("SELECT id, result_id, type, name FROM calcurve ORDER BY id");
        // The bound variables are refilled by each Next, so every row is copied into the list
        // before the loop advances.
        query.Out(id).Out(result).Out(type).Out(name);
        for (bool ok = query.Run() && query.Next(); ok; ok = query.Next())
            curves.push_back({id, result, type, (LPCTSTR)name});
    }
    std::vector<Curve> OfType(int type) const {
        std::vector<Curve> out;
        // Copying keeps the id order of the full list, which the ordering and pen tests count on.
        std::copy_if(curves.begin(), curves.end(), std::back_inserter(out),
                     [&](const Curve& c) { return c.type == type; });
        return out;
    }
    SqlConnection connection;
    TestProject project{3};
    RgRepGen gen;
    std::vector<Curve> curves;
};

} // namespace

TEST_F(CalPlotTest, CurvesOfResultsAreOrderedAsCurves) {
    const std::vector<Curve> lc = OfType(CalCurveDb::TypeLC);
    ASSERT_GE(lc.size(), 2u);
    gen.m_dbClass = DbResult;
    // Several curves share a result, since the added ones reuse the first curve's result_id, so
    // each result is entered just once.
    for (const Curve& c : curves)
        if (!gen.m_ids.Find(c.result))
            gen.m_ids.Add(c.result);
    for (bool lcGroup : {true, false}) {
        std::unique_ptr<GrpCalPlot> group(
            lcGroup ? static_cast<GrpCalPlot*>(CalGroup<GrpLCCalPlot, DefLCCalPlot>(1))
                    : CalGroup<GrpGPCCalPlot, DefGPCCalPlot>(1));
        const FieldDef name(31494, FieldDef::Text, 64, "calcurve", "name", "Component");
        auto* order = new FieldOrder(&name);
        // Both groups get the same descending order by curve name, yet only the LC group is
        // expected to follow it.
        order->m_descending = 1;
        static_cast<DefCalPlot*>(group->Def())->m_orderBy.Add(order);
        DrawTexts(*group, gen);
        // The expected names start in id order. For LC, sorting through reverse iterators makes
        // them descending, for example Xylene, Styrene, Pyrene.
        std::vector<std::string> expected, got;
        for (const Curve& c : OfType(lcGroup ? CalCurveDb::TypeLC : CalCurveDb::TypeGPC))
            expected.push_back(c.name);
        // The LC curves come by their own order; the GPC curves in the results' order.
        if (lcGroup)
            std::sort(expected.rbegin(), expected.rend());
        for (int i = 0; i < group->NumCurves(); ++i)
            got.push_back((LPCTSTR)group->GetCurve(i)->m_name);
        EXPECT_EQ(got, expected) << lcGroup;
    }
}

TEST_F(CalPlotTest, PensByOverlayModeAndGroup) {
    gen.m_dbClass = DbCalCurve;
    for (const Curve& c : curves)
        gen.m_ids.Add(c.id);
    const int lcCount = static_cast<int>(OfType(CalCurveDb::TypeLC).size());
    struct Case {
        int overlay;
        // With overlay 2 the pens run from 4 to 11 and then start over, so the ninth curve (index
        // 8) gets pen 4 again. With overlay 1 all nine share pen 4. Both lists have nine entries,
        // one for each LC curve, and must grow if more LC curves are added.
        std::vector<int> pens;
    } cases[] = {{2, {4, 5, 6, 7, 8, 9, 10, 11, 4}}, {1, std::vector<int>(9, 4)}};
    for (const Case& c : cases) {
        std::unique_ptr<GrpLCCalPlot> group(CalGroup<GrpLCCalPlot, DefLCCalPlot>(c.overlay));
        DrawTexts(*group, gen);
        ASSERT_EQ(group->NumCurves(), lcCount);
        for (int i = 0; i < lcCount; ++i)
            EXPECT_EQ(group->Legends()[i]->m_pen, c.pens[static_cast<size_t>(i)]) << c.overlay << " " << i;
    }
    // With overlay 0 the first pen depends on the kind of group: 4 for LC and 3 for GPC, though
    // both draw from the same selection.
    std::unique_ptr<GrpLCCalPlot> lc(CalGroup<GrpLCCalPlot, DefLCCalPlot>(0));
    std::unique_ptr<GrpGPCCalPlot> gpc(CalGroup<GrpGPCCalPlot, DefGPCCalPlot>(0));
    DrawTexts(*lc, gen);
    DrawTexts(*gpc, gen);
    EXPECT_EQ(lc->Legends()[0]->m_pen, 4);
    EXPECT_EQ(gpc->Legends()[0]->m_pen, 3);
}

// The demo's standards are weighed in mg and run on a mV channel: the axes say so.
TEST_F(CalPlotTest, LcAxesCarryTheAmountAndResponseUnits) {
    gen.m_dbClass = DbCalCurve;
    gen.m_ids.Add(OfType(CalCurveDb::TypeLC).front().id);
    std::unique_ptr<GrpLCCalPlot> group(CalGroup<GrpLCCalPlot, DefLCCalPlot>(0));
    const auto texts = DrawTexts(*group, gen);
    for (const char* text : {"Amount (mg)", "Response (mV*sec)"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

// Scaled to the data, every demo curve's plot keeps its outermost points' squares and caps clear of
// the frame, on a plot two inches wide and an inch and a half high.
TEST_F(CalPlotTest, AutomaticRangesHoldEveryPointWithItsMarks) {
    // Missing values on all four sides ask for a range computed from the data.
    const FRect automatic(kMissing, kMissing, kMissing, kMissing);
    auto holds = [](const FRect& range, const FRect& points, const std::string& what) {
        // Converts data units to thousandths of an inch: a range 10 units wide gives 2000 / 10 =
        // 200 per unit, so a point 1 unit from the left edge lies 200 inside the frame. The top of
        // a range is its larger value.
        const double perX = 2000.0 / (range.right - range.left), perY = 1500.0 / (range.top - range.bottom);
        // Half a cap's width plus a margin of 25; the distance to each side must exceed it.
        const double room = CalMarks::CapHalf + 25;
        EXPECT_GT((points.left - range.left) * perX, room) << what;
        EXPECT_GT((range.right - points.right) * perX, room) << what;
        EXPECT_GT((points.bottom - range.bottom) * perY, room) << what;
        EXPECT_GT((range.top - points.top) * perY, room) << what;
    };
    ASSERT_FALSE(curves.empty());
    for (const Curve& c : curves) {
        std::unique_ptr<CalCurveDb> curve(CalCurveDb::FetchPoly(c.id));
        ASSERT_NE(curve, nullptr);
        FRect points;
        ASSERT_TRUE(curve->MinMaxPoints(points));
        GrCalCurve grob;
        grob.SetCalCurve(curve.get());
        DefLCCalPlot lc;
        DefGPCCalPlot gpc;
        DrawDef2D* def = c.type == CalCurveDb::TypeLC ? static_cast<DrawDef2D*>(&lc) : &gpc;
        holds(grob.GetMinMax(def, automatic), points, c.name);
        // GPC curves are checked a second time with their viscosity-law points. This reuses the
        // points rectangle, so it has to follow the first check.
        if (auto* polymer = dynamic_cast<CalCurveGPC*>(curve.get())) {
            ASSERT_TRUE(polymer->MinMaxVLPoints(points));
            GrVLCalCurve vl;
            vl.SetCalCurveGPC(polymer);
            holds(vl.GetMinMax(&gpc, automatic), points, c.name + " viscosity law");
        }
    }
}

TEST_F(CalPlotTest, ViscosityPlotDrawsItsOwnTitleAndLeavesTheDefinitions) {
    gen.m_dbClass = DbCalCurve;
    for (const Curve& c : OfType(CalCurveDb::TypeGPC))
        gen.m_ids.Add(c.id);
    ASSERT_GT(gen.m_ids.GetSize(), 0);
    // The viscosity definition inside an ordinary GPC group is what selects this plot. Its own
    // title "Mine" must stay out of the drawing but remain in the definition.
    std::unique_ptr<GrpGPCCalPlot> group(CalGroup<GrpGPCCalPlot, DefGPCViscCalPlot>(0, "Mine"));
    const auto texts = DrawTexts(*group, gen);
    for (const char* text : {"Viscosity-law calibration", "Retention time (min)", "log hydrodynamic volume"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Mine"), texts.end());
    EXPECT_EQ(static_cast<DrawDef2D*>(group->Def())->m_title, "Mine");
}

TEST_F(CalPlotTest, WrongKindIsReportedAndFilteredComponentsAreNotDrawn) {
    gen.m_dbClass = DbCalCurve;
    for (const Curve& c : curves)
        gen.m_ids.Add(c.id);
    const std::vector<Curve> lc = OfType(CalCurveDb::TypeLC);
    const Curve gpc = OfType(CalCurveDb::TypeGPC).at(0);
    // The filter names the first LC curve's component, while the selection holds every curve of
    // both kinds; the plot title may then appear only once in the report.
    gen.m_peakFilter.Add(new PeakId(0, -1, lc[0].name.c_str()));
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(CalGroup<GrpLCCalPlot, DefLCCalPlot>(0, "Curve"));
    // A curve of the wrong kind does not fail the run: the result is still 0, and the mismatch
    // shows up in the error log.
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(CountInReport(gen, "Curve"), 1);
    const CStringArray& log = gen.LastErrorLog();
    const std::string wanted = "Calibration curve " + std::to_string(gpc.id) + " is not an LC calibration";
    bool found = false;
    // The message is searched for as a substring, so a log line may carry other text around it.
    for (int i = 0; i < log.GetSize(); ++i)
        found = found || std::string((LPCTSTR)log[i]).find(wanted) != std::string::npos;
    EXPECT_TRUE(found) << wanted;
}

TEST_F(CalPlotTest, GpcPlotNeedsASizeExclusionOption) {
    gen.m_dbClass = DbCalCurve;
    gen.m_ids.Add(OfType(CalCurveDb::TypeGPC).at(0).id);
    // Options 3 and 4 let the one selected GPC curve through; with option 1 the group ends up with
    // no curves. The project is passed by address, so each pass draws while its own project is
    // still alive.
    for (int option : {3, 4, 1}) {
        TestProject options{option};
        gen.SetUserNameTypeProj("me", "Analyst", &options, "");
        std::unique_ptr<GrpGPCCalPlot> group(CalGroup<GrpGPCCalPlot, DefGPCCalPlot>(0));
        DrawTexts(*group, gen);
        EXPECT_EQ(group->NumCurves(), option == 1 ? 0 : 1) << option;
    }
}
