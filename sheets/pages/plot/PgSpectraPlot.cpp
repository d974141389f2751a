#include "sheets/pages/plot/PgSpectraPlot.h"

IMPLEMENT_PREVIEW_PAGE(PgSpectraPlot, 16651)
IMPLEMENT_PREVIEW_PAGE(PgSpectraTable, 16844)
