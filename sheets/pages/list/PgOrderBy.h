// The order-by page: the fields by which report objects are sorted and table rows grouped.
#pragma once

#include "sheets/MPreviewPage.h"

class PgOrderBy : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgOrderBy)
};
