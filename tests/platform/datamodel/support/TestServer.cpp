/*
 * Makes and drops PostgreSQL databases for tests over one administrative connection, and opens a
 * loopback port that never answers. Requests for a database go through a single ServerAdmin, which
 * is made at first use, keeps the name of each database it hands out, and drops them when the
 * program ends. Callers get back a connection string: the server's own, with the new database's
 * name put in. An advisory lock on the server lets only one program at a time look for a template
 * and build it.
 */
#include "tests/platform/datamodel/support/TestServer.h"

#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/database/SqlCursor.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace zvr::test {

namespace {

// Held while a template is made, so that test programs running side by side make it once.
constexpr int kTemplateLock = 74201;

// `conninfo` with the database `name` in place of its own.
std::string WithDatabase(const std::string& conninfo, const std::string& name) {
    const size_t authority = conninfo.find("://");
    const size_t path = conninfo.find('/', authority == std::string::npos ? 0 : authority + 3);
    if (path == std::string::npos)
        return conninfo + "/" + name;
    const size_t end = conninfo.find('?', path);
    return conninfo.substr(0, path + 1) + name + (end == std::string::npos ? "" : conninfo.substr(end));
}

// A connection to the server's own database, for making and dropping databases, with the
// names of those made by this program.
class ServerAdmin {
public:
    ServerAdmin() {
        if (m_db.Open(TestServer().c_str()) != 0)
            ADD_FAILURE() << "cannot connect to the test server " << std::string(m_db.DisplayName());
        // If opening has made this the current connection, it is withdrawn, so that code relying
        // on SqlConnection::Current() does not run its statements on the server's own database.
        if (SqlConnection::Current() == &m_db)
            SqlConnection::SetCurrent(nullptr);
    }
    ~ServerAdmin() {
        // This runs while m_db is still open, as members are destroyed after the destructor's
        // body. FORCE ends sessions that tests have left connected, which would otherwise make the
        // drop fail.
        for (const std::string& name : m_made)
            Run("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }

    bool Run(const std::string& sql) {
        SqlCursor cursor(&m_db);
        return cursor.Statement(sql.c_str()) == 0 && cursor.Execute() == 0;
    }
    // A query that fails gives false as well, just as a missing database does.
    bool Exists(const std::string& name) {
        SqlCursor cursor(&m_db);
        const CString wanted = name.c_str();
        int count = 0;
        return cursor.Statement("SELECT count(*) FROM pg_database WHERE datname = :name") == 0 &&
               cursor.Invar(":name", &wanted) == 0 && cursor.Outvar(1, &count) == 0 &&
               cursor.Execute() == 0 && cursor.Fetch() == 0 && count > 0;
    }
    std::string Make(const std::string& from) {
        // The process id keeps programs running side by side apart, and the count keeps this
        // program's names apart: process 812, with two made, gets zvr_t812_3.
        const std::string name = "zvr_t" + std::to_string(getpid()) + "_" + std::to_string(m_made.size() + 1);
        if (!Run("CREATE DATABASE " + name + (from.empty() ? "" : " TEMPLATE " + from)))
            ADD_FAILURE() << "cannot make the test database " << name;
        m_made.push_back(name);
        return WithDatabase(TestServer(), name);
    }

private:
    SqlConnection m_db;
    std::vector<std::string> m_made;
};

ServerAdmin& Admin() {
    static ServerAdmin admin;
    return admin;
}

} // namespace

const std::string& TestServer() {
    // The environment is read once, at the first call; an unset variable and an empty one both
    // give an empty string.
    static const std::string server = [] {
        const char* value = std::getenv("ZVR_TEST_DATABASE");
        return std::string(value ? value : "");
    }();
    return server;
}

std::string NewServerDatabase() {
    return Admin().Make("");
}

// `name` goes unquoted into the SQL, where PostgreSQL folds it to lower case, while Exists
// compares it as written, so it must be a plain lower-case identifier.
std::string CopyOfServerTemplate(const std::string& name,
                                 const std::function<bool(const std::string&)>& build) {
    ServerAdmin& admin = Admin();
    // The lock belongs to the admin connection's session. A second program waits here, then finds
    // the template made and skips the build.
    admin.Run("SELECT pg_advisory_lock(" + std::to_string(kTemplateLock) + ")");
    if (!admin.Exists(name)) {
        // Made under another name and renamed when whole, so a failed build leaves no template.
        const std::string building = name + "_" + std::to_string(getpid());
        admin.Run("DROP DATABASE IF EXISTS " + building);
        admin.Run("CREATE DATABASE " + building);
        // `build` must have closed its connections when it returns, as PostgreSQL does not rename
        // a database that has other sessions.
        if (build(WithDatabase(TestServer(), building)))
            admin.Run("ALTER DATABASE " + building + " RENAME TO " + name);
        else
            admin.Run("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
    }
    admin.Run("SELECT pg_advisory_unlock(" + std::to_string(kTemplateLock) + ")");
    return admin.Make(name);
}

SilentServer::SilentServer() {
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in `address` is still 0, so bind lets the system pick a free one; getsockname then
    // writes the chosen port back into `address`.
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_socket, SOMAXCONN) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ADD_FAILURE() << "cannot listen on the loopback";
    m_port = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
    if (m_socket >= 0)
        ::close(m_socket);
}

std::string SilentServer::Database(const std::string& query) const {
    return "postgresql://lab@127.0.0.1:" + std::to_string(m_port) + "/lab" + query;
}

} // namespace zvr::test
