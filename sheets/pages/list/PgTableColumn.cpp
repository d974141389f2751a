#include "sheets/pages/list/PgTableColumn.h"

IMPLEMENT_PREVIEW_PAGE(PgTableColumn, 16007)
