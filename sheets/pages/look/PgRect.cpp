#include "sheets/pages/look/PgRect.h"

IMPLEMENT_PREVIEW_PAGE(PgRect, 16498)
