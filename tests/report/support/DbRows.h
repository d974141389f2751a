// Test helpers of the report tests for the current database: the ids a query selects, a
// statement that must succeed, and the values of an id array.
#pragma once

#include "platform/framework/types/Ids.h"

#include <string>
#include <vector>

namespace zvr::test {

// The first column of every row `sql` selects, in order; none when the query fails.
std::vector<UINT> IdsOf(const std::string& sql);
// Runs `sql`, which must succeed (a failure of the calling test otherwise).
void Exec(const std::string& sql);
// The ids of `ids`, in order.
std::vector<UINT> Values(const Ids& ids);

} // namespace zvr::test
