// The fonts page: the fonts of a definition, by number, with a sample of each.
#pragma once

#include "sheets/MPreviewPage.h"

class PgFont : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgFont)
};
