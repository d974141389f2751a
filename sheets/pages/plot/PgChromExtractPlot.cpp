#include "sheets/pages/plot/PgChromExtractPlot.h"

IMPLEMENT_PREVIEW_PAGE(PgChromExtractPlot, 16260)
IMPLEMENT_PREVIEW_PAGE(PgSpectExtractPlot, 16840)
IMPLEMENT_PREVIEW_PAGE(PgExtractTable, 16842)
