// The demo database on the test server, with the report methods the command stores when it
// makes the demo, for the tests that run reports on a server.
#pragma once

#include <string>

namespace zvr::test {

// A new server database with the demo data (seed 1) and its report methods: its connection
// string.
std::string ServerDemoWithReports();

// The number of rows of `table` in `database`; -1 when it cannot be read.
int RowCount(const std::string& database, const char* table);

} // namespace zvr::test
