/*
 * Defines the lists' run-time class data; CPtrList lacks serial support.
 */
#include "platform/mfc/CObList.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
