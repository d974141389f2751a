#include "sheets/pages/list/PgTable.h"

IMPLEMENT_PREVIEW_PAGE(PgTable, 16063)
