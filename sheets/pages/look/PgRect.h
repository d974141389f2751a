// The rectangle object page: the pen and the fill of a rectangle placed on a report page.
#pragma once

#include "sheets/MPreviewPage.h"

class PgRect : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgRect)
};
