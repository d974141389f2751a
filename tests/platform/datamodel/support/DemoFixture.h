// Test databases: the small demo database, built once per test program, and an empty
// database with the schema installed.
#pragma once

#include "host/demo/DemoDatabase.h"
#include "platform/framework/database/SqlConnection.h"

#include <string>

namespace zvr::test {

// The path of the small demo database (seed 7), built on first use; on a test server (see
// TestServer.h), the connection string of a database of its own with the same data.
const std::string& SmallDemoPath();

// A demo database made with `options`: at `path`, or on the test server (see TestServer.h) a
// database of its own with the same data; its path or connection string.
std::string MadeDemo(const std::string& path, const demo::DemoOptions& options);

// A fresh temporary directory for one test program.
std::string TempDir();

// The number the query `sql` gives on `database` (a path or a connection string), read on a
// connection of its own; -1 when it cannot be read.
int QueryNumber(const std::string& database, const std::string& sql);

// Opens `connection` on the small demo database and makes it current.
void OpenDemo(SqlConnection& connection);
// Opens `connection` on an empty database with the schema (in memory, or a new database on the
// test server), and makes it current.
void OpenEmpty(SqlConnection& connection);

} // namespace zvr::test
