#include "sheets/pages/look/PgLine.h"

IMPLEMENT_PREVIEW_PAGE(PgLine, 16472)
