// A small results database in memory for the report groups that query rows: two 2-D
// results, result 1 with Theobromine (1.5 min, area 50, amount 5), Caffeine (2.0, 100, 10)
// and an unnamed peak (3.0, 20, 2); result 2 with Theobromine (1.6, 60, 6) and Caffeine
// (2.1, 110, 12). Result 2's area is faulted as a whole, its Caffeine amount on the peak.
#pragma once

#include "platform/framework/database/SqlConnection.h"

namespace zvr::test {

// Opens `db` in memory with the schema and the rows above, and makes it current.
void OpenResultsDatabase(SqlConnection& db);

} // namespace zvr::test
