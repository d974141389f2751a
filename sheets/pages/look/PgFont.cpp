#include "sheets/pages/look/PgFont.h"

IMPLEMENT_PREVIEW_PAGE(PgFont, 16009)
