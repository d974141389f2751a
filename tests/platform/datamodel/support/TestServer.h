// Test databases on a PostgreSQL server: when ZVR_TEST_DATABASE holds a connection string, the
// tests' database fixtures make their databases there (each a new database of its own, dropped
// when the program ends) instead of in memory or in a file.
#pragma once

#include <functional>
#include <string>

namespace zvr::test {

// The server's connection string; empty when the tests run on SQLite.
const std::string& TestServer();

// A new, empty database on the server: its connection string.
std::string NewServerDatabase();

// A new database on the server, a copy of the template `name`, which `build` (given the
// template's connection string; false when it failed) makes first when no test program has
// made it yet.
std::string CopyOfServerTemplate(const std::string& name,
                                 const std::function<bool(const std::string&)>& build);

} // namespace zvr::test
