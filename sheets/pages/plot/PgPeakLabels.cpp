#include "sheets/pages/plot/PgPeakLabels.h"

IMPLEMENT_PREVIEW_PAGE(PgPeakLabels, 17212)
