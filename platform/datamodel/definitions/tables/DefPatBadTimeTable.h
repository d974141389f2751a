// DefPatBadTimeTable: the definition of the table of the time regions in which a pattern
// match's sample leaves the pattern's limits, one row per region. Its columns name fields
// of PatMatchRegionResult::GetOutOfBoundsFieldDefs().
//
// Archive (schema 1): the DefTable part only.
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"

class DefPatBadTimeTable : public DefTable {
    DECLARE_SERIAL(DefPatBadTimeTable)
public:
    DefPatBadTimeTable() : DefPatBadTimeTable(nullptr) {}
    explicit DefPatBadTimeTable(char const* name) : DefTable(name) {}
};
