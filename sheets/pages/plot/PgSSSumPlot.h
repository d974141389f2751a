// The system-suitability summary plot pages: the plotted values and the x axis.
#pragma once

#include "sheets/MPreviewPage.h"

class PgSSSumPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSSSumPlot)
};

class PgSSSumXAxis : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSSSumXAxis)
};
