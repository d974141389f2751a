#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/types/Missing.h"
#include "tests/report/support/ReportDatabase.h"
#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/tables/GrpTable.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

// The two results of the report database, both reported.
class TableGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenResultsDatabase(db);
        gen.m_dbClass = DbResult;
        gen.m_ids.Add(1);
        gen.m_ids.Add(2);
    }
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    // A column of a catalogue field with summary functions.
    static void AddColumn(DefTable& def, UINT id, std::initializer_list<int> sums, double high = kMissing) {
        FieldDefs* peak = Peak::m_fields.GetCurrent();
        FieldDefs* result = Result::m_fields.GetCurrent();
        const FieldDef* field = peak->GetDef(id) ? peak->GetDef(id) : result->GetDef(id);
        ASSERT_NE(field, nullptr) << id;
        FieldCol col(field);
        for (int f : sums) {
            auto* sum = new SumDef(f);
            sum->m_high = high;
            sum->m_precision = 1;
            col.m_sums.Add(sum);
        }
        def.GetColDefs().Add(new ColDef(&col, 1, 0, 0, -1));
    }

    std::unique_ptr<GrpTable> Group(DefTable* def) {
        auto group = std::make_unique<GrpTable>(def);
        group->SetAssist(&gen);
        group->Origin(CPoint(0, 0));
        def->m_size = CSize(7500, 9000);
        return group;
    }

    // Generates `method` with a table of `def` in its body; 0 when the report is made.
    int Print(RptMethod& method, DefTable* def) {
        auto* group = new GrpTable(def);
        group->Origin(CPoint(500, 0));
        def->m_size = CSize(7500, 2000);
        method.Groups(RptMethod::Body).Add(group);
        return gen.GenerateReport(&method);
    }

    static double Number(const FieldDef* field, const void* row) {
        double v = 0.0;
        field->Get(row, v);
        return v;
    }
    static std::string Text(const ColDef* col, const void* row) {
        CString text;
        col->Get(row, text);
        return static_cast<const char*>(text);
    }

    SqlConnection db;
    RgRepGen gen;
};

} // namespace

TEST_F(TableGroupTest, SummaryRowsFollowEachGroupInOrderOfFirstUseWithTheirNumbers) {
    auto* def = new DefTable("peaks");
    AddColumn(*def, FieldIds::PeakName, {SumCount, SumMax, SumSum});
    AddColumn(*def, FieldIds::PeakArea, {SumMean, SumPctRSD, SumStdDev, SumCount});
    AddColumn(*def, FieldIds::PeakAmount, {SumMean, SumMin});
    auto group = Group(def);
    DrawOnScreen(*group);

    const SumRows& sums = group->GetSumRows();
    ASSERT_EQ(sums.GetSize(), 7);
    const SumFunc order[] = {SumCount, SumMax, SumSum, SumMean, SumPctRSD, SumStdDev, SumMin};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sums.GetAt(i)->m_function, order[i]) << i;
    ASSERT_EQ(group->GetRowArrays().GetSize(), 1);
    const RowArray* rows = group->GetRowArrays().GetAt(0);
    ASSERT_EQ(rows->GetSize(), 5 + 7);
    auto cell = [&](int sum, int col) { return sums.GetAt(sum)->m_fields.GetAt(col); };
    auto record = [&](int sum) { return rows->GetAt(5 + sum); };
    // Count of a text column is an integer; its maximum is the largest text; a sum of text is blank.
    EXPECT_EQ(cell(0, 0)->Type(), FieldDef::Long);
    int count = 0;
    cell(0, 0)->Get(record(0), count);
    EXPECT_EQ(count, 4); // the unnamed peak's empty name is not a value
    CString max;
    cell(1, 0)->Get(record(1), max);
    EXPECT_STREQ(max, "Theobromine");
    EXPECT_EQ(cell(2, 0)->GetOffset(), FieldDef::NoStorage);
    // Areas 50, 100, 20, 60, 110.
    EXPECT_DOUBLE_EQ(Number(cell(3, 1), record(3)), 68.0);
    EXPECT_NEAR(Number(cell(5, 1), record(5)), 37.01351, 1e-5); // sqrt(5480 / 4)
    EXPECT_NEAR(Number(cell(4, 1), record(4)), 54.43164, 1e-5);
    EXPECT_DOUBLE_EQ(Number(cell(6, 2), record(6)), 2.0);
    // Functions a column does not ask for leave its cell without a place.
    EXPECT_EQ(cell(6, 1)->GetOffset(), FieldDef::NoStorage);
    // The cells print with the summary's format.
    EXPECT_EQ(cell(3, 1)->GetPrecision(), 1);
}

TEST_F(TableGroupTest, FaultsComeFromResultsPeaksAndSummaryLimits) {
    auto* def = new DefTable("peaks");
    AddColumn(*def, FieldIds::ResultId, {}); // a result column brings the result's faults
    AddColumn(*def, FieldIds::PeakName, {});
    AddColumn(*def, FieldIds::PeakArea, {SumMean}, 60.0);
    AddColumn(*def, FieldIds::PeakAmount, {SumMean}, 20.0);
    auto group = Group(def);
    DrawOnScreen(*group);
    ASSERT_EQ(group->GetFaultArrays().GetSize(), 1);
    const FaultArray* faults = group->GetFaultArrays().GetAt(0);
    ASSERT_EQ(faults->m_entries.GetSize(), 6);
    auto codes = [&](int row) {
        const auto* list = static_cast<const CDWordArray*>(faults->m_entries.GetAt(row));
        return std::vector<DWORD>(list->GetData(), list->GetData() + list->GetSize());
    };
    EXPECT_EQ(codes(0), std::vector<DWORD>{});
    EXPECT_EQ(codes(3), std::vector<DWORD>{FieldIds::PeakArea}); // result 2's area
    EXPECT_EQ(codes(4),
              (std::vector<DWORD>{FieldIds::PeakArea, FieldIds::PeakAmount})); // and the peak's amount
    EXPECT_EQ(codes(5), std::vector<DWORD>{FieldIds::PeakArea});               // mean area 68 above 60
}

TEST_F(TableGroupTest, PeakFilterAndRejectionDropRowsBeforeGrouping) {
    auto* def = new DefTable("peaks");
    AddColumn(*def, FieldIds::ResultId, {});
    AddColumn(*def, FieldIds::PeakName, {});
    AddColumn(*def, FieldIds::PeakArea, {SumSum});
    def->m_groupBy = FieldIds::ResultId;
    def->m_peakReject.minimum1 = 55.0; // the smallest area
    gen.m_peakFilter.Add(new PeakId(0, -1, "Caffeine"));
    gen.m_peakFilter.Add(new PeakId(0, -1, "Theobromine"));
    auto group = Group(def);
    DrawOnScreen(*group);
    // Result 1 keeps Caffeine (100), result 2 both (60, 110); the unnamed peak fails the filter.
    ASSERT_EQ(group->GetRowArrays().GetSize(), 2);
    const ColDef* name = group->GetTable()->GetColDefs().Find(FieldIds::PeakName);
    const RowArray* first = group->GetRowArrays().GetAt(0);
    const RowArray* second = group->GetRowArrays().GetAt(1);
    ASSERT_EQ(first->GetSize(), 1 + 1);
    ASSERT_EQ(second->GetSize(), 2 + 1);
    EXPECT_EQ(Text(name, first->GetAt(0)), "Caffeine");
    const FieldDef* sum = group->GetSumRows().GetAt(0)->m_fields.GetAt(2);
    EXPECT_DOUBLE_EQ(Number(sum, first->GetAt(1)), 100.0);
    EXPECT_DOUBLE_EQ(Number(sum, second->GetAt(2)), 170.0);
}

TEST_F(TableGroupTest, ComponentSummaryPivotsPeaksIntoOneRowPerResultAndLeavesTheStoredDefinition) {
    auto* def = new DefTable("components");
    AddColumn(*def, FieldIds::ResultId, {});
    AddColumn(*def, FieldIds::PeakName, {});
    AddColumn(*def, FieldIds::PeakArea, {});
    def->m_compSummary = 1;
    def->m_compSumField.reset(Peak::m_fields.GetCurrent()->GetDef(FieldIds::PeakAmount)->Clone());
    auto group = Group(def);
    const auto texts = DrawOnScreen(*group);

    const DefTable* table = group->GetTable();
    ASSERT_EQ(table->NumCols(), 4); // the result id, then the components by retention time
    EXPECT_EQ(table->GetColDefs().GetAt(0)->GetFieldId(), FieldIds::ResultId);
    const char* names[] = {"Theobromine", "Caffeine", ""};
    for (int c = 1; c < 4; ++c) {
        EXPECT_STREQ(table->GetColDefs().GetAt(c)->GetFieldDef()->GetCaption(), names[c - 1]);
        EXPECT_GE(table->GetColDefs().GetAt(c)->GetFieldId(), 0x5000u);
    }
    ASSERT_EQ(group->GetRowArrays().GetSize(), 1);
    const RowArray* rows = group->GetRowArrays().GetAt(0);
    ASSERT_EQ(rows->GetSize(), 2);
    auto cell = [&](int row, int col) { return Text(table->GetColDefs().GetAt(col), rows->GetAt(row)); };
    EXPECT_EQ(cell(0, 1), "5.000");
    EXPECT_EQ(cell(0, 2), "10.000");
    EXPECT_EQ(cell(0, 3), "2.000");
    EXPECT_EQ(cell(1, 2), "12.000");
    EXPECT_EQ(cell(1, 3), ""); // result 2 has no unnamed peak
    // Result 2 carries its own area fault and the fault of its Caffeine cell.
    const auto* codes = static_cast<const CDWordArray*>(group->GetFaultArrays().GetAt(0)->m_entries.GetAt(1));
    ASSERT_EQ(codes->GetSize(), 2);
    EXPECT_EQ(codes->GetAt(0), FieldIds::PeakArea);
    EXPECT_EQ(codes->GetAt(1), table->GetColDefs().GetAt(2)->GetFieldId());
    // The title names the value field; the stored definition keeps its peak columns.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Component summary of Amount"), texts.end());
    EXPECT_EQ(def->NumCols(), 3);
    EXPECT_TRUE(def->m_title.IsEmpty());
}

TEST_F(TableGroupTest, WithoutIdsThePreviewShowsThreeEqualSampleRowsAndPrintsNothing) {
    gen.m_ids.RemoveAll();
    auto* def = new DefTable("peaks");
    AddColumn(*def, FieldIds::PeakName, {SumCount});
    AddColumn(*def, FieldIds::PeakArea, {SumMean});
    AddColumn(*def, 30639, {}); // peak type, an enumeration
    auto group = Group(def);
    const auto texts = DrawOnScreen(*group);
    EXPECT_TRUE(group->IsPreview());
    const RowArray* rows = group->GetRowArrays().GetAt(0);
    ASSERT_EQ(rows->GetSize(), 3 + 2);
    const DefTable* table = group->GetTable();
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Text(table->GetColDefs().GetAt(0), rows->GetAt(r)), "");
        EXPECT_EQ(Text(table->GetColDefs().GetAt(1), rows->GetAt(r)), "0");
        EXPECT_EQ(Text(table->GetColDefs().GetAt(2), rows->GetAt(r)),
                  Text(table->GetColDefs().GetAt(2), rows->GetAt(0)));
    }
    EXPECT_EQ(group->GetFaultArrays().GetSize(), 1);

    RptMethod method("m");
    auto* printed = new GrpTable(new DefTable(*def));
    printed->Origin(CPoint(500, 0));
    method.Groups(RptMethod::Body).Add(printed);
    gen.m_dbClass = 0;
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    for (int p = 0; p < gen.NumPages(); ++p)
        EXPECT_TRUE(Texts(gen.Page(p)).empty());
}

TEST_F(TableGroupTest, PrintedTableShowsRowsSummariesAndFunctionNames) {
    RptMethod method("m");
    auto* def = new DefTable("peaks");
    def->m_title = "Peaks";
    AddColumn(*def, FieldIds::PeakName, {});
    AddColumn(*def, FieldIds::PeakArea, {SumMean, SumStdDev});
    ASSERT_EQ(Print(method, def), 0);
    ASSERT_EQ(gen.NumPages(), 1);
    const auto texts = Texts(gen.Page(0));
    for (const char* t : {"Peaks", "Caffeine", "110.0", "Mean", "68.0", "Std. Dev.", "37.0"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

// A peak's area is in its channel's unit: each result's rows print that unit and the decimals their
// largest value needs, and so do their summaries; rows of channels of two units name none.
TEST_F(TableGroupTest, AreasPrintInTheirChannelsUnitWithTheDecimalsTheirSizeNeeds) {
    ASSERT_EQ(
        db.ExecuteScript("INSERT INTO chromatogram (id, injection_id, name, type, start_time, end_time, "
                         "sample_rate, points, units) VALUES (1, 1, 'UV', 2, 0, 1, 1, 0, 'mV'), "
                         "(2, 1, 'PDA', 3, 0, 1, 1, 0, 'AU');"
                         "UPDATE result SET chrom_id = 2 WHERE id = 2;"
                         "UPDATE peak SET area = area / 1000 WHERE result_id = 2;"),
        0);
    const struct {
        UINT groupBy;
        int compSummary; // of the areas, of result 2 alone
        std::vector<std::string> present, absent;
    } cases[] = {
        // Areas 50, 100, 20 (mean 56.7) and 0.06, 0.11 (mean 0.085).
        {FieldIds::ResultId,
         0,
         {"(mV*sec)", "50.0", "100.0", "56.7", "(AU*sec)", "0.0600", "0.1100", "0.0850"},
         {"0"}},
        {0, 0, {"Area", "100.0", "0.0600"}, {"(mV*sec)", "(AU*sec)"}},
        // A component's column goes by its own largest value.
        {0, 1, {"Caffeine", "(AU*sec)", "0.1100", "0.06000"}, {"(mV*sec)", "0"}},
    };
    for (const auto& c : cases) {
        RptMethod method("m");
        auto* def = new DefTable("peaks");
        AddColumn(*def, FieldIds::ResultId, {});
        if (c.compSummary) {
            gen.m_ids.RemoveAll();
            gen.m_ids.Add(2);
            def->m_compSummary = 1;
            def->m_compSumField.reset(Peak::m_fields.GetCurrent()->GetDef(FieldIds::PeakArea)->Clone());
        } else {
            AddColumn(*def, FieldIds::PeakArea, {SumMean});
        }
        def->m_groupBy = c.groupBy;
        ASSERT_EQ(Print(method, def), 0);
        ASSERT_GE(gen.NumPages(), 1);
        const auto texts = Texts(gen.Page(0));
        for (const std::string& t : c.present)
            EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end())
                << "case " << (&c - cases) << ": " << t;
        for (const std::string& t : c.absent)
            EXPECT_EQ(std::find(texts.begin(), texts.end(), t), texts.end())
                << "case " << (&c - cases) << ": " << t;
    }
}

// Each row group's columns are as wide as its own values need: a longer area in the second result
// widens its column there, where the width the first measured would cut the value off.
TEST_F(TableGroupTest, EachGroupsColumnsFitItsOwnValues) {
    ASSERT_EQ(db.ExecuteScript("UPDATE peak SET area = area * 1000000 WHERE result_id = 2;"), 0);
    RptMethod method("m");
    auto* def = new DefTable("peaks");
    AddColumn(*def, FieldIds::ResultId, {});
    AddColumn(*def, FieldIds::PeakArea, {});
    def->m_groupBy = FieldIds::ResultId;
    ASSERT_EQ(Print(method, def), 0);
    std::vector<LONG> headings;
    for (const PlacedText& t : PlacedTexts(gen.Page(0)))
        if (t.text == "Area")
            headings.push_back(t.x);
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_GT(headings[1], headings[0]); // the heading stands centred over a wider column
}
