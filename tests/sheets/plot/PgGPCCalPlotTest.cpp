// The calibration plot pages: their switches reach the definition on Apply without repainting before, and
// the viscosity-law page's own tab title.
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "sheets/pages/plot/PgGPCCalPlot.h"

#include <gtest/gtest.h>

using zvr::test::PageDriver;

// Drives two calibration plot pages through a PageDriver bound to a definition on the stack.
// Clicks alter only the page's controls, and Apply then writes them into the definition, so the
// first test reads the same member before and after that step. The second test repeats one
// sequence over two pairs of definition and page.
TEST(PgGPCCalPlotTest, SwitchesWaitForApply) {
    DefLCCalPlot def;
    PageDriver page(&def, RUNTIME_CLASS(PgLCCalPlot));
    page.Click(16057);
    page.Click(16110);
    EXPECT_EQ(page.Paints(), 0);
    EXPECT_EQ(def.m_showErrorBars, 1) << "not before Apply";
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(def.m_grid, 1);
    EXPECT_EQ(def.m_showErrorBars, 0);
}

TEST(PgGPCCalPlotTest, AViscosityLawSheetTitlesItsCalibrationTabItself) {
    struct Case {
        DefGPCCalPlot* def;
        CRuntimeClass* page;
        const char* title;
    };
    DefGPCCalPlot gpc;
    DefGPCViscCalPlot visc;
    // DefGPCViscCalPlot converts to DefGPCCalPlot*, so m_showUnmarked can be checked the same way
    // for both rows.
    for (const Case& c : {Case{&gpc, RUNTIME_CLASS(PgGPCCalPlot), "Calibration"},
                          Case{&visc, RUNTIME_CLASS(PgViscLawCalPlot), "Visc Law Calibration"}}) {
        PageDriver page(c.def, c.page);
        EXPECT_EQ(page.Page()->GetCaption(), CString(c.title));
        page.Click(17025);
        ASSERT_TRUE(page.Apply());
        EXPECT_EQ(c.def->m_showUnmarked, 0) << c.title;
    }
}
