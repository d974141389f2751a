// PgSession: one connection to a PostgreSQL server, with the statements it has prepared. A
// statement's text is prepared once per session and run again by name, so the server parses
// and plans it once.
#pragma once

#include "platform/framework/database/server/PgConnectAhead.h"
#include "platform/framework/database/server/PgLibrary.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zvr::sql {

class PgSession {
public:
    // A statement prepared in this session: its name, the types the server gave its
    // parameters, and its number of result columns.
    struct Prepared {
        std::string name;
        std::vector<Oid> parameterTypes;
        int columns = 0;
    };

    // Connects with a libpq connection string, or takes the connection begun ahead with it
    // (PgConnectAhead); null with the reason in `error`. Credentials come from the string, the
    // environment or the password file, as libpq reads them.
    static std::unique_ptr<PgSession> Connect(const std::string& conninfo, std::string& error);
    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    const PgLibrary& Pq() const { return m_pq; }
    PGconn* Handle() const { return m_conn; }

    // Runs statements without parameters (transaction control); empty on success, else what
    // failed.
    std::string Exec(const char* sql);
    // The same for a script of statements: inside a transaction a failure undoes the script
    // alone and leaves the transaction usable.
    std::string Script(const char* sql);
    // The statement of `sql` (with $n parameters), prepared on first use; null with the reason
    // in `error`.
    const Prepared* Prepare(const std::string& sql, std::string& error);
    // Counts the times every prepared statement was dropped; a statement prepared before the
    // last drop is prepared again.
    unsigned Generation() const { return m_generation; }

    // Inside a transaction, marks where the next statement begins, so that its failure can be
    // undone alone and leave the transaction usable, as on a database file; empty on success.
    std::string BeginStatement();
    // Undoes the statement begun last, when it failed inside a transaction.
    void UndoStatement();

    bool InTransaction() const;
    // Whether the connection is gone: the server stopped, or closed the session.
    bool Lost() const;
    // The failure of `result` (null when the call could not run at all), in one line, naming
    // a lost connection as such.
    std::string ErrorOf(const PGresult* result) const;
    // The single integer column that identifies a row of `table`; empty when there is none.
    std::string KeyColumn(const std::string& table);

private:
    PgSession(const PgLibrary& pq, PGconn* conn) : m_pq(pq), m_conn(conn) {}
    std::string Run(const char* sql);

    const PgLibrary& m_pq;
    PGconn* m_conn;
    std::unordered_map<std::string, Prepared> m_prepared;
    std::unordered_map<std::string, std::string> m_keys;
    unsigned m_generation = 0;
    unsigned m_names = 0;
    bool m_marked = false; // a statement's savepoint stands in the open transaction
};

// `conninfo` with any password in it replaced by "***", fit to show or log.
std::string MaskedConnection(const std::string& conninfo);

} // namespace zvr::sql
