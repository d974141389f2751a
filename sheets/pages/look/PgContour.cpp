#include "sheets/pages/look/PgContour.h"

IMPLEMENT_PREVIEW_PAGE(PgContour, 16192)
