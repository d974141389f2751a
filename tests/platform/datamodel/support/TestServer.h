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

// A server that never answers: a socket on the loopback that takes connections (the system
// accepts them for it) and reads and says nothing, as a stalled server does.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // A connection string to a database on it, with the query `query` ("?..." or empty).
    std::string Database(const std::string& query = {}) const;

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace zvr::test
