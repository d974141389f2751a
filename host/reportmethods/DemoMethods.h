// The stored methods of the demo database that the "Methods report" lists: an export method,
// instrument methods of several instrument types and a method set.
#pragma once

namespace zvr::host {

// Stores them in the current database, in project `projectId`; false when storing failed.
bool AddDemoListedMethods(int projectId);

} // namespace zvr::host
