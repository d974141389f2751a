// The molecular-weight distribution pages: distribution, viscosity-law and light-scattering plots
// and the distribution table.
#pragma once

#include "sheets/MPreviewPage.h"

class PgGPCGenDistPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgGPCGenDistPlot)
};

class PgGPCDistPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgGPCDistPlot)
};

class PgGPCVLawPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgGPCVLawPlot)
};

class PgGPCLSConformPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgGPCLSConformPlot)
};

class PgGPCLSRayPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgGPCLSRayPlot)
};

class PgGPCLSDebeyePlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgGPCLSDebeyePlot)
};

class PgGPCDistTable : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgGPCDistTable)
};
