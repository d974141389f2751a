#include "sheets/pages/plot/PgGPCCalPlot.h"

#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "sheets/pages/plot/common/DisplayFlags.h"

// --- PgGPCCalPlot ---

IMPLEMENT_PREVIEW_PAGE(PgGPCCalPlot, 16201)

BEGIN_MESSAGE_MAP(PgGPCCalPlot, MPreviewPage)
ON_BN_CLICKED(16065, OnModified)
ON_BN_CLICKED(16042, OnModified)
ON_BN_CLICKED(16047, OnModified)
ON_BN_CLICKED(16051, OnModified)
ON_BN_CLICKED(16057, OnModified)
ON_BN_CLICKED(16061, OnModified)
ON_BN_CLICKED(17025, OnModified)
ON_BN_CLICKED(16241, OnModified)
END_MESSAGE_MAP()

void PgGPCCalPlot::DoDataExchange(CDataExchange* pDX) {
    auto* plot = DYNAMIC_DOWNCAST(DefGPCCalPlot, m_pDef);
    if (!plot)
        return;
    DDX_DisplayFlags(pDX, *plot, true);
    DDX_Check(pDX, 17025, plot->m_showUnmarked);
    DDX_Check(pDX, 16241, plot->m_showMarked);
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
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = "Visc Law Calibration";
}

PgViscLawCalPlot::PgViscLawCalPlot() : PgViscLawCalPlot(nullptr, 1) {}

// --- PgLCCalPlot ---

IMPLEMENT_PREVIEW_PAGE(PgLCCalPlot, 16194)

BEGIN_MESSAGE_MAP(PgLCCalPlot, MPreviewPage)
ON_BN_CLICKED(16065, OnModified)
ON_BN_CLICKED(16042, OnModified)
ON_BN_CLICKED(16047, OnModified)
ON_BN_CLICKED(16051, OnModified)
ON_BN_CLICKED(16057, OnModified)
ON_BN_CLICKED(16061, OnModified)
ON_BN_CLICKED(16101, OnModified)
ON_BN_CLICKED(16106, OnModified)
ON_BN_CLICKED(16197, OnModified)
ON_BN_CLICKED(16110, OnModified)
END_MESSAGE_MAP()

void PgLCCalPlot::DoDataExchange(CDataExchange* pDX) {
    auto* plot = DYNAMIC_DOWNCAST(DefLCCalPlot, m_pDef);
    if (!plot)
        return;
    DDX_DisplayFlags(pDX, *plot, true);
    DDX_Check(pDX, 16101, plot->m_showUnmarked);
    DDX_Check(pDX, 16106, plot->m_showMarked);
    DDX_Check(pDX, 16197, plot->m_showAverages);
    DDX_Check(pDX, 16110, plot->m_showErrorBars);
}

BOOL PgLCCalPlot::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

BOOL PgLCCalPlot::OnWizardFinish() {
    return MPreviewPage::OnWizardFinish();
}
