#include "platform/datamodel/definitions/tables/DefPatBadTimeTable.h"

IMPLEMENT_SERIAL(DefPatBadTimeTable, DefTable, VERSIONABLE_SCHEMA | 2)
