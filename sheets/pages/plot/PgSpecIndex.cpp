#include "sheets/pages/plot/PgSpecIndex.h"

IMPLEMENT_PREVIEW_PAGE(PgSpecIndex, 16059)
