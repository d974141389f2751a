// The spectrum index page: the spectra and the chromatogram of a spectrum index plot.
#pragma once

#include "sheets/MPreviewPage.h"

class PgSpecIndex : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSpecIndex)
};
