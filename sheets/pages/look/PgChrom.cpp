#include "sheets/pages/look/PgChrom.h"

IMPLEMENT_PREVIEW_PAGE(PgChrom, 16028)
