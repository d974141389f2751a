// PgSession: one connection to a PostgreSQL server, with the statements it has prepared. A
// statement's text is prepared once per session, on the way to its first execution, and run
// again by name, so the server parses and plans it once. The connection does not block: every
// wait for the server (to take what is sent, or to answer) is the session's own, and ends early
// when the connections' waits are cancelled (SqlConnection::CancelWaitsWhen).
#pragma once

#include "platform/framework/database/server/PgConnectAhead.h"
#include "platform/framework/database/server/PgLibrary.h"
#include "platform/framework/database/server/PgSecrets.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zvr::sql {

class PgSession {
public:
    // A statement prepared in this session: its name and its number of result columns.
    struct Prepared {
        std::string name;
        int columns = 0;
    };
    // The values of a statement's parameters, as PQsendQueryPrepared takes them.
    struct Arguments {
        int count = 0;
        const char* const* values = nullptr;
        const int* lengths = nullptr;
        const int* formats = nullptr;
    };

    // Connects with a libpq connection string, or takes the connection begun ahead with it
    // (PgConnectAhead); null with the reason in `error`. Credentials come from the string, the
    // environment or the password file, as libpq reads them. The wait for the server ends when the
    // connections' waits are cancelled, or after the connect timeout (PgConnecting).
    static std::unique_ptr<PgSession> Connect(const std::string& conninfo, std::string& error);
    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    const PgLibrary& Pq() const { return m_pq; }

    // Runs statements without parameters (transaction control); empty on success, else what
    // failed.
    std::string Exec(const char* sql);
    // The same for a script of statements: inside a transaction a failure undoes the script
    // alone and leaves the transaction usable.
    std::string Script(const char* sql);
    // The statement of `sql` (with $n parameters) when this session holds it prepared; else null.
    const Prepared* Find(const std::string& sql) const;
    // Sends the execution of `sql` with `arguments`, its results in the binary format and, with
    // `rowByRow`, one row at a time. A statement new to the session is prepared and described on
    // the way, in the same round trip. Null with the reason in `error` when the server refused
    // the statement or nothing could be sent; else the results follow (the library's
    // NextResult), and EndResults reads what is left of them before the session runs anything else.
    const Prepared* Send(const std::string& sql, const Arguments& arguments, bool rowByRow,
                         std::string& error);
    // The next result of the statement sent, as the library's getResult gives it, once it has
    // come. A wait that is cancelled abandons the session: the server is asked to stop the
    // statement, and the connection is shut, so that this and every later call fails at once.
    PGresult* NextResult();
    // Reads and drops the results of the last statement sent that were not read.
    void EndResults();
    // Inside a transaction, marks where the next statement begins, so that its failure can be
    // undone alone and leave the transaction usable, as on a database file; empty on success.
    std::string BeginStatement();
    // Undoes the statement begun last, when it failed inside a transaction.
    void UndoStatement();

    bool InTransaction() const;
    // Whether the connection is gone: the server stopped, or closed the session. A session
    // abandoned for a cancel is not lost.
    bool Lost() const;
    // The failure of `result` (null when the call could not run at all), in one line, naming
    // a lost connection as such.
    std::string ErrorOf(const PGresult* result) const;
    // The single integer column that identifies a row of `table`; empty when there is none.
    std::string KeyColumn(const std::string& table);

private:
    PgSession(const PgLibrary& pq, PGconn* conn) : m_pq(pq), m_conn(conn) {}
    std::string Run(const char* sql);
    // Prepares `sql` as a new statement of this session and sends its execution, in one round
    // trip; as Send.
    const Prepared* PrepareAndSend(const std::string& sql, const Arguments& arguments, bool rowByRow,
                                   std::string& error);
    // The result of the next step sent in the pipeline, with the end of its results read.
    PGresult* StepResult();
    // Whether `result` says that its step was done.
    bool Done(const PGresult* result) const;
    // Sends what is left to send and reads what comes until a result can be read without
    // waiting, or the wait is cancelled (the session is then abandoned).
    void Await();
    void Abandon();

    const PgLibrary& m_pq;
    PGconn* m_conn;
    std::unordered_map<std::string, Prepared> m_prepared;
    std::unordered_map<std::string, std::string> m_keys;
    unsigned m_names = 0;
    bool m_marked = false; // a statement's savepoint stands in the open transaction
    bool m_cancelled = false;
};

} // namespace zvr::sql
