#include "sheets/pages/list/PgLegend.h"

IMPLEMENT_PREVIEW_PAGE(PgLegend, 16645)
