// The calibration plot pages: what a calibration curve plot shows.
#pragma once

#include "sheets/MPreviewPage.h"

class PgGPCCalPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgGPCCalPlot)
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
};
