#include "platform/framework/database/SqlConnection.h"

#include "platform/framework/ui/MsgBoard.h"
#include "platform/framework/database/SqlReadAhead.h"
#include "platform/framework/database/SqlStatementCache.h"

#include <sqlite3.h>

namespace {
// zvr_nextval(name): the next number of a sequence, as "name.nextval" gives it.
void NextValue(sqlite3_context* context, int, sqlite3_value** args) {
    sqlite3* db = sqlite3_context_db_handle(context);
    sqlite3_stmt* stmt = nullptr;
    int status = sqlite3_prepare_v2(db,
                                    "INSERT INTO zvr_sequence (name, value) VALUES (lower(?1), 1) "
                                    "ON CONFLICT(name) DO UPDATE SET value = value + 1 RETURNING value",
                                    -1, &stmt, nullptr);
    if (status == SQLITE_OK) {
        sqlite3_bind_value(stmt, 1, args[0]);
        status = sqlite3_step(stmt);
    }
    if (status == SQLITE_ROW)
        sqlite3_result_int64(context, sqlite3_column_int64(stmt, 0));
    else
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
    sqlite3_finalize(stmt);
}

SqlConnection*& CurrentConnection() {
    static SqlConnection* current = nullptr;
    return current;
}
} // namespace

SqlConnection::SqlConnection() = default;

SqlConnection::~SqlConnection() {
    Close();
}

int SqlConnection::Open(LPCTSTR path, LPCTSTR zelvarPath) {
    Close();
    if (!path)
        return Report(SQLITE_MISUSE, "open: no database path");
    sqlite3* db = nullptr;
    int status =
        sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                        zvr::sql::ReadAheadVfs());
    if (status != SQLITE_OK) {
        CString text;
        text.Format("open %s: %s", path, db ? sqlite3_errmsg(db) : sqlite3_errstr(status));
        sqlite3_close(db);
        MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
        return status;
    }
    static UINT openings = 0;
    m_db = db;
    m_path = path;
    m_serial = ++openings;
    sqlite3_extended_result_codes(m_db, 0);
    sqlite3_busy_timeout(m_db, 5000);
    sqlite3_create_function(m_db, "zvr_nextval", 1, SQLITE_UTF8, nullptr, NextValue, nullptr, nullptr);

    CString zelvar = zelvarPath ? CString(zelvarPath) : CString(path) + ".zelvar";
    if (!zelvarPath && (m_path == ":memory:" || m_path.IsEmpty()))
        zelvar = ":memory:";
    sqlite3_stmt* attach = nullptr;
    status = sqlite3_prepare_v2(m_db, "ATTACH DATABASE ?1 AS zelvar", -1, &attach, nullptr);
    if (status == SQLITE_OK) {
        sqlite3_bind_text(attach, 1, zelvar, -1, SQLITE_TRANSIENT);
        status = sqlite3_step(attach);
        status = status == SQLITE_DONE ? SQLITE_OK : status;
    }
    sqlite3_finalize(attach);
    if (status != SQLITE_OK) {
        Report(status, "attach zelvar");
        Close();
        return status;
    }
    SqlStatementCache::Open(m_db);
    if (!Current())
        SetCurrent(this);
    return 0;
}

void SqlConnection::Close() {
    if (!m_db)
        return;
    SqlStatementCache::Close(m_db);
    if (InTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_serial = 0;
    if (Current() == this)
        SetCurrent(nullptr);
}

bool SqlConnection::InTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

int SqlConnection::BeginIfNeeded() {
    if (!m_db)
        return SQLITE_MISUSE;
    if (InTransaction())
        return 0;
    const int status = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    return status == SQLITE_OK ? 0 : Report(status, "begin");
}

int SqlConnection::Commit() {
    if (!m_db)
        return Report(SQLITE_MISUSE, "commit: no connection");
    if (!InTransaction())
        return 0;
    const int status = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    return status == SQLITE_OK ? 0 : Report(status, "commit");
}

int SqlConnection::Rollback() {
    if (!m_db)
        return Report(SQLITE_MISUSE, "rollback: no connection");
    if (!InTransaction())
        return 0;
    const int status = sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return status == SQLITE_OK ? 0 : Report(status, "rollback");
}

int SqlConnection::ExecuteScript(LPCTSTR sql) {
    if (!m_db)
        return Report(SQLITE_MISUSE, "script: no connection");
    if (const int status = BeginIfNeeded())
        return status;
    char* error = nullptr;
    const int status = sqlite3_exec(m_db, sql ? sql : "", nullptr, nullptr, &error);
    if (status != SQLITE_OK) {
        CString text;
        text.Format("script: %s", error ? error : sqlite3_errstr(status));
        sqlite3_free(error);
        MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
        return status;
    }
    return 0;
}

int SqlConnection::Report(int status, LPCTSTR what) const {
    CString text;
    const char* detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(status);
    text.Format("%s: %s (%d)", what ? what : "database", detail, status);
    MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
    return status;
}

SqlConnection* SqlConnection::Current() {
    return CurrentConnection();
}

void SqlConnection::SetCurrent(SqlConnection* connection) {
    CurrentConnection() = connection;
}

int SqlCommit() {
    SqlConnection* connection = SqlConnection::Current();
    return connection ? connection->Commit() : SQLITE_MISUSE;
}

int SqlRollback() {
    SqlConnection* connection = SqlConnection::Current();
    return connection ? connection->Rollback() : SQLITE_MISUSE;
}
