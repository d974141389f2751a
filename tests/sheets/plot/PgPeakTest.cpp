// The peak selection page: the settings it finds in each kind of definition, by exact class, what it
// disables for the suitability summaries, and a change of the selection reaching the next report.
#include "tests/report/support/ReportDatabase.h"
#include "tests/report/support/ReportTestSupport.h"
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/fields/FieldCol.h"
#include "report/output/RgRepGen.h"
#include "report/tables/GrpTable.h"
#include "sheets/pages/plot/PgPeak.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvr::test;

namespace {

// Checks that one peak selection page can edit the settings of several definition classes, each of
// which keeps them under members of its own. FindBlock locates the settings by exact class, and
// the table of cases reads them back through casts that do not depend on that lookup. A click on a
// peak type marks the data as changed, and Apply stores the values. The last test follows a new
// smallest area into a table drawn from a results database.
constexpr int kFirstFlag = 16591, kLastFlag = 16614, kSmallestArea = 16581;

// Returning the base pointer type lets rows of different classes share one Case type.
template <class Def> std::unique_ptr<DrawDef> Make() {
    return std::make_unique<Def>();
}

} // namespace

TEST(PgPeakTest, EachServedClassHasItsSelectionEditedInItsOwnPlace) {
    struct Case {
        std::unique_ptr<DrawDef> def;
        // These are plain function pointers, which the lambdas below can convert to because they
        // capture nothing.
        int* (*lastFlag)(DrawDef*);
        double (*smallestArea)(DrawDef*);
        bool firstFlagEnabled;
    };
    // Index 5 is the place of the last flag, the one the page shows at kLastFlag. Each reader
    // names the member directly, so a settings block mapped to the wrong place would fail the
    // check.
    auto table = [](DrawDef* d) { return &static_cast<DefTable*>(d)->m_peakReject.accept[5]; };
    auto tableArea = [](DrawDef* d) { return static_cast<DefTable*>(d)->m_peakReject.minimum1; };
    auto sum = [](DrawDef* d) { return &static_cast<DefSSSumPlot*>(d)->m_reject.accept[5]; };
    auto sumArea = [](DrawDef* d) { return static_cast<DefSSSumPlot*>(d)->m_reject.minimum1; };
    auto rsd = [](DrawDef* d) { return &static_cast<DefSSRSDPlot*>(d)->m_acceptTypes[5]; };
    auto rsdArea = [](DrawDef* d) { return static_cast<DefSSRSDPlot*>(d)->m_rejectMin1; };
    auto peak = [](DrawDef* d) { return &static_cast<DefSSPeakPlot*>(d)->m_peakFilter.typeSwitches[5]; };
    auto peakArea = [](DrawDef* d) { return static_cast<DefSSPeakPlot*>(d)->m_peakFilter.minimum1; };
    auto match = [](DrawDef* d) { return &static_cast<DefMatchPlot*>(d)->m_peakFilter.typeSwitches[5]; };
    auto matchArea = [](DrawDef* d) { return static_cast<DefMatchPlot*>(d)->m_peakFilter.minimum1; };
    // DefSSOverallRSD is read through DefSSRSDPlot but has a row of its own, because the lookup
    // goes by exact class and serving one does not imply serving the other. The three summary rows
    // expect the first flag to be disabled.
    Case cases[] = {
        {Make<DefTable>(), table, tableArea, true},    {Make<DefSSSumPlot>(), sum, sumArea, false},
        {Make<DefSSRSDPlot>(), rsd, rsdArea, false},   {Make<DefSSOverallRSD>(), rsd, rsdArea, false},
        {Make<DefSSPeakPlot>(), peak, peakArea, true}, {Make<DefMatchPlot>(), match, matchArea, true}};
    for (Case& c : cases) {
        const char* name = c.def->GetRuntimeClass()->m_lpszClassName;
        PageDriver page(c.def.get(), RUNTIME_CLASS(PgPeak));
        EXPECT_EQ(page.Enabled(kFirstFlag), c.firstFlagEnabled) << name;
        // The flag must start checked, otherwise the click would turn it on and the 0 expected
        // after Apply would be wrong.
        EXPECT_TRUE(page.Checked(kLastFlag)) << name;
        page.Click(kLastFlag);
        EXPECT_EQ(page.Paints(), 0) << name << ": the data changed, the look did not";
        // The change mark is set by the click, before Apply.
        EXPECT_EQ(c.def->m_changed, 1) << name;
        page.Type(kSmallestArea, "55");
        ASSERT_TRUE(page.Apply()) << name;
        EXPECT_EQ(*c.lastFlag(c.def.get()), 0) << name;
        EXPECT_DOUBLE_EQ(c.smallestArea(c.def.get()), 55.0) << name;
    }
}

TEST(PgPeakTest, ASubclassOfAServedClassIsNotServed) {
    DefLCCalPtTable derived;
    // DefLCCalPtTable derives from DefTable, yet the lookup yields null flags for it, as it does
    // for a null definition. Callers therefore have to expect an empty block.
    EXPECT_EQ(PgPeak::FindBlock(&derived).flags, nullptr);
    EXPECT_EQ(PgPeak::FindBlock(nullptr).flags, nullptr);
    DefTable table;
    // The block points into the definition itself, so writing through it changes the table's own
    // settings.
    EXPECT_EQ(PgPeak::FindBlock(&table).flags, table.m_peakReject.accept);
}

TEST(PgPeakTest, TheNextReportLeavesOutThePeaksBelowTheNewSmallestArea) {
    UseHostStrings();
    SqlConnection db;
    OpenResultsDatabase(db);
    RgRepGen gen;
    gen.m_dbClass = DbResult;
    gen.m_ids.Add(1);
    auto* def = new DefTable("peaks");
    // Two peak fields become the table's columns; the names looked for below come from the drawn
    // cells.
    for (UINT id : {30623u, 30631u}) {
        FieldCol col(Peak::m_fields.GetCurrent()->GetDef(id));
        def->GetColDefs().Add(new ColDef(&col, 1, 0, 0, -1));
    }
    def->m_size = CSize(7500, 9000);
    GrpTable group(def);
    group.SetAssist(&gen);
    // Drawn first with the default selection, to prove that the peak is there before the limit is
    // raised.
    EXPECT_TRUE(Has(DrawOnScreen(group), "Theobromine")) << "area 50";
    {
        PageDriver page(def, RUNTIME_CLASS(PgPeak));
        // The new limit lies between the two peaks: area 50 falls below 55 and is left out, area
        // 100 stays.
        page.Type(kSmallestArea, "55");
        ASSERT_TRUE(page.Apply());
    }
    // The same group is drawn again, so it has to respond to a definition edited after its first
    // drawing.
    const auto texts = DrawOnScreen(group);
    EXPECT_FALSE(Has(texts, "Theobromine"));
    EXPECT_TRUE(Has(texts, "Caffeine")) << "area 100";
    // The connection is a local object about to be destroyed, so it must not remain the current
    // one for later tests.
    SqlConnection::SetCurrent(nullptr);
}
