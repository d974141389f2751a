// The peak selection page: which peaks a definition draws or lists.
#pragma once

#include "sheets/MPreviewPage.h"

class PgPeak : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPeak)
};
