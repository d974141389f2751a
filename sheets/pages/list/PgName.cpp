#include "sheets/pages/list/PgName.h"

IMPLEMENT_PREVIEW_PAGE(PgName, 16072)
