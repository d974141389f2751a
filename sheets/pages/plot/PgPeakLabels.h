// The peak label page: what is written at the peaks of a plot.
#pragma once

#include "sheets/MPreviewPage.h"

class PgPeakLabels : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPeakLabels)
};
