/*
 * Registers the run-time class information for PlotLimit and its array.
 */
#include "report/plots/suitability/PlotLimit.h"

IMPLEMENT_DYNAMIC(PlotLimit, CObject)
IMPLEMENT_DYNAMIC(PlotLimits, MObArray)
