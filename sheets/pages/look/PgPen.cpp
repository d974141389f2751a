#include "sheets/pages/look/PgPen.h"

IMPLEMENT_PREVIEW_PAGE(PgPen, 16010)
