#include "sheets/pages/plot/PgPeak.h"

IMPLEMENT_PREVIEW_PAGE(PgPeak, 16835)
