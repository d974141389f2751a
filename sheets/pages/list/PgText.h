// The text object page: a free text placed on a report page.
#pragma once

#include "sheets/MPreviewPage.h"

class PgText : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgText)
};
