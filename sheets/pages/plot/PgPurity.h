// The peak purity, library match, pattern and triple plot pages.
#pragma once

#include "sheets/MPreviewPage.h"

class PgPurity : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPurity)
};

class PgMatchPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgMatchPlot)
};

class PgPatternPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPatternPlot)
};

class PgTriplePlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgTriplePlot)
};
