// The dissolution table group: the pivot of peak rows into one row per vessel with one
// column per sampling time, grouped by peak with summaries, on the small dissolution
// database; the early stop when the rows lack a required field; the design preview.
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/types/Missing.h"
#include "tests/report/support/DissDatabase.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/tables/DefDissTable.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/tables/GrpDissTable.h"
#include "report/tables/GrpTable.h"
#include "tests/graphics/support/AutoRange.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

using zvr::test::M;

class DissTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDissolutionDatabase(db, results);
        gen.m_dbClass = 4;
        gen.m_ids = results;
    }
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // A definition without columns whose time columns show `value`, with its mean under them.
    static DefDissTable* Def(UINT value) {
        auto* def = new DefDissTable("dissolution");
        def->m_title = "Release";
        def->m_size = CSize(7500, 9000);
        FieldCol field(Peak::m_fields.GetCurrent()->GetDef(value));
        field.m_sums.Add(new SumDef(SumMean));
        def->m_dissField.reset(field.Clone());
        return def;
    }

    std::unique_ptr<GrpDissTable> Group(DefDissTable* def) {
        auto group = std::make_unique<GrpDissTable>(def);
        group->SetAssist(&gen);
        group->Origin(CPoint(0, 0));
        return group;
    }

    static double Number(const FieldDef* field, const void* row) {
        double v = M;
        if (!field->IsNull(row))
            field->Get(row, v);
        return v;
    }

    SqlConnection db;
    Ids results;
    RgRepGen gen;
};

} // namespace

TEST_F(DissTableTest, RowsPivotIntoOneRowPerVesselAndOneColumnPerTimeGroupedByPeak) {
    DefDissTable* def = Def(FieldIds::PeakPctAmount);
    auto group = Group(def);
    const auto texts = DrawOnScreen(*group);

    // The vessel columns and the time columns are the group's own; the stored definition
    // keeps no columns.
    EXPECT_EQ(def->NumCols(), 0);
    const DefDissTable* table = group->GetTable();
    ASSERT_EQ(table->NumCols(), 5);
    const char* headings[] = {"Vessel", "Vessel number", "5 min", "15 min", "30 min"};
    for (int c = 0; c < 5; ++c)
        EXPECT_STREQ(table->GetColDefs().GetAt(c)->GetFieldDef()->GetCaption(), headings[c]) << c;
    auto column = [&](int c) { return table->GetColDefs().GetAt(c)->GetFieldDef(); };

    // Rows come by vessel text first, then channel and peak: four runs of (peak, channel).
    const std::vector<std::string> runs = {"Caffeine", "Theobromine", "Caffeine", "Theobromine"};
    ASSERT_EQ(group->RunNames().GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(group->RunNames()[i]), runs[i]);
        EXPECT_EQ(std::string(group->RunChroms()[i]), "UV 254");
    }
    struct Row {
        const char* bath;
        int vessel;
        double at5, at15, at30;
    };
    // Theobromine's 5 min rows have no amount and never reach the table.
    const std::vector<std::vector<Row>> expected = {
        {{"A", 1, 11, 31, 61}, {"A", 2, 12, 32, 62}},
        {{"A", 1, M, 15, 30}, {"A", 2, M, 15, 30}},
        {{"B", 1, 111, 131, M}},
        {{"B", 1, M, 15, M}},
    };
    const RowArrays& groups = group->GetRowArrays();
    ASSERT_EQ(groups.GetSize(), 4);
    ASSERT_EQ(group->GetSumRows().GetSize(), 1);
    const SumRow* mean = group->GetSumRows().GetAt(0);
    for (int g = 0; g < 4; ++g) {
        const RowArray* rows = groups.GetAt(g);
        const auto& want = expected[static_cast<size_t>(g)];
        const int n = static_cast<int>(want.size());
        ASSERT_EQ(rows->GetSize(), n + 1) << g;
        double sum[3] = {0, 0, 0};
        int count[3] = {0, 0, 0};
        for (int r = 0; r < n; ++r) {
            const Row& w = want[static_cast<size_t>(r)];
            CString bath;
            column(0)->Get(rows->GetAt(r), bath);
            EXPECT_STREQ(bath, w.bath);
            int vessel = 0;
            column(1)->Get(rows->GetAt(r), vessel);
            EXPECT_EQ(vessel, w.vessel);
            const double values[] = {w.at5, w.at15, w.at30};
            for (int t = 0; t < 3; ++t) {
                EXPECT_DOUBLE_EQ(Number(column(2 + t), rows->GetAt(r)), values[t])
                    << g << " " << r << " " << t;
                if (values[t] != M) {
                    sum[t] += values[t];
                    ++count[t];
                }
            }
        }
        for (int t = 0; t < 3; ++t) {
            if (count[t] > 0) {
                EXPECT_DOUBLE_EQ(Number(mean->m_fields.GetAt(2 + t), rows->GetAt(n)), sum[t] / count[t]);
            }
        }
    }
    // Each group is titled with its run.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Release"), 4);
    for (const char* title :
         {"Percent dissolved of Caffeine, UV 254", "Percent dissolved of Theobromine, UV 254"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), title), 2) << title;
}

TEST_F(DissTableTest, AGroupIsTitledWithItsOwnPeakWhereAPeakSpansChannels) {
    // Bath A has only Caffeine, on another channel: Caffeine runs on two channels make one
    // group, so the second group (Theobromine) is not the second run.
    for (const char* sql : {"DELETE FROM peak WHERE name = 'Theobromine' AND result_id IN (1, 2, 3, 4, 5, 6)",
                            "UPDATE chromatogram SET name = 'UV 280' WHERE id IN (1, 2, 3, 4, 5, 6)"}) {
        DbQuery q(sql);
        ASSERT_TRUE(q.Run()) << sql;
    }
    auto group = Group(Def(FieldIds::PeakPctAmount));
    const auto texts = DrawOnScreen(*group);
    ASSERT_EQ(group->RunNames().GetSize(), 3);
    ASSERT_EQ(group->GetRowArrays().GetSize(), 2);
    for (const char* title :
         {"Percent dissolved of Caffeine, UV 280", "Percent dissolved of Theobromine, UV 254"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), title), 1) << title;
}

TEST_F(DissTableTest, NoRowsNamesNoPeakOrChannel) {
    // Methods in place of results (or of a sample set's chromatograms): nothing to pivot, and the
    // notice names what is missing without an empty peak and channel.
    gen.m_dbClass = 17;
    auto group = Group(Def(FieldIds::PeakPctAmount));
    const auto texts = DrawOnScreen(*group);
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(),
                             [](const std::string& t) { return t.find(" of ,") != std::string::npos; }));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Percent dissolved: no rows to report"), 1);
}

TEST_F(DissTableTest, RowsLackingTheDissolutionValueAreShownAsFetchedWithOneMessage) {
    // Without a value field the pivot stops early; the rows stay as fetched, all of them in
    // one group, and none is read past the end of the pivot's lists.
    DefDissTable* def = Def(FieldIds::PeakAmount);
    def->m_dissField.reset();
    RptMethod method("Dissolution method");
    auto* group = new GrpDissTable(def);
    group->Origin(CPoint(500, 0));
    method.Groups(RptMethod::Body).Add(group);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.LastErrorLog().GetSize(), 1);
    EXPECT_EQ(
        std::string(gen.LastErrorLog()[0]),
        "Dissolution table dissolution of report method Dissolution method: the rows lack the result id, "
        "the sampling time or the dissolution value");

    auto shown = Group(new DefDissTable(*def));
    DrawOnScreen(*shown);
    ASSERT_EQ(shown->GetRowArrays().GetSize(), 1);
    EXPECT_EQ(shown->GetRowArrays().GetAt(0)->GetSize(), 8 + 5); // Theobromine lacks 3 amounts
}

TEST_F(DissTableTest, DesignPreviewShowsThreeSampleRowsWithoutTimeColumnsAndPrintsNothing) {
    gen.m_ids.RemoveAll();
    gen.m_dbClass = 0;
    auto* def = Def(FieldIds::PeakPctAmount);
    def->GetColDefs().Add(new ColDef(Peak::m_fields.GetCurrent()->GetDef(30623), 1, 0, 0, 0));
    auto group = Group(def);
    DrawOnScreen(*group);
    EXPECT_EQ(group->IsPreview(), 1);
    EXPECT_EQ(group->GetTable()->NumCols(), 1);
    ASSERT_EQ(group->GetRowArrays().GetSize(), 1);
    EXPECT_EQ(group->GetRowArrays().GetAt(0)->GetSize(), 3);

    RptMethod method("m");
    auto* printed = new GrpDissTable(new DefDissTable(*def));
    printed->Origin(CPoint(500, 0));
    method.Groups(RptMethod::Body).Add(printed);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    for (int p = 0; p < gen.NumPages(); ++p)
        EXPECT_TRUE(Texts(gen.Page(p)).empty());
}

TEST(DissTableGrouping, OnlyNeighbouringEqualKeysShareAGroup) {
    struct Case {
        std::vector<const char*> keys;
        int rows;
        std::vector<int> sizes;
    } cases[] = {
        {{"A", "A", "B", "A"}, 4, {2, 1, 1}},
        {{}, 0, {0}},
        // Rows beyond the keys count as an empty key rather than being read past the list.
        {{"A"}, 3, {1, 2}},
    };
    for (const Case& c : cases) {
        CStringArray keys;
        for (const char* k : c.keys)
            keys.Add(k);
        RowArray rows(0);
        std::vector<int> dummy(static_cast<size_t>(c.rows));
        for (int& d : dummy)
            rows.Add(&d);
        SumRows sums;
        RowArrays groups;
        FaultArrays faults;
        RgTblAssist bundle(nullptr, &sums, &groups, &faults, nullptr);
        GrpDissTable::GroupRows(keys, rows, &bundle);
        ASSERT_EQ(groups.GetSize(), static_cast<int>(c.sizes.size()));
        for (int g = 0; g < groups.GetSize(); ++g) {
            EXPECT_EQ(groups.GetAt(g)->GetSize(), c.sizes[static_cast<size_t>(g)]);
            groups.GetAt(g)->SetOwnsElements(0);
        }
    }
}
