#include "sheets/pages/list/PgText.h"

IMPLEMENT_PREVIEW_PAGE(PgText, 16544)
