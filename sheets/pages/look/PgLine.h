// The line object page: the pen and the kind of a line placed on a report page.
#pragma once

#include "sheets/MPreviewPage.h"

class PgLine : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgLine)
};
