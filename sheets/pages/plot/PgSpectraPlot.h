// The spectra plot and spectra table pages.
#pragma once

#include "sheets/MPreviewPage.h"

class PgSpectraPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSpectraPlot)
};

class PgSpectraTable : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSpectraTable)
};
