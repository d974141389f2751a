// The overlay page: how the curves of a plot are stacked or overlaid.
#pragma once

#include "sheets/MPreviewPage.h"

class PgOverlay : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgOverlay)
};
