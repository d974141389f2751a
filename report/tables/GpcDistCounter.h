// GpcDistCounter: counts the GPC peaks with a calculated distribution among a list of
// results, in the database, in one statement that takes the list as a bound value: it writes
// nothing, so it counts inside a report's read-only snapshot and on a read-only database.
#pragma once

#include "platform/framework/types/Ids.h"

class GpcDistCounter {
public:
    // The count (a result given twice counts once), or the database's status made negative
    // when the statement failed.
    int Count(const Ids& results);
};
