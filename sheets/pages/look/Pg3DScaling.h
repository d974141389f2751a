// The scaling page of three-dimensional plots: the limits of their three axes.
#pragma once

#include "sheets/MPreviewPage.h"

class Pg3DScaling : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(Pg3DScaling)
};
