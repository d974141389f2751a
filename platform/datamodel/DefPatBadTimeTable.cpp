#include "platform/datamodel/DefPatBadTimeTable.h"

IMPLEMENT_SERIAL(DefPatBadTimeTable, DefTable, 1)
