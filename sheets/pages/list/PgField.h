// The field object page: one database value placed on a report page, with its label and format.
#pragma once

#include "sheets/MPreviewPage.h"

class PgField : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgField)
};
