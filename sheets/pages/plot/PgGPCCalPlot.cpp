#include "sheets/pages/plot/PgGPCCalPlot.h"

IMPLEMENT_PREVIEW_PAGE(PgGPCCalPlot, 16201)
IMPLEMENT_DYNCREATE(PgViscLawCalPlot, PgGPCCalPlot)
PgViscLawCalPlot::PgViscLawCalPlot(DrawDef* def, int flag) : PgGPCCalPlot(def, flag) {}
PgViscLawCalPlot::PgViscLawCalPlot() : PgViscLawCalPlot(nullptr, 1) {}

IMPLEMENT_PREVIEW_PAGE(PgLCCalPlot, 16194)
