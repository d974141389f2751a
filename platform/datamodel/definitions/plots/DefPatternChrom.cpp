#include "platform/datamodel/definitions/plots/DefPatternChrom.h"

IMPLEMENT_SERIAL(DefPatternChrom, DefChrom, VERSIONABLE_SCHEMA | DrawDef2D::LegendSchema)
