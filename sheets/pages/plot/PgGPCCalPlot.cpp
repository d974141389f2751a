/*
 * Ties the check boxes of the calibration plot pages to flags in the plot definition being edited.
 * A click only reports a change through OnModified; the values cross in DoDataExchange, first the
 * shared display flags, then the page's own switches. The viscosity-law page adds nothing but a
 * tab title to the GPC page, so a change to that page's template, handlers or exchange reaches
 * both.
 */
#include "sheets/pages/plot/PgGPCCalPlot.h"

#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "sheets/pages/plot/common/DisplayFlags.h"

namespace {

// The pages' own check boxes, beside the display switches.
enum CalPlotIds : int {
    // The ids must equal those of the controls in the dialog templates; the Gpc and Lc names
    // belong to two different templates.
    kGpcShowUnmarked = 17025,
    kGpcShowMarked = 16241,
    kLcShowUnmarked = 16101,
    kLcShowMarked = 16106,
    kLcShowAverages = 16197,
    kLcShowErrorBars = 16110,
};

} // namespace

// --- PgGPCCalPlot ---

IMPLEMENT_PREVIEW_PAGE(PgGPCCalPlot, 16201)

BEGIN_MESSAGE_MAP(PgGPCCalPlot, MPreviewPage)
ON_BN_CLICKED(kShowXTitle, OnModified)
ON_BN_CLICKED(kShowYTitle, OnModified)
ON_BN_CLICKED(kShowLine, OnModified)
ON_BN_CLICKED(kShowPoints, OnModified)
ON_BN_CLICKED(kShowGrid, OnModified)
ON_BN_CLICKED(kShowFrame, OnModified)
ON_BN_CLICKED(kGpcShowUnmarked, OnModified)
ON_BN_CLICKED(kGpcShowMarked, OnModified)
END_MESSAGE_MAP()

void PgGPCCalPlot::DoDataExchange(CDataExchange* pDX) {
    auto* plot = DYNAMIC_DOWNCAST(DefGPCCalPlot, m_pDef);
    // A definition of another class, or none at all, leaves both the controls and the data
    // untouched.
    if (!plot)
        return;
    DDX_DisplayFlags(pDX, *plot, true);
    DDX_Check(pDX, kGpcShowUnmarked, plot->m_showUnmarked);
    DDX_Check(pDX, kGpcShowMarked, plot->m_showMarked);
}

BOOL PgGPCCalPlot::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgGPCCalPlot::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}

// --- PgViscLawCalPlot ---

IMPLEMENT_DYNCREATE(PgViscLawCalPlot, PgGPCCalPlot)

PgViscLawCalPlot::PgViscLawCalPlot(DrawDef* def, int flag) : PgGPCCalPlot(def, flag) {
    // The property sheet takes the tab's caption from pszTitle only while PSP_USETITLE is set;
    // without the flag the tab would show the caption of the template shared with the GPC page.
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = "Visc Law Calibration";
}

// Dynamic creation needs a constructor without arguments, so this one passes a null definition on.
PgViscLawCalPlot::PgViscLawCalPlot() : PgViscLawCalPlot(nullptr, 1) {}

// --- PgLCCalPlot ---

IMPLEMENT_PREVIEW_PAGE(PgLCCalPlot, 16194)

BEGIN_MESSAGE_MAP(PgLCCalPlot, MPreviewPage)
ON_BN_CLICKED(kShowXTitle, OnModified)
ON_BN_CLICKED(kShowYTitle, OnModified)
ON_BN_CLICKED(kShowLine, OnModified)
ON_BN_CLICKED(kShowPoints, OnModified)
ON_BN_CLICKED(kShowGrid, OnModified)
ON_BN_CLICKED(kShowFrame, OnModified)
ON_BN_CLICKED(kLcShowUnmarked, OnModified)
ON_BN_CLICKED(kLcShowMarked, OnModified)
ON_BN_CLICKED(kLcShowAverages, OnModified)
ON_BN_CLICKED(kLcShowErrorBars, OnModified)
END_MESSAGE_MAP()

void PgLCCalPlot::DoDataExchange(CDataExchange* pDX) {
    auto* plot = DYNAMIC_DOWNCAST(DefLCCalPlot, m_pDef);
    if (!plot)
        return;
    DDX_DisplayFlags(pDX, *plot, true);
    DDX_Check(pDX, kLcShowUnmarked, plot->m_showUnmarked);
    DDX_Check(pDX, kLcShowMarked, plot->m_showMarked);
    DDX_Check(pDX, kLcShowAverages, plot->m_showAverages);
    DDX_Check(pDX, kLcShowErrorBars, plot->m_showErrorBars);
}

BOOL PgLCCalPlot::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgLCCalPlot::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}
