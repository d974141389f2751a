#include "sheets/pages/plot/PgOverlay.h"

IMPLEMENT_PREVIEW_PAGE(PgOverlay, 16139)
