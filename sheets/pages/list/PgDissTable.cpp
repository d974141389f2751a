#include "sheets/pages/list/PgDissTable.h"

IMPLEMENT_PREVIEW_PAGE(PgDissTable, 17218)
