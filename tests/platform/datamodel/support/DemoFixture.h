// Test databases: the small demo database, built once per test program, and an empty
// database with the schema installed.
#pragma once

#include "platform/framework/database/SqlConnection.h"

#include <string>

namespace zvr::test {

// The path of the small demo database (seed 7), built on first use.
const std::string& SmallDemoPath();

// A fresh temporary directory for one test program.
std::string TempDir();

// Opens `connection` on the small demo database and makes it current.
void OpenDemo(SqlConnection& connection);
// Opens `connection` on an empty in-memory database with the schema, and makes it current.
void OpenEmpty(SqlConnection& connection);

} // namespace zvr::test
