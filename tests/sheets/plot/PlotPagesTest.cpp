// Every page of the plot kinds made as the framework makes a page by its class (no definition, flag 1):
// shown, exchanged and committed without a definition, it does nothing and does not crash.
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/mfc/dialogs/CPropertySheet.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/MPreviewPage.h"
#include "sheets/pages/plot/PgChromExtractPlot.h"
#include "sheets/pages/plot/PgGPCCalPlot.h"
#include "sheets/pages/plot/PgGPCDistPlot.h"
#include "sheets/pages/plot/PgInstMth.h"
#include "sheets/pages/plot/PgPeak.h"
#include "sheets/pages/plot/PgPeakLabels.h"
#include "sheets/pages/plot/PgPurity.h"
#include "sheets/pages/plot/PgSSSumPlot.h"
#include "sheets/pages/plot/PgSpecIndex.h"
#include "sheets/pages/plot/PgSpectraPlot.h"

#include <gtest/gtest.h>

// Each page goes through the life it has in a sheet: made, shown, exchanged, left, committed and
// destroyed, with a null definition throughout.
TEST(PlotPagesTest, APageMadeByItsClassHoldsNoDefinitionAndShowsWithoutOne) {
    // No PageDriver is made here to load the templates, so the test must do it before a sheet is
    // created.
    zvr::test::UseSheetResources();
    CRuntimeClass* classes[] = {
        RUNTIME_CLASS(PgPeakLabels),
        RUNTIME_CLASS(PgPeak),
        RUNTIME_CLASS(PgSpectraPlot),
        RUNTIME_CLASS(PgSpectraTable),
        RUNTIME_CLASS(PgSpecIndex),
        RUNTIME_CLASS(PgPurity),
        RUNTIME_CLASS(PgMatchPlot),
        RUNTIME_CLASS(PgPatternPlot),
        RUNTIME_CLASS(PgTriplePlot),
        RUNTIME_CLASS(PgChromExtractPlot),
        RUNTIME_CLASS(PgSpectExtractPlot),
        RUNTIME_CLASS(PgExtractTable),
        RUNTIME_CLASS(PgGPCGenDistPlot),
        RUNTIME_CLASS(PgGPCDistPlot),
        RUNTIME_CLASS(PgGPCVLawPlot),
        RUNTIME_CLASS(PgGPCLSConformPlot),
        RUNTIME_CLASS(PgGPCLSRayPlot),
        RUNTIME_CLASS(PgGPCLSDebeyePlot),
        RUNTIME_CLASS(PgGPCDistTable),
        RUNTIME_CLASS(PgGPCCalPlot),
        RUNTIME_CLASS(PgViscLawCalPlot),
        RUNTIME_CLASS(PgLCCalPlot),
        RUNTIME_CLASS(PgSSSumPlot),
        RUNTIME_CLASS(PgSSSumXAxis),
        RUNTIME_CLASS(PgInstMth),
        RUNTIME_CLASS(PgProcMth),
        RUNTIME_CLASS(PgMthSet),
        RUNTIME_CLASS(PgSampleSetMth),
        RUNTIME_CLASS(PgExportMth),
        RUNTIME_CLASS(PgManTune),
        RUNTIME_CLASS(PgCompStatus),
        RUNTIME_CLASS(PgInfo),
        RUNTIME_CLASS(PgVial),
        RUNTIME_CLASS(PgPlate),
        RUNTIME_CLASS(PgDissPlot),
    };
    for (CRuntimeClass* cls : classes) {
        // The cast is unchecked, so a class may join the list only if it derives from
        // MPreviewPage.
        auto* page = static_cast<MPreviewPage*>(cls->CreateObject());
        ASSERT_NE(page, nullptr) << cls->m_lpszClassName;
        EXPECT_EQ(page->Def(), nullptr) << cls->m_lpszClassName;
        CPropertySheet sheet("Wizard");
        sheet.AddPage(page);
        ASSERT_TRUE(sheet.Create()) << cls->m_lpszClassName;
        EXPECT_TRUE(::IsWindow(page->m_hWnd)) << cls->m_lpszClassName;
        // With TRUE the data goes from the controls to the page; a false result would mean that
        // the exchange refused an empty page.
        EXPECT_TRUE(page->UpdateData(TRUE)) << cls->m_lpszClassName;
        EXPECT_TRUE(page->OnKillActive()) << cls->m_lpszClassName;
        // Commit follows a successful OnKillActive, the order in which a sheet closes its active
        // page.
        page->OnOK();
        // The windows go first, while the page object still exists. The sheet does not delete a
        // page added to it, so the test does.
        sheet.DestroyWindow();
        delete page;
    }
    // PageDriver's destructor normally resets the recorded input and messages; without one the
    // test does it, so nothing carries over to the next.
    zvr::user::ResetForTest();
}
