#include "sheets/pages/look/PgBitmap.h"

IMPLEMENT_PREVIEW_PAGE(PgBitmap, 16550)
