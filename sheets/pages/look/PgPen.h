// The pens page: the colour, style and width of each pen a definition draws with.
#pragma once

#include "sheets/MPreviewPage.h"

class PgPen : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPen)
};
