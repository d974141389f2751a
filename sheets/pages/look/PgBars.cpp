#include "sheets/pages/look/PgBars.h"

IMPLEMENT_PREVIEW_PAGE(PgBars, 16837)
