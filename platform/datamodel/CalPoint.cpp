/*
 * Defines the MFC run-time class data; CalPoint alone cannot be created dynamically.
 */
#include "platform/datamodel/CalPoint.h"

IMPLEMENT_DYNAMIC(CalPoint, CObject)
IMPLEMENT_DYNCREATE(CalPointLC, CalPoint)
IMPLEMENT_DYNCREATE(CalPointGPC, CalPoint)
IMPLEMENT_DYNCREATE(CalAvg, CObject)
