// A database connection: a SQLite database file with the system schema attached as the
// database `zelvar`. Transactions begin with the first statement that writes and end with
// Commit or Rollback, so every change waits for an explicit commit.
#pragma once

#include "platform/mfc/objects/CString.h"

struct sqlite3;

class SqlConnection {
public:
    SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;
    virtual ~SqlConnection();

    // Opens (creating when missing) the database at `path` and attaches `zelvarPath` as
    // `zelvar`; without one the system schema lives beside the database in
    // "<path>.zelvar" (in memory for an in-memory database). 0 on success; failures reach
    // the message board. The first connection opened becomes the current one.
    int Open(LPCTSTR path, LPCTSTR zelvarPath = nullptr);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const CString& Path() const { return m_path; }
    // Tells one opening of a database from any other in this process; 0 while closed.
    UINT Serial() const { return m_serial; }

    int Commit();
    int Rollback();
    bool InTransaction() const;
    // Runs statements separated by semicolons (schema scripts); 0 on success.
    int ExecuteScript(LPCTSTR sql);

    // The connection in use; null when none is open.
    static SqlConnection* Current();
    static void SetCurrent(SqlConnection* connection);

    sqlite3* Handle() const { return m_db; }
    // Reports a failure of the database to the message board and returns `status`.
    int Report(int status, LPCTSTR what) const;
    // Begins a transaction when none is open.
    int BeginIfNeeded();

private:
    sqlite3* m_db = nullptr;
    CString m_path;
    UINT m_serial = 0;
};

// Commit and rollback on the current connection; nonzero when there is none or it fails.
int SqlCommit();
int SqlRollback();
