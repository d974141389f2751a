/*
 * Builds calibration point and level tables from a small results database and checks their rows,
 * order, summaries, titles and printed texts. The fixture fills the database, then puts the curve
 * ids into the report generator, which the table groups read through their assist. A test builds a
 * definition from columns and sort keys, wraps it in a group and draws it. Rows are read back only
 * after drawing, because drawing fills the row arrays. Several checks also confirm that the
 * definition passed in is unchanged afterwards.
 */
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/types/Missing.h"
#include "tests/report/support/ReportDatabase.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/tables/GrpCalPtTable.h"
#include "report/tables/GrpLCCalAvgTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// Curve 10 (LC, Caffeine) has four points: result 2 at level 1, result 1 at levels 1 and 2,
// and a point of result 99, which does not exist, at level 2. Curve 20 (GPC) has two
// points, of results 1 and 99. Result 1's Caffeine area is 100, result 2's 110.
class CalPointTableTest : public ::testing::Test {
protected:
    // The database has to be open before the inserts, because DbQuery is given no connection and
    // works on the current one. Tests start with curve 10 selected and the GPC options switched
    // on, and change either for themselves.
    void SetUp() override {
        UseHostStrings();
        OpenResultsDatabase(db);
        AddCurve(10, 1, "Caffeine");
        AddPoint(10, 0, 2, 1, 5.0, 110.0);
        AddPoint(10, 1, 1, 1, 4.5, 100.0);
        AddPoint(10, 2, 1, 2, 9.0, 200.0);
        AddPoint(10, 3, 99, 2, 9.5, 210.0);
        AddCurve(20, 2, "Polystyrene");
        AddPoint(20, 0, 99, 0, 12.0, 5.0);
        AddPoint(20, 1, 1, 0, 14.0, 4.0);
        // The level records are stored, not derived from the points: level 1 gets x 5.0 and y
        // 100.0, level 2 gets x 10.0 and y 200.0, both with deviation 1.5.
        for (int level : {1, 2}) {
            DbQuery q("INSERT INTO calavg (curve_id, level, x, y, deviation) VALUES (10, :l, :x, :y, 1.5)");
            q.In(":l", level).In(":x", 5.0 * level).In(":y", 100.0 * level);
            ASSERT_TRUE(q.Run());
        }
        // Option 3 turns on the project's GPC options. The printing test sets it back to 0 to see
        // a GPC table without them.
        project.SetOption(3, 1);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        Report(DbCalCurve, {10});
    }
    // The connection is a member of the fixture and is destroyed after TearDown, so it must stop
    // being the current one first.
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // ASSERT_TRUE returns from this helper only, which is why it is void. After a failed insert
    // SetUp still runs on, but googletest then skips the test body.
    static void AddCurve(int id, int type, const char* name) {
        DbQuery q("INSERT INTO calcurve (id, name, type, fit_type, coefficients, dated) "
                  "VALUES (:id, :name, :type, 3, :c, '2026-01-01')");
        q.In(":id", id).In(":name", CString(name)).In(":type", type).In(":c", std::vector<BYTE>(16, 0));
        ASSERT_TRUE(q.Run());
    }
    // For an LC curve x is the amount and y the response; for the GPC curve x is the retention
    // volume. The result id is stored without a lookup, which lets the fixture add points of
    // result 99.
    static void AddPoint(int curve, int seq, int result, int level, double x, double y) {
        DbQuery q("INSERT INTO calpoint (curve_id, seq, result_id, level, x, y) "
                  "VALUES (:c, :s, :r, :l, :x, :y)");
        q.In(":c", curve).In(":s", seq).In(":r", result).In(":l", level).In(":x", x).In(":y", y);
        ASSERT_TRUE(q.Run());
    }
    // Replaces the whole selection, class and ids together, so nothing of SetUp's choice remains.
    // An empty list selects nothing.
    void Report(int cls, std::initializer_list<UINT> ids) {
        gen.m_dbClass = cls;
        gen.m_ids.RemoveAll();
        for (UINT id : ids)
            gen.m_ids.Add(id);
    }

    // A column of a point field or of a result or peak field of the catalogue.
    static const FieldDef* Field(UINT id, const FieldDefs& points) {
        // The point's own catalogue is asked first, so an id it shares with peaks or results means
        // the point's field. PeakArea, for example, is a peak field and is found by the fallback.
        const FieldDef* field = points.GetDef(id);
        if (!field)
            field = Peak::m_fields.GetCurrent()->GetDef(id);
        if (!field)
            field = Result::m_fields.GetCurrent()->GetDef(id);
        // The ASSERT macros need a void function, so an unknown id is reported with EXPECT and the
        // function still returns.
        EXPECT_NE(field, nullptr) << id;
        return field;
    }
    static void AddColumn(DefTable& def, UINT id, const FieldDefs& points) {
        FieldCol col(Field(id, points));
        def.GetColDefs().Add(new ColDef(&col, 1, 0, 0, -1));
    }
    // Keys are appended, so the order of the calls is their priority: a later key only decides
    // between rows that are equal on the earlier ones.
    static void OrderBy(DefTable& def, UINT id, const FieldDefs& points, bool descending) {
        auto* key = new FieldOrder(Field(id, points));
        key->m_descending = descending;
        def.m_orderBy.Add(key);
    }

    // The assist gives the group its access to the selected ids and the project, so it is set
    // before a test draws or asks for ids. The concrete type is returned because tests call
    // members of the particular table class.
    template <class G> std::unique_ptr<G> Group(DefTable* def) {
        def->m_size = CSize(7500, 4000);
        auto group = std::make_unique<G>(def);
        group->SetAssist(&gen);
        group->Origin(CPoint(0, 0));
        return group;
    }

    // Callers pass a newly allocated group and do not delete it or use it afterwards; each print
    // needs a new one.
    std::vector<std::string> Print(RptGrp* group) { return PrintAlone(gen, group, "cal"); }

    // Column `col` of every point row of the first row group, as numbers.
    static std::vector<double> Column(const GrpCalPtTable& group, int col) {
        std::vector<double> values;
        // Needs a drawn group with at least one row array, and later groups are ignored.
        const RowArray* rows = group.GetRowArrays().GetAt(0);
        const FieldDef* field = group.GetTable()->GetColDefs().GetAt(col)->GetFieldDef();
        // Summary rows stand after the point rows in the same array. With two points and one mean
        // row the array has 3 rows, and 3 - 1 leaves the 2 points.
        const int points = rows->GetSize() - group.GetSumRows().GetSize();
        for (int r = 0; r < points; ++r) {
            double v = 0.0;
            // Id and Long fields are read through the int overload and widened, so that levels,
            // ids and measured values can all be compared as vectors of double.
            if (field->Type() == FieldDef::Id || field->Type() == FieldDef::Long) {
                int i = 0;
                field->Get(rows->GetAt(r), i);
                v = i;
            } else {
                field->Get(rows->GetAt(r), v);
            }
            values.push_back(v);
        }
        return values;
    }

    // Declared first and therefore destroyed last, after the generator and the project.
    SqlConnection db;
    RgRepGen gen;
    ProjectBase project;
};

} // namespace

// Without sort keys the rows keep the stored sequence, so the amounts read 5.0, 4.5, 9.0, 9.5.
// Each point takes the area of the Caffeine peak in its own result: 110 for result 2, 100 for both
// points of result 1.
TEST_F(CalPointTableTest, PointRowsJoinTheirResultsPeakOfTheCurvesComponent) {
    const FieldDefs& points = CalPointLC::GetFieldDefs();
    auto* def = new DefLCCalPtTable("points");
    AddColumn(*def, CalPointLC::FieldLevel, points);
    AddColumn(*def, CalPointLC::FieldAmount, points);
    AddColumn(*def, FieldIds::PeakArea, points);
    AddColumn(*def, FieldIds::ResultId, points);
    // Taken before drawing, since drawing is the step that lays out the rows.
    const int areaOffset = def->GetColDefs().GetAt(2)->GetFieldDef()->GetOffset();
    auto group = Group<GrpLCCalPtTable>(def);
    DrawOnScreen(*group);

    // No grouping field is set, so all four points share one row array.
    ASSERT_EQ(group->GetRowArrays().GetSize(), 1);
    EXPECT_EQ(group->GetName(), CString("Caffeine"));
    EXPECT_EQ(Column(*group, 0), (std::vector<double>{1, 1, 2, 2}));
    EXPECT_EQ(Column(*group, 1), (std::vector<double>{5.0, 4.5, 9.0, 9.5}));
    // Two points of result 1 show its Caffeine peak; the point of a missing result keeps
    // only its own values.
    EXPECT_EQ(Column(*group, 2), (std::vector<double>{110.0, 100.0, 100.0, kMissing}));
    EXPECT_EQ(Column(*group, 3), (std::vector<double>{2, 1, 1, 0}));
    // The stored definition keeps its layout: the rows are laid out in a copy.
    EXPECT_EQ(def->GetColDefs().GetAt(2)->GetFieldDef()->GetOffset(), areaOffset);
}

TEST_F(CalPointTableTest, RowsAreOrderedOnAllKeysAtOnce) {
    const FieldDefs& points = CalPointLC::GetFieldDefs();
    struct Case {
        std::vector<std::pair<UINT, bool>> keys; // field, descending
        std::vector<double> amounts;             // amounts of the rows, in order
    };
    // By amount, the rows have these (level, area) pairs: 5.0 is (1, 110), 4.5 is (1, 100), 9.0 is
    // (2, 100) and 9.5 is (2, missing). A missing area sorts below every number, so it is first
    // upwards and last downwards. The third case differs from the second only in the tie at area
    // 100, where level 1 now puts 4.5 before 9.0. In the fourth case that tie has no second key
    // and keeps the stored sequence.
    const Case cases[] = {
        // Level downwards, then area upwards within each level; the missing area first.
        {{{CalPointLC::FieldLevel, true}, {FieldIds::PeakArea, false}}, {9.5, 9.0, 4.5, 5.0}},
        // Area upwards, then level downwards among the equal areas of result 1.
        {{{FieldIds::PeakArea, false}, {CalPointLC::FieldLevel, true}}, {9.5, 9.0, 4.5, 5.0}},
        {{{FieldIds::PeakArea, false}, {CalPointLC::FieldLevel, false}}, {9.5, 4.5, 9.0, 5.0}},
        {{{FieldIds::PeakArea, true}}, {5.0, 4.5, 9.0, 9.5}},
        {{}, {5.0, 4.5, 9.0, 9.5}},
    };
    // Only the amount is a column, so the sort keys must work on fields that the table does not
    // show.
    for (const Case& c : cases) {
        auto* def = new DefLCCalPtTable("points");
        AddColumn(*def, CalPointLC::FieldAmount, points);
        for (auto [id, descending] : c.keys)
            OrderBy(*def, id, points, descending);
        auto group = Group<GrpLCCalPtTable>(def);
        DrawOnScreen(*group);
        EXPECT_EQ(Column(*group, 0), c.amounts) << c.keys.size();
    }
}

// Grouping by level splits the four points into two groups of two, and the mean requested on the
// response column adds one row to each.
TEST_F(CalPointTableTest, GroupsGetSummaryRowsAndTheTitleNamesTheCurve) {
    const FieldDefs& points = CalPointLC::GetFieldDefs();
    auto* def = new DefLCCalPtTable("points");
    def->m_title = "Calibration";
    AddColumn(*def, CalPointLC::FieldLevel, points);
    AddColumn(*def, CalPointLC::FieldResponse, points);
    AddColumn(*def, CalPointLC::FieldExcluded, points);
    // GetFieldDef gives const access only, so the cast is needed to add a sum to the column
    // already in the definition. This happens before the group is made from that definition.
    auto* col =
        const_cast<FieldCol*>(dynamic_cast<const FieldCol*>(def->GetColDefs().GetAt(1)->GetFieldDef()));
    col->m_sums.Add(new SumDef(SumMean));
    def->m_groupBy = CalPointLC::FieldLevel;
    auto group = Group<GrpLCCalPtTable>(def);
    const auto texts = DrawOnScreen(*group);

    ASSERT_EQ(group->GetRowArrays().GetSize(), 2);
    EXPECT_EQ(group->GetRowArrays().GetAt(0)->GetSize(), 2 + 1);
    EXPECT_EQ(group->GetRowArrays().GetAt(1)->GetSize(), 2 + 1);
    // A summary row has one field per column at the same index, so index 1 is the mean of the
    // response column. Row 2 of the second group follows its two points, and (200 + 210) / 2 gives
    // 205.
    const FieldDef* mean = group->GetSumRows().GetAt(0)->m_fields.GetAt(1);
    double v = 0.0;
    mean->Get(group->GetRowArrays().GetAt(1)->GetAt(2), v);
    EXPECT_DOUBLE_EQ(v, 205.0);
    EXPECT_TRUE(Has(texts, "Calibration")) << texts.size();
    EXPECT_TRUE(Has(texts, "Calibration curve of Caffeine"));
    EXPECT_TRUE(Has(texts, "No")); // a point left in the fit, by its name
    EXPECT_EQ(def->m_title, CString("Calibration"));
}

// The table's kind selects among the results, not among the curves: curve 10 is an LC curve and
// still appears in the GPC table's ids, because the GPC result 1 has points on it.
TEST_F(CalPointTableTest, CurvesComeFromResultsOfTheTablesKind) {
    DbQuery("UPDATE calcurve SET result_id = 2 WHERE id = 10").Run();
    DbQuery("UPDATE result SET type = 2 WHERE id = 1").Run();
    // Result 1 is a GPC result and makes curve 20 (and points of curve 10); result 2 an LC one.
    Report(DbResult, {1, 2});
    auto lc = Group<GrpLCCalPtTable>(new DefLCCalPtTable("lc"));
    EXPECT_EQ(lc->GetNumObjs(), 1);
    EXPECT_EQ(lc->GetIds()[0], 10u);
    auto gpc = Group<GrpGPCCalTable>(new DefGPCCalTable("gpc"));
    // Result 1 has two points on curve 10 and one on curve 20, yet each curve is listed once.
    EXPECT_EQ(gpc->GetNumObjs(), 2);
    EXPECT_EQ(gpc->GetIds()[0], 10u);
    EXPECT_EQ(gpc->GetIds()[1], 20u);

    // An empty selection yields no curves rather than all of them.
    Report(DbCalCurve, {});
    EXPECT_EQ(Group<GrpLCCalPtTable>(new DefLCCalPtTable("lc"))->GetNumObjs(), 0);
}

TEST_F(CalPointTableTest, GpcPointsMatchByResultAloneAndSortWithMissingResults) {
    const FieldDefs& points = CalPointGPC::GetFieldDefs();
    Report(DbCalCurve, {20});
    auto* def = new DefGPCCalTable("gpc");
    AddColumn(*def, CalPointGPC::FieldRetVol, points);
    AddColumn(*def, FieldIds::ResultId, points);
    // Result 99 is missing: its row has no result to compare and comes first.
    OrderBy(*def, FieldIds::ResultId, points, true);
    // The sort is descending, so result 1 (volume 14.0) leads and the point without a result,
    // shown with id 0, is last. This reverses the stored sequence of 12.0 and 14.0.
    auto group = Group<GrpGPCCalTable>(def);
    DrawOnScreen(*group);
    EXPECT_EQ(Column(*group, 0), (std::vector<double>{14.0, 12.0}));
    EXPECT_EQ(Column(*group, 1), (std::vector<double>{1, 0}));
}

// The generator is shared by all prints here, so a selection, filter or option stays in force
// until it is changed again.
TEST_F(CalPointTableTest, PrintingFollowsTheOptionTheFilterAndTheCurveKind) {
    const FieldDefs& points = CalPointLC::GetFieldDefs();
    auto lcTable = [&] {
        auto* def = new DefLCCalPtTable("lc");
        AddColumn(*def, CalPointLC::FieldAmount, points);
        def->m_size = CSize(7500, 1000);
        auto* group = new GrpLCCalPtTable(def);
        group->Origin(CPoint(0, 0));
        return group;
    };
    Report(DbCalCurve, {10, 20});
    // Curve 20 is no LC curve: logged, and only curve 10 is printed.
    auto texts = Print(lcTable());
    EXPECT_TRUE(Has(texts, "Calibration curve of Caffeine"));
    EXPECT_TRUE(Has(texts, "Calibration curve 20 is not an LC calibration"));
    EXPECT_TRUE(Has(texts, "9.5000"));

    // The filter names a peak other than the component of curve 10, which leaves that curve out
    // although it is still selected.
    gen.m_peakFilter.Add(new PeakId(0, -1, "Theobromine"));
    texts = Print(lcTable());
    EXPECT_FALSE(Has(texts, "Calibration curve of Caffeine"));
    // Emptied before the GPC part, so that only the option can suppress the table there.
    gen.m_peakFilter.DeleteAll();

    // A GPC table without the project's GPC options prints the option's notice only.
    project.SetOption(3, 0);
    auto* def = new DefGPCCalTable("gpc");
    AddColumn(*def, CalPointGPC::FieldRetVol, CalPointGPC::GetFieldDefs());
    def->m_size = CSize(7500, 1000);
    auto* gpc = new GrpGPCCalTable(def);
    gpc->Origin(CPoint(0, 0));
    Report(DbCalCurve, {20});
    texts = Print(gpc);
    // 12.000 would be the retention volume of the first point of curve 20.
    EXPECT_FALSE(Has(texts, "12.000"));
}

TEST_F(CalPointTableTest, AverageTableListsTheLevelsOfTheCurve) {
    auto* def = new DefLCCalAvgTable("avg");
    for (UINT id : {CalAvg::FieldLevel, CalAvg::FieldResponse, CalAvg::FieldDeviation})
        AddColumn(*def, id, CalAvg::GetFieldDefs());
    def->m_title = "Levels";
    // A column of another record's field: not one of the level records' values.
    AddColumn(*def, FieldIds::PeakArea, CalAvg::GetFieldDefs());
    // Column 3 is the peak area, found through the peak catalogue. Its offset is recorded to show
    // that drawing leaves it alone.
    const int areaOffset = def->GetColDefs().GetAt(3)->GetFieldDef()->GetOffset();
    auto group = Group<GrpLCCalAvgTable>(def);
    const auto texts = DrawOnScreen(*group);
    ASSERT_NE(group->GetCurve(), nullptr);
    EXPECT_EQ(group->GetCurve()->m_averages.GetSize(), 2);
    EXPECT_TRUE(Has(texts, "Calibration curve of Caffeine"));
    // The response of level 2, 100.0 * 2; the next text is the deviation stored with both levels.
    EXPECT_TRUE(Has(texts, "200.00"));
    EXPECT_TRUE(Has(texts, "1.50"));
    EXPECT_EQ(def->GetColDefs().GetAt(3)->GetFieldDef()->GetOffset(), areaOffset);
    EXPECT_EQ(group->TotalProgressTicks(), 2);
}
