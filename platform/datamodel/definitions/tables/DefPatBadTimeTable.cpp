/*
 * Registers the class for archiving; the Serialize inherited from DefTable does the storing.
 */
#include "platform/datamodel/definitions/tables/DefPatBadTimeTable.h"

IMPLEMENT_SERIAL(DefPatBadTimeTable, DefTable, DrawDef::Schema)
