// The contour levels page of contour and three-dimensional plots.
#pragma once

#include "sheets/MPreviewPage.h"

class PgContour : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgContour)
};
