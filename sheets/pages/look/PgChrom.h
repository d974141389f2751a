// The chromatogram options page: what a chromatogram plot draws besides its trace.
#pragma once

#include "sheets/MPreviewPage.h"

class PgChrom : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgChrom)
};
