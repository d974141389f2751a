// The report method listing of each group's kind: composite blocks with their children
// indented level by level, and tables with their columns, summaries and extra column,
// leaving out the columns a component summary makes and leaving the host's method as it was;
// settings kept as numbers listed by their names; groups without settings listed as items.
#include "tests/report/support/ListingFixture.h"

#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DefText.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "report/items/GrpComposite.h"
#include "report/items/GrpText.h"
#include "report/listings/GrpRptMth.h"
#include "report/plots/chromatograms/GrpChrom.h"
#include "report/tables/GrpTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace zvr::test;

namespace {

// Columns made here share the table "peak" and the column "value", and differ in id, caption and
// summaries. Each number in sums becomes one SumDef, so {1, 2} gives a column with two summaries.
FieldCol Column(UINT id, const char* caption, std::initializer_list<int> sums = {}) {
    const FieldDef field(id, FieldDef::Double, 0, "peak", "value", caption);
    FieldCol col(&field);
    for (int sum : sums)
        col.m_sums.Add(new SumDef(sum));
    return col;
}

// Callers pass temporaries as well as named columns, so the address taken here is good for the
// duration of the call and no longer.
void AddColumn(DefTable& def, const FieldCol& col) {
    def.GetColDefs().Add(new ColDef(&col, 1, 0, 0, -1));
}

class RptMthListingTest : public ListingFixture {
protected:
    // The listing of `method` handed in as the run's explicit object.
    std::vector<PlacedText> List(RptMethod& method) {
        // The method is a local of the calling test, so the pointer is set for this one run and
        // cleared straight after. The class 0 and the empty id list leave this object as the run's
        // source.
        gen.m_object = &method;
        Generate(new GrpRptMth(Definition<DefRptMth>("Methods")), 0, {});
        gen.m_object = nullptr;
        std::vector<PlacedText> placed;
        // Pages are joined in order, so a text's place in the result follows the report from its
        // first page to its last, while x stays relative to its own page.
        for (int p = 0; p < gen.NumPages(); ++p)
            for (const PlacedText& t : PlacedTexts(gen.Page(p)))
                placed.push_back(t);
        return placed;
    }
    // Drops the positions for tests that look at wording alone, giving the plain strings that Has
    // searches.
    static std::vector<std::string> TextsOf(const std::vector<PlacedText>& placed) {
        std::vector<std::string> texts;
        for (const PlacedText& t : placed)
            texts.push_back(t.text);
        return texts;
    }
    // The x of every text `text`, in order.
    static std::vector<LONG> Xs(const std::vector<PlacedText>& placed, const std::string& text) {
        std::vector<LONG> xs;
        for (const PlacedText& t : placed)
            if (t.text == text)
                xs.push_back(t.x);
        return xs;
    }
};

} // namespace

// The body holds an outer block with a text and an inner block, the inner block holds a text of
// its own, and one more text follows the outer block. That gives depths 0, 1, 1, 2 and 0. The
// checks use differences from the outer block, so the listing's own starting x does not matter.
TEST_F(RptMthListingTest, CompositeChildrenAreIndentedAFurther200AtEachLevel) {
    RptMethod method("Blocks");
    auto* inner = new GrpComposite(Definition<DefComposite>("Inner block"));
    inner->AddChild(new GrpText(Definition<DefText>("Deep text")));
    auto* outer = new GrpComposite(Definition<DefComposite>("Outer block"));
    outer->AddChild(new GrpText(Definition<DefText>("Child text")));
    outer->AddChild(inner);
    method.Groups(RptMethod::Body).Add(outer);
    method.Groups(RptMethod::Body).Add(new GrpText(Definition<DefText>("After text")));

    const auto placed = List(method);
    // Kinds in order: the outer block, its text, the inner block, its text, then the
    // body's next text back at the outer block's indentation.
    const std::vector<LONG> blocks = Xs(placed, "Composite"), texts = Xs(placed, "Text");
    // The sizes are asserted before anything is indexed. In listing order the three texts are the
    // child at 200, the deep one at 400 and the one after the block back at 0.
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0] - blocks[0], 200);
    EXPECT_EQ(blocks[1] - blocks[0], 200);
    EXPECT_EQ(texts[1] - blocks[0], 400);
    EXPECT_EQ(texts[2], blocks[0]);
}

TEST_F(RptMthListingTest, TablesListTheirColumnsSummariesAndExtraColumnButNoComponentColumns) {
    // The presence flag is kept apart from the extra column itself, so a case can supply a column
    // that is switched off and require that nothing of it is listed.
    struct Case {
        const char* what;
        std::vector<FieldCol> columns;
        int extraPresent;
        FieldCol extra;
        std::vector<const char*> present, absent;
    };
    // Shared by the cases both with and without an extra column. In the second and third its flag
    // is 0, so "Total area" may not show although the definition holds it. In the first the flag
    // is 1, yet a table with no columns lists no extra column either.
    const FieldCol total = Column(30632, "Total area", {1, 2});
    // The ids decide which columns are left out: 0x5000 and 0x6000 must vanish, together with the
    // summaries of the first. Area's id 30631 is larger than both (0x6000 is 24576) and must stay,
    // so a plain lower bound on the id would not do.
    const Case cases[] = {
        {"no columns", {}, 1, total, {"Table"}, {"Columns", "Extra column", "Total area"}},
        {"columns without summaries",
         {Column(30631, "Area")},
         0,
         total,
         {"Columns", "Area"},
         {"Summaries of Area", "Extra column", "Total area"}},
        {"summaries and component columns",
         {Column(30631, "Area", {1}), Column(0x5000, "Caffeine", {1}), Column(0x6000, "Theobromine")},
         0,
         total,
         {"Columns", "Area", "Summaries of Area"},
         {"Caffeine", "Summaries of Caffeine", "Theobromine"}},
        {"an extra column with summaries",
         {Column(30631, "Area")},
         1,
         total,
         {"Columns", "Extra column", "Total area", "Summaries of Total area"},
         {"Summaries of Area"}},
        {"an extra column without summaries",
         {Column(30631, "Area")},
         1,
         Column(30633, "Height"),
         {"Extra column", "Height"},
         {"Summaries of Height"}},
    };
    for (const Case& c : cases) {
        RptMethod method("Tables");
        auto* def = Definition<DefTable>("Peak table");
        for (const FieldCol& col : c.columns)
            AddColumn(*def, col);
        // The extra column is set whatever the flag says, so the flag on the next line is the sole
        // thing that switches it.
        def->m_extraCol = c.extra;
        def->m_extraColPresent = c.extraPresent;
        method.Groups(RptMethod::Body).Add(new GrpTable(def));
        const auto texts = TextsOf(List(method));
        for (const char* text : c.present)
            EXPECT_TRUE(Has(texts, text)) << c.what << ": " << text;
        for (const char* text : c.absent)
            EXPECT_FALSE(Has(texts, text)) << c.what << ": " << text;
    }
}

// The listing must leave the component column 0x5001 out of what it prints without removing it
// from the definition that belongs to the host's method. The column count would reveal a removed
// column, and the archived bytes a change to any other stored setting.
TEST_F(RptMthListingTest, ListingLeavesTheHostsTableDefinitionAsItWas) {
    RptMethod method("Summary");
    auto* def = Definition<DefTable>("Component summary");
    AddColumn(*def, Column(30631, "Area", {1}));
    AddColumn(*def, Column(0x5001, "Caffeine"));
    def->m_compSummary = 1;
    def->m_extraCol = Column(30632, "Total area", {3});
    def->m_extraColPresent = 1;
    method.Groups(RptMethod::Body).Add(new GrpTable(def));
    // Taken once the definition is complete and before the run, so a difference afterwards can
    // come from nothing but the listing.
    const std::vector<BYTE> before = MethodStore::ToArchive(*def);
    const auto texts = TextsOf(List(method));
    // Proves that the listing did work through this table. Without it the comparison below would
    // also pass for a run that printed nothing.
    ASSERT_TRUE(Has(texts, "Summaries of Total area"));
    EXPECT_EQ(def->NumCols(), 2);
    EXPECT_EQ(MethodStore::ToArchive(*def), before);
}

// Sets the summaries 5 and 7, alignment 2, hidden 1 and the summary function 6, and expects words
// where those numbers are kept. "Yes" and "No" must both be found, so flags are also spelled out.
TEST_F(RptMthListingTest, SettingsKeptAsNumbersAreListedByTheirNames) {
    RptMethod method("Named");
    auto* table = Definition<DefTable>("Peak table");
    FieldCol area = Column(30631, "Area", {5, 7});
    area.m_alignment = 2;
    area.m_hidden = 1;
    AddColumn(*table, area);
    method.Groups(RptMethod::Body).Add(new GrpTable(table));
    auto* plot = Definition<DefChrom>("Chromatogram");
    const FieldDef amount(30818, FieldDef::Double, 0, "peak", "amount", "Amount");
    // This summary reaches the listing through the legend fields of a plot and not through a table
    // column, so a second kind of group is covered.
    auto* rsd = new FieldSum(&amount);
    rsd->m_function = 6;
    plot->m_legendFields.Add(rsd);
    method.Groups(RptMethod::Body).Add(new GrpChrom(plot));
    const auto texts = TextsOf(List(method));
    for (const char* name : {"Mean", "Std. Dev.", "Right", "Yes", "% RSD", "No"})
        EXPECT_TRUE(Has(texts, name)) << name;
}

// Runs the generator directly instead of through List, because List joins the pages and here the
// contents of each page count.
TEST_F(RptMthListingTest, GroupsWithNothingUnderTheirNamesFillThePageAsItemsOfTheList) {
    // More settingless groups than a page holds: each is an item of its list, not a heading that
    // waits for the next, so the first page is filled before the list goes on.
    RptMethod method("Many items");
    for (int i = 0; i < 80; ++i)
        method.Groups(RptMethod::Header)
            .Add(InfoGroup(DefInfo::PageNumber, "Page", CPoint(500, 0), CSize(7500, 250)));
    gen.m_object = &method;
    Generate(new GrpRptMth(Definition<DefRptMth>("Methods")), 0, {});
    gen.m_object = nullptr;
    // Page 1 is read below, so the test stops here if the 80 groups did not run over to a second
    // page.
    ASSERT_GE(gen.NumPages(), 2);
    for (int page : {0, 1}) {
        const auto texts = Texts(gen.Page(page));
        // One "Information" is expected for each group listed. The bound of 20 is far from a full
        // count, so small changes in row height do not break the test, but a first page left
        // nearly empty does.
        EXPECT_GE(std::count(texts.begin(), texts.end(), "Information"), 20) << page;
    }
}
