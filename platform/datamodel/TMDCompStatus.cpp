#include "platform/datamodel/TMDCompStatus.h"

IMPLEMENT_DYNCREATE(TMDCompStatus, CObject)
