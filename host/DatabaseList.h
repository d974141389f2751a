// The listing of --list: the results and chromatograms of the current database.
#pragma once

#include <cstdio>

namespace zvr::host {

// Prints the listing to `out`; false when the database could not be read.
bool PrintDatabaseList(std::FILE* out);

} // namespace zvr::host
