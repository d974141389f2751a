// The listing of --list: the results, chromatograms and report methods of the current database,
// their stored names escaped as messages show them.
#pragma once

#include <cstdio>
#include <string>

namespace zvr::host {

// Prints the listing to `out`; false when the database could not be read.
bool PrintDatabaseList(std::FILE* out);
// The error of a report method name that is not stored, with the names that are.
std::string UnknownReportMethod(const std::string& name);

} // namespace zvr::host
