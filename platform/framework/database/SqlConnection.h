// A database connection: a SQLite database file with the system schema attached as the
// database `zelvar`, or a PostgreSQL server database (a postgresql:// connection string) with
// the system schema as its schema `zelvar`. Transactions begin with the first statement that
// writes and end with Commit or Rollback, so every change waits for an explicit commit.
#pragma once

#include "platform/mfc/objects/CString.h"

#include <memory>
#include <string>

struct sqlite3;
namespace zvr::sql {
class PgSession;
}

class SqlConnection {
public:
    SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;
    virtual ~SqlConnection();

    enum class Engine { SQLite, PostgreSQL };

    // Opens (creating when missing) the database at `path` and attaches `zelvarPath` as
    // `zelvar`; without one the system schema lives beside the database in
    // "<path>.zelvar" (in memory for an in-memory database). A postgresql:// connection
    // string as `path` connects to a server instead (`zelvarPath` is then not used). 0 on
    // success; failures reach the message board. The first connection opened becomes the
    // current one.
    int Open(LPCTSTR path, LPCTSTR zelvarPath = nullptr);
    void Close();
    bool IsOpen() const { return m_db != nullptr || m_server != nullptr; }
    // The path or connection string as opened; show DisplayName instead.
    const CString& Path() const { return m_path; }
    // The database's name fit for messages: a file's path, or the server and database alone.
    CString DisplayName() const;
    Engine GetEngine() const { return m_server ? Engine::PostgreSQL : Engine::SQLite; }
    // Tells one opening of a database from any other in this process; 0 while closed.
    UINT Serial() const { return m_serial; }

    int Commit();
    int Rollback();
    bool InTransaction() const;
    // From here to EndWhole, all that the connection does is one transaction, kept or undone whole
    // (a server keeps its schema changes in it too): a Commit meanwhile leaves its work to the end,
    // while a Rollback undoes all of it, as do a Close, a lost session and a killed process. It
    // holds no snapshot.
    int BeginWhole();
    // Ends it: with `keep` it commits, unless something was undone meanwhile (nonzero then); else
    // it rolls back.
    int EndWhole(bool keep);
    // Whether the server went away (or closed the session): every statement fails from then on.
    bool Lost() const;
    // Runs statements separated by semicolons (schema scripts); 0 on success, else `error`
    // (when given) says what failed.
    int ExecuteScript(LPCTSTR sql, std::string* error = nullptr);

    // Whether `database` names a server: a postgresql:// (or postgres://) connection string.
    static bool NamesServer(LPCTSTR database);
    // `database` fit for messages: a file's path, or for a connection string the server's host
    // and port and the database alone, never the string as given.
    static CString MaskedName(LPCTSTR database);
    // `text` with the passwords of the connection string `database` masked wherever they stand.
    static std::string HideSecrets(const std::string& text, const std::string& database);

    // Ends the waits of every connection early once `cancelled` says so (null: never; safe to call
    // from any thread): a statement that waits for a lock of a database file or for a server's
    // answer then fails, as does every later one that would wait, and a server's session is
    // abandoned. Failures from then on are the cancel's own and reach no message board.
    static void CancelWaitsWhen(bool (*cancelled)());
    // Whether the cancel test says so.
    static bool WaitsCancelled();

    // The connection in use; null when none is open.
    static SqlConnection* Current();
    static void SetCurrent(SqlConnection* connection);

    // The SQLite handle; null on a server.
    sqlite3* Handle() const { return m_db; }
    // The server session; null on a database file.
    zvr::sql::PgSession* Server() const { return m_server.get(); }
    // Reports a failure of the database to the message board and returns `status`.
    int Report(int status, LPCTSTR what) const;
    // The same with what the engine said of it.
    int Report(int status, LPCTSTR what, const std::string& detail) const;
    // Begins a transaction when none is open.
    int BeginIfNeeded();
    // From here to EndSnapshot every read sees the database (and its system schema) as it stood at
    // one moment, whatever other connections commit meanwhile: a read transaction over both files,
    // or a repeatable-read, read-only transaction on a server. Writers elsewhere go on unblocked,
    // but for a database file in rollback-journal mode, whose writers wait to commit until it ends.
    int BeginSnapshot();
    // Ends the snapshot; it wrote nothing to keep.
    int EndSnapshot();
    // Whether a snapshot held open keeps other connections from committing until it ends: a
    // database file, or its system schema, with a rollback journal.
    bool SnapshotHoldsWriters() const;
    // A number that moves whenever another connection commits to the database file or to its
    // system schema: reads made between two equal numbers saw one state of both. -1 when it
    // cannot be read, and on a server.
    long long DataVersion() const;

private:
    int OpenFile(LPCTSTR path, LPCTSTR zelvarPath);
    int OpenServer(LPCTSTR conninfo);
    // Runs a statement of transaction control.
    int Control(const char* sql, LPCTSTR what);

    sqlite3* m_db = nullptr;
    std::unique_ptr<zvr::sql::PgSession> m_server;
    CString m_path;
    UINT m_serial = 0;
    mutable bool m_lossReported = false;
    bool m_whole = false;       // between BeginWhole and EndWhole
    bool m_wholeUndone = false; // and rolled back meanwhile
};

// Commit and rollback on the current connection; nonzero when there is none or it fails.
int SqlCommit();
int SqlRollback();
