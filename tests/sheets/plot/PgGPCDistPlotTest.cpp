// The distribution pages: fields chosen by name (the Rayleigh plot's x field too), a stored name that is
// not in the list kept, the first curve required, the marker switches tied to a molecular-weight axis,
// and the table's slice count.
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"
#include "tests/sheets/plot/support/DemoReport.h"
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/win32/user/UserHooks.h"
#include "report/output/RgRepGen.h"
#include "report/plots/chromatograms/GrpGPCDistPlot.h"
#include "sheets/pages/plot/PgGPCDistPlot.h"

#include <gtest/gtest.h>

#include <memory>

using zvr::test::PageDriver;

namespace {

// Exercises the distribution pages by choosing list entries by position and then reading back the
// field names stored in the definition. Choosing a field marks the definition's data as changed at
// once, while the stored values are checked after Apply, which can also refuse. The last test
// carries an edit through to drawn text: the same group is drawn, its definition edited through a
// page, and the group drawn again. The enums tie control ids and list positions to readable names,
// and the expectations depend on those positions matching the lists' order.
enum : int { kY1 = 19006, kY2 = 19007, kY3 = 19011, kX = 19002, kMarkerLines = 16230, kMarkerTicks = 19089 };
// The y list: no field, then the distribution's numbers in field order.
enum : int { kNone = 0, kLogMw = 1, kRetVol = 2, kMw = 3, kHeight = 4 };

} // namespace

TEST(PgGPCDistPlotTest, FieldsAreChosenByNameAndTheDataChanges) {
    DefGPCDistPlot def;
    def.m_yFields[0] = "Weight fraction";
    PageDriver page(&def, RUNTIME_CLASS(PgGPCDistPlot));
    // The stored name is turned back into a list position: "Weight fraction" is entry 4, kHeight.
    EXPECT_EQ(page.Selected(kY1), kHeight);
    page.Choose(kY3, kRetVol);
    // The change mark comes with the choice itself, before Apply, and without a repaint.
    EXPECT_EQ(def.m_changed, 1);
    EXPECT_EQ(page.Paints(), 0);
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(std::string(def.m_yFields[2]), "Retention volume");
    // Applying the third curve must leave the first curve's name as it was.
    EXPECT_EQ(std::string(def.m_yFields[0]), "Weight fraction");
}

TEST(PgGPCDistPlotTest, AStoredNameThatIsNotInTheListIsKept) {
    DefGPCDistPlot def;
    def.m_yFields[0] = "Weight fraction";
    def.m_yFields[1] = "Intrinsic viscosity"; // a field this data system does not list
    PageDriver page(&def, RUNTIME_CLASS(PgGPCDistPlot));
    // CB_ERR is the combo box's answer for no selection, here because the stored name matches no
    // entry.
    EXPECT_EQ(page.Selected(kY2), CB_ERR);
    // An unrelated click gives Apply something to write, so the test shows that an empty selection
    // does not overwrite the stored name.
    page.Click(16227);
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(std::string(def.m_yFields[1]), "Intrinsic viscosity");
}

TEST(PgGPCDistPlotTest, APlotWithoutAFirstOrSecondCurveIsRefused) {
    struct Case {
        CRuntimeClass *defClass, *page;
        int y1, y2;
        // One curve in either place is enough: the second row has only y2 and the fourth only y1,
        // and both are accepted. The three rows with neither curve are refused, each on a
        // different page class.
        bool applied;
    } cases[] = {{RUNTIME_CLASS(DefGPCDistPlot), RUNTIME_CLASS(PgGPCDistPlot), kNone, kNone, false},
                 {RUNTIME_CLASS(DefGPCDistPlot), RUNTIME_CLASS(PgGPCDistPlot), kNone, kMw, true},
                 {RUNTIME_CLASS(DefGPCVLawPlot), RUNTIME_CLASS(PgGPCVLawPlot), kNone, kNone, false},
                 {RUNTIME_CLASS(DefGPCLSConformPlot), RUNTIME_CLASS(PgGPCLSConformPlot), kLogMw, kNone, true},
                 {RUNTIME_CLASS(DefGPCGenDistPlot), RUNTIME_CLASS(PgGPCGenDistPlot), kNone, kNone, false}};
    for (const Case& c : cases) {
        // The definition is created from its runtime class, so one loop can serve unrelated
        // definition types. The unique_ptr is declared before the page and therefore outlives it.
        std::unique_ptr<DrawDef> def(static_cast<DrawDef*>(c.defClass->CreateObject()));
        PageDriver page(def.get(), c.page);
        page.Choose(kY1, c.y1);
        page.Choose(kY2, c.y2);
        // The recorded message boxes outlast a single row, so they are cleared for the count of
        // one below to belong to this Apply.
        zvr::user::MessageBoxes().clear();
        EXPECT_EQ(page.Apply(), c.applied) << c.page->m_lpszClassName << " " << c.y1 << " " << c.y2;
        if (!c.applied) {
            EXPECT_EQ(zvr::user::MessageBoxes().size(), 1u);
            EXPECT_EQ(page.FocusId(), kY1);
        }
    }
}

TEST(PgGPCDistPlotTest, MarkerSwitchesNeedAMolecularWeightAxis) {
    DefGPCGenDistPlot def;
    def.m_xField = "log MW";
    def.m_yFields[0] = "Weight fraction";
    def.m_showMarkerLines = 1;
    PageDriver page(&def, RUNTIME_CLASS(PgGPCGenDistPlot));
    EXPECT_TRUE(page.Enabled(kMarkerLines));
    // Positions in the x list are one lower than in the y enum above: retention volume is 1 here
    // and 2 there, MW is 2 here and 3 there.
    page.Choose(kX, 1); // retention volume
    EXPECT_FALSE(page.Enabled(kMarkerLines));
    EXPECT_FALSE(page.Enabled(kMarkerTicks));
    // Leaving the molecular-weight axis clears the check as well as disabling it. Going back to MW
    // enables the switch but does not restore the check, which is why m_showMarkerLines ends at 0
    // although it started at 1.
    EXPECT_FALSE(page.Checked(kMarkerLines));
    page.Choose(kX, 2); // MW
    EXPECT_TRUE(page.Enabled(kMarkerTicks));
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(std::string(def.m_xField), "MW");
    EXPECT_EQ(def.m_showMarkerLines, 0);
}

// The Rayleigh plot names its x field too, a field it keeps when the list lacks it.
TEST(PgGPCDistPlotTest, TheRayleighPlotsXFieldIsChosenByName) {
    DefGPCLSRayPlot def;
    def.m_xField = "Radius of gyration"; // not in this data system's list
    {
        // This page is confined to a block so that it is gone before a second page is opened on
        // the same definition.
        PageDriver page(&def, RUNTIME_CLASS(PgGPCLSRayPlot));
        EXPECT_EQ(page.Selected(kX), CB_ERR);
        page.Click(16227);
        ASSERT_TRUE(page.Apply());
    }
    EXPECT_EQ(std::string(def.m_xField), "Radius of gyration");
    // Reset so that the mark tested below can come only from the choice of x field.
    def.m_changed = 0;
    PageDriver page(&def, RUNTIME_CLASS(PgGPCLSRayPlot));
    page.Choose(kX, 2);
    EXPECT_EQ(def.m_changed, 1);
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(std::string(def.m_xField), "MW");
}

TEST(PgGPCDistPlotTest, TheSliceCountIsEditedOnlyForANumberOfSlices) {
    DefGPCDistTable def;
    PageDriver page(&def, RUNTIME_CLASS(PgGPCDistTable));
    EXPECT_FALSE(page.Enabled(16238));
    // Selecting this mode sets the change mark and opens the count box, so the click has to come
    // before the typing.
    page.Click(17110);
    EXPECT_TRUE(page.Enabled(16238));
    EXPECT_EQ(def.m_changed, 1);
    page.Type(16238, "50");
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(def.m_sliceMode, DefGPCDistTable::SlicesN);
    EXPECT_EQ(def.m_sliceCount, 50);
}

TEST(PgGPCDistPlotTest, TheNextReportDrawsTheFieldNewlyChosen) {
    zvr::test::DemoReport report({3});
    RgRepGen& gen = report.gen;
    gen.m_dbClass = DbResult;
    gen.m_ids.Add(10); // the demo's size-exclusion run
    auto* def = new DefGPCDistPlot("dist");
    def->m_yFields[0] = "dW/dlogM";
    def->m_altAxis = 1; // the second curve on an axis of its own, titled by its field
    def->m_size = CSize(7500, 3000);
    GrpGPCDistPlot group(def);
    // With "dW/dlogM" as the only curve the text is absent, which makes its later appearance
    // attributable to the edit.
    EXPECT_FALSE(zvr::test::Has(zvr::test::DrawTexts(group, gen), "Weight fraction"));
    {
        PageDriver page(def, RUNTIME_CLASS(PgGPCDistPlot));
        page.Choose(kY2, kHeight);
        ASSERT_TRUE(page.Apply());
    }
    // The mark is still set after Apply and the page's end, ready for the group's next drawing.
    EXPECT_EQ(def->m_changed, 1);
    EXPECT_TRUE(zvr::test::Has(zvr::test::DrawTexts(group, gen), "Weight fraction"));
}
