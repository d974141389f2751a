// The extract pages: the chromatogram and spectrum extracts of an extract plot or table.
#pragma once

#include "sheets/MPreviewPage.h"

class PgChromExtractPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgChromExtractPlot)
};

class PgSpectExtractPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSpectExtractPlot)
};

class PgExtractTable : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgExtractTable)
};
