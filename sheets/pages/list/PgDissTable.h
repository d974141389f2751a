// The dissolution table page: the peak value a dissolution table reports and its summary rows.
#pragma once

#include "sheets/MPreviewPage.h"

class PgDissTable : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgDissTable)
};
