// The calibration plot pages: which parts of a calibration curve plot are drawn.
#pragma once

#include "sheets/MPreviewPage.h"

class PgGPCCalPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgGPCCalPlot)
public:
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};

// The calibration page of viscosity-law calibration plots: the GPC calibration page under its own tab.
class PgViscLawCalPlot : public PgGPCCalPlot {
    DECLARE_DYNCREATE(PgViscLawCalPlot)
public:
    PgViscLawCalPlot(DrawDef* def, int flag);

protected:
    PgViscLawCalPlot();
};

class PgLCCalPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgLCCalPlot)
public:
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
