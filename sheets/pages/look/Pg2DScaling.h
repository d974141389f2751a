// The axis scaling and rotation pages of two-dimensional plots: the limits, automatic flags and
// normalisation of the axes, and the quarter turn of the whole plot.
#pragma once

#include "sheets/MPreviewPage.h"

class Pg2DScaling : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(Pg2DScaling)
};

class PgRotation : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgRotation)
};
