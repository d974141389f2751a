// DemoSetup: the demo database that --make-demo asks for, made whole or not at all, so that a
// build that fails, is cancelled, is killed or runs beside another never leaves a half database
// for the next run to take as the demo. A database file is built in a folder of its own beside
// its final name, with the demo's report methods, and moved under that name when whole; a
// server's database is built in place in one transaction, which the server undoes whole when the
// build does not end.
#pragma once

#include "host/demo/DemoDatabase.h"

#include <string>

namespace zvr::host {

// Makes the demo database at `path` (and its system schema beside it); neither may exist, and what
// stands there instead is never replaced. A server database, which must have no schema yet, is
// built in place, in one transaction. False with the reason in `error`.
bool MakeDemoDatabase(const std::string& path, const zvr::demo::DemoOptions& options, std::string& error);

// Whether the current database holds the demo's report methods.
bool IsDemoDatabase();

} // namespace zvr::host
