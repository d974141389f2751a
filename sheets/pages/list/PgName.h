// The report group name page: the name of a definition and its saving as a named report group.
#pragma once

#include "sheets/MPreviewPage.h"

class PgName : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgName)
};
