// The bars page: how bar plots fill and space their bars.
#pragma once

#include "sheets/MPreviewPage.h"

class PgBars : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgBars)
};
