// The component summary page: a table summarised by one component field.
#pragma once

#include "sheets/MPreviewPage.h"

class PgTableCompSum : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgTableCompSum)
};
