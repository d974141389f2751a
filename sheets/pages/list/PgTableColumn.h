// The table layout page of an interactive table: hidden and fixed columns and automatic widths.
#pragma once

#include "sheets/MPreviewPage.h"

class PgTableColumn : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgTableColumn)
};
