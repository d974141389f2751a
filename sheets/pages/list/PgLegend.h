// The legend page: the fields printed in the legend of a plot or of a pattern-match result.
#pragma once

#include "sheets/MPreviewPage.h"

class PgLegend : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgLegend)
};
