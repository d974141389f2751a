#include "sheets/pages/list/PgOrderBy.h"

IMPLEMENT_PREVIEW_PAGE(PgOrderBy, 16618)
