#include "tests/report/support/ReportTestSupport.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/tables/RptTableDrawInfo.h"
#include "table/drawing/TableDrawable.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace zvr::test;

namespace {

struct Rec {
    int number;
    double value;
    char name[16];
    char note[16];
};

// Columns over Rec: number, value, name, and `extra` wide empty text columns.
DefTable* TableDef(const char* title, int extra = 0) {
    auto* def = new DefTable("table");
    def->m_title = title;
    FieldDefs fields;
    fields.Append(new FieldDef(101, FieldDef::Long, 0, "T", "number", "Number", offsetof(Rec, number)));
    auto* value = new FieldDef(102, FieldDef::Double, 0, "T", "value", "Value", offsetof(Rec, value));
    value->SetFormat(10, 2);
    fields.Append(value);
    fields.Append(new FieldDef(103, FieldDef::Text, 16, "T", "name", "Name", offsetof(Rec, name)));
    fields.Append(new FieldDef(104, FieldDef::Text, 16, "T", "note", "Note", offsetof(Rec, note)));
    for (int i = 0; i < extra; ++i) {
        const std::string caption = "Wide column heading number " + std::to_string(i + 1);
        fields.Append(
            new FieldDef(200 + i, FieldDef::Text, 16, "T", "name", caption.c_str(), offsetof(Rec, name)));
    }
    def->SetColumns(&fields);
    return def;
}

// A group that hands its records to the row-array table service.
class TableGroup : public RptGrp {
public:
    TableGroup(DefTable* def, int rows) : RptGrp(def) {
        for (int i = 0; i < rows; ++i) {
            auto rec = std::make_unique<Rec>(Rec{1000 + i, 0.5 * i, "pk", ""});
            m_rows.Add(rec.get());
            m_owned.push_back(std::move(rec));
        }
    }
    CDC* Print(CDC* dc, DrawDef*) override {
        CPoint topLeft(500, m_assist->m_pen.y + m_skip), bottomRight(8000, m_assist->GetMaxY());
        dc = m_assist->DrawTable(dc, m_rows, m_faults, m_sums, topLeft, bottomRight,
                                 *static_cast<DefTable*>(m_def));
        m_assist->m_pen.y = topLeft.y;
        m_endY = topLeft.y;
        return dc;
    }
    CPtrArray m_rows;
    FaultArray m_faults;
    SumRows m_sums;
    int m_endY = 0;
    int m_skip = 0; // how far below the pen the table starts
    std::vector<std::unique_ptr<Rec>> m_owned;
};

// Two summary rows for the group's rows, the mean and % RSD of the value column, their records
// kept in `values`.
void AddMeanAndRsd(TableGroup& group, std::vector<std::unique_ptr<double>>& values) {
    for (SumFunc f : {SumMean, SumPctRSD}) {
        auto* sum = new SumRow(f);
        auto* field = new FieldDef(102, FieldDef::Double, 0, "T", "value", "Value", 0);
        field->SetFormat(10, 3);
        sum->m_fields.Append(field);
        sum->m_fields.Append(
            new FieldDef(101, FieldDef::Long, 0, "T", "number", "Number", FieldDef::NoStorage));
        group.m_sums.Add(sum);
        values.push_back(std::make_unique<double>(f == SumMean ? 0.5 : 100.0));
        group.m_rows.Add(values.back().get());
    }
}

// The character height of the first font a page creates.
LONG FirstFontHeight(HENHMETAFILE page) {
    for (const PageRecord& r : Records(page))
        if (r.type == EMR_EXTCREATEFONTINDIRECTW)
            return r.I32(12);
    return 0;
}

int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

class ReportTable : public ::testing::Test {
protected:
    void SetUp() override { UseHostStrings(); }
    TableGroup* Add(DefTable* def, int rows) {
        auto* group = new TableGroup(def, rows);
        group->Origin(CPoint(500, 0));
        method.Groups(RptMethod::Body).Add(group);
        return group;
    }
    std::vector<std::string> AllTexts() {
        std::vector<std::string> all;
        for (int p = 0; p < gen.NumPages(); ++p) {
            const auto texts = Texts(gen.Page(p));
            all.insert(all.end(), texts.begin(), texts.end());
        }
        return all;
    }
    RptMethod method{"Tables"};
    RgRepGen gen;
};

} // namespace

TEST_F(ReportTable, LongTableRunsOverPagesInChunksEachUnderItsTitleAndHeadings) {
    Add(TableDef("Peak table"), 300);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_GE(gen.NumPages(), 3);
    for (int p = 0; p < gen.NumPages(); ++p) {
        const auto texts = Texts(gen.Page(p));
        EXPECT_EQ(Count(texts, "Peak table"), 1) << p;
        EXPECT_GE(Count(texts, "Number"), 1) << p; // narrow chunks stand side by side
        // Each page's title is in the title font, the first font the table makes.
        EXPECT_EQ(FirstFontHeight(gen.Page(p)), FirstFontHeight(gen.Page(0))) << p;
    }
    // Every row once, in order, across the pages.
    const auto all = AllTexts();
    int last = -1;
    for (int i = 0; i < 300; ++i) {
        const auto at = std::find(all.begin(), all.end(), std::to_string(1000 + i));
        ASSERT_NE(at, all.end()) << i;
        EXPECT_EQ(Count(all, std::to_string(1000 + i)), 1);
        EXPECT_GT(at - all.begin(), last);
        last = static_cast<int>(at - all.begin());
    }
}

TEST_F(ReportTable, WideTablePrintsAllRowsOfOneColumnBlockBeforeTheNext) {
    Add(TableDef("Wide", 6), 5);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    const auto all = AllTexts();
    // Two or more blocks, each under its own title; the rows show again in each block.
    const int blocks = Count(all, "Wide");
    ASSERT_GE(blocks, 2);
    EXPECT_EQ(Count(all, "1000"), 1);   // the number column is in the first block only
    EXPECT_EQ(Count(all, "1"), blocks); // row headings repeat
    const auto firstBlockEnd = std::find(all.begin(), all.end(), "1004");
    const auto lastHeading = std::find(all.begin(), all.end(), "Wide column heading number 6");
    ASSERT_NE(lastHeading, all.end());
    EXPECT_LT(firstBlockEnd, lastHeading);
}

TEST_F(ReportTable, BlankColumnsAreLeftOutOfTheDrawingButStayVisibleInTheDefinition) {
    DefTable* def = TableDef("Notes");
    Add(def, 3);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    const auto all = AllTexts();
    EXPECT_EQ(Count(all, "Name"), 1);
    EXPECT_EQ(Count(all, "Note"), 0);
    EXPECT_EQ(def->GetColDefs().Find(104)->m_hidden, 0);

    RptMethod kept("kept");
    DefTable* keep = TableDef("Notes");
    keep->m_keepBlankCols = 1;
    auto* group = new TableGroup(keep, 3);
    group->Origin(CPoint(500, 0));
    kept.Groups(RptMethod::Body).Add(group);
    ASSERT_EQ(gen.GenerateReport(&kept), 0);
    EXPECT_EQ(Count(AllTexts(), "Note"), 1);
}

TEST_F(ReportTable, TableWithoutRowsOrColumnsPrintsOnlyItsNotice) {
    Add(TableDef("Empty"), 0);
    auto* noCols = new DefTable("none");
    noCols->m_title = "Nothing";
    Add(noCols, 2);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    const auto all = AllTexts();
    EXPECT_EQ(Count(all, "Empty: no rows to report"), 1);
    EXPECT_EQ(Count(all, "Nothing: no rows to report"), 1);
    EXPECT_EQ(Count(all, "Number"), 0);
}

TEST_F(ReportTable, OnScreenATallTableIsCutAtTheAreaAndStartsNoPage) {
    std::unique_ptr<DefTable> def(TableDef("Screen"));
    TableGroup group(nullptr, 300);
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    CPoint topLeft(0, 0), bottomRight(1000, 300); // pixels of the screen reference
    CDC* out = gen.DrawTable(&dc, group.m_rows, group.m_faults, group.m_sums, topLeft, bottomRight, *def);
    EXPECT_EQ(out, &dc);
    EXPECT_EQ(gen.NumPages(), 0);
    EXPECT_LE(topLeft.y, 300 + 100); // the gap before the chunk that did not fit
    HENHMETAFILE emf = dc.CloseEnhanced();
    const auto texts = Texts(emf);
    DeleteEnhMetaFile(emf);
    int rows = 0;
    for (int i = 0; i < 300; ++i)
        rows += Count(texts, std::to_string(1000 + i));
    EXPECT_GE(rows, 1);
    EXPECT_LT(rows, 300);
    EXPECT_GE(Count(texts, "Screen"), 1);
}

namespace {

// Three data rows and two summary rows (mean and % RSD of the value column); row 1's value
// and the mean are faulted.
class SummaryFixture : public ReportTable {
protected:
    void SetUp() override {
        ReportTable::SetUp();
        def = TableDef("Summaries");
        group = std::make_unique<TableGroup>(def, 3);
        AddMeanAndRsd(*group, sums);
        for (int r = 0; r < 5; ++r) {
            auto* codes = new CDWordArray;
            if (r == 1 || r == 3)
                codes->Add(102);
            group->m_faults.m_entries.Add(codes);
        }
        info = std::make_unique<RptTableDrawInfo>(&td, &group->m_sums, &group->m_faults, 0);
        td.SetDrawInfo(info.get());
        td.SetDefTable(def, 0);
        td.SetRows(&group->m_rows);
    }
    void TearDown() override { td.SetDrawInfo(nullptr); }
    DefTable* def = nullptr; // the group's
    std::vector<std::unique_ptr<double>> sums;
    std::unique_ptr<TableGroup> group;
    TableDrawable td;
    std::unique_ptr<RptTableDrawInfo> info;
};

} // namespace

TEST_F(SummaryFixture, SummaryRowsReadTheirOwnFieldsAndFaultsFollowTheRowLists) {
    ColDef* number = def->GetColDefs().Find(101);
    ColDef* value = def->GetColDefs().Find(102);
    ColDef* name = def->GetColDefs().Find(103);
    struct Case {
        int row;
        ColDef* col;
        const char* text;
        BOOL faulted;
    } cases[] = {
        {0, value, "0.00", FALSE}, {1, value, "0.50", TRUE},     {1, number, "1001", FALSE},
        {3, value, "0.500", TRUE}, {4, value, "100.000", FALSE}, {3, number, "", FALSE},
        {4, name, "", FALSE},
    };
    for (const Case& c : cases) {
        RowDef* row = td.GetRows().GetAt(c.row);
        CString text;
        EXPECT_TRUE(info->GetCellText(row, c.col, text));
        EXPECT_STREQ(text, c.text) << c.row << " " << c.col->GetFieldId();
        EXPECT_EQ(info->IsDataFaulted(row, c.col), c.faulted) << c.row << " " << c.col->GetFieldId();
    }
    // A row past the fault list is never faulted.
    for (int r = 1; r < 5; ++r)
        delete static_cast<CDWordArray*>(group->m_faults.m_entries.GetAt(r));
    group->m_faults.m_entries.SetSize(1);
    EXPECT_FALSE(info->IsDataFaulted(td.GetRows().GetAt(1), value));
}

TEST_F(SummaryFixture, ExportingPrintsBlankCellsAsOneSpace) {
    RptTableDrawInfo exporting(&td, &group->m_sums, &group->m_faults, 1);
    CString text;
    exporting.GetCellText(td.GetRows().GetAt(3), def->GetColDefs().Find(101), text);
    EXPECT_STREQ(text, " ");
}

TEST_F(SummaryFixture, PrintedSummaryRowsAreHeadedByTheirFunctionNames) {
    group->Origin(CPoint(500, 0));
    method.Groups(RptMethod::Body).Add(group.release());
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    const auto texts = AllTexts();
    EXPECT_EQ(Count(texts, "Mean"), 1);
    EXPECT_EQ(Count(texts, "% RSD"), 1);
    EXPECT_EQ(Count(texts, "0.500"), 1);
    EXPECT_EQ(Count(texts, "3"), 1); // the third data row keeps its number
}

// The table starts lower and lower on its first page, so that its break falls after each of its
// rows in turn: a break leaves at least two data rows on either side, and the summary rows stay
// on the page of the last data row.
TEST_F(ReportTable, TableBreaksKeepTwoDataRowsOnEitherSideAndSummariesWithTheirRows) {
    constexpr int kRows = 7;
    int splits = 0;
    for (int skip = 7000; skip < 11000; skip += 60) {
        RptMethod breaks("Breaks");
        auto* group = new TableGroup(TableDef("Breaks"), kRows);
        std::vector<std::unique_ptr<double>> values;
        AddMeanAndRsd(*group, values);
        group->m_skip = skip;
        group->Origin(CPoint(500, 0));
        breaks.Groups(RptMethod::Body).Add(group);
        ASSERT_EQ(gen.GenerateReport(&breaks), 0);
        int seen = 0, pagesWithRows = 0;
        for (int p = 0; p < gen.NumPages(); ++p) {
            const auto texts = Texts(gen.Page(p));
            int rows = 0;
            for (int i = 0; i < kRows; ++i)
                rows += Count(texts, std::to_string(1000 + i));
            if (rows == 0) {
                EXPECT_EQ(Count(texts, "Mean"), 0) << skip << " page " << p;
                continue;
            }
            ++pagesWithRows;
            seen += rows;
            EXPECT_GE(rows, 2) << skip << " page " << p;
            const bool last = Count(texts, std::to_string(1000 + kRows - 1)) == 1;
            EXPECT_EQ(Count(texts, "Mean"), last ? 1 : 0) << skip << " page " << p;
            EXPECT_EQ(Count(texts, "% RSD"), last ? 1 : 0) << skip << " page " << p;
        }
        EXPECT_EQ(seen, kRows) << skip;
        splits += pagesWithRows > 1;
    }
    EXPECT_GE(splits, 3); // the break fell inside the table
}
