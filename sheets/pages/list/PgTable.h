// The table columns page: the fields a table shows as its columns, chosen from a field tree.
#pragma once

#include "sheets/MPreviewPage.h"

class PgTable : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgTable)
};
