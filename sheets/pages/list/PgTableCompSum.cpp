#include "sheets/pages/list/PgTableCompSum.h"

IMPLEMENT_PREVIEW_PAGE(PgTableCompSum, 16613)
