// The picture page: the picture placed on a report page, with a sample of it.
#pragma once

#include "sheets/MPreviewPage.h"

class PgBitmap : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgBitmap)
};
