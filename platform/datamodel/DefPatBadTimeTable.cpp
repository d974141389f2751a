/*
 * Registers DefPatBadTimeTable at schema 2, versionable so that Serialize can handle older
 * schemas.
 */
#include "platform/datamodel/DefPatBadTimeTable.h"

IMPLEMENT_SERIAL(DefPatBadTimeTable, DefTable, VERSIONABLE_SCHEMA | 2)
