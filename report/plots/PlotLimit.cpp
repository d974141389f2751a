/*
 * Gives both limit classes MFC run-time type information, without serialization support.
 */
#include "report/plots/PlotLimit.h"

IMPLEMENT_DYNAMIC(PlotLimit, CObject)
IMPLEMENT_DYNAMIC(PlotLimits, MObArray)
