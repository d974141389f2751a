// The files of a database that no output of a host may replace: the database file and its system
// schema beside it, whatever name or link an output reaches them by. Both hosts keep every file they
// write off them.
#pragma once

#include <string>

namespace zvr::host {

// From now on no output of the process replaces the database file `database` or its system schema;
// nothing for a server's connection string, or for a file not there yet.
void ProtectDatabaseFiles(const std::string& database);
// Whether `output` names a file that ProtectDatabaseFiles protects, or leads to one by links; then
// `error` says that it is refused.
bool IsDatabaseFile(const std::string& output, std::string& error);

} // namespace zvr::host
