/*
 * Opens a database either as a SQLite file with a second one attached as zelvar or as a server
 * session, and drives transactions on both through the same calls. Open sets one of m_db and
 * m_server, and the other methods branch on which is set. Writers call BeginIfNeeded, and Commit
 * or Rollback ends the transaction, except between BeginWhole and EndWhole, where Commit only
 * answers and EndWhole decides. The current connection and the cancel test are shared by the whole
 * process.
 */
#include "platform/framework/database/SqlConnection.h"

#include "platform/framework/database/SqlReadAhead.h"
#include "platform/framework/database/SqlStatementCache.h"
#include "platform/framework/database/server/PgSession.h"
#include "platform/framework/ui/MsgBoard.h"

#include <sqlite3.h>

#include <atomic>
#include <utility>

namespace {
// How long a statement waits for a lock that another connection holds, and how long it sleeps
// between looks at the lock and at the cancel test (ms).
constexpr int kLockWaitMs = 5000;
// The quotient bounds the wait: 5000 / 10 allows 500 sleeps before WaitForLock gives up.
constexpr int kLockLookMs = 10;

// Atomic because it may be set from any thread while another one waits; null means that nothing
// cancels.
std::atomic<bool (*)()> g_cancelTest = nullptr;

// SQLite's busy handler: another look at the lock after a sleep, until the wait is long enough or
// cancelled.
int WaitForLock(void*, int looks) {
    // SQLite passes the number of earlier calls for the same lock, from 0 on. Returning 0 makes
    // the waiting statement fail as busy.
    if (SqlConnection::WaitsCancelled() || looks >= kLockWaitMs / kLockLookMs)
        return 0;
    sqlite3_sleep(kLockLookMs);
    return 1;
}

// zvr_nextval(name): the next number of a sequence, as "name.nextval" gives it.
void NextValue(sqlite3_context* context, int, sqlite3_value** args) {
    // The insert runs on the connection that is evaluating the function, so inside an open
    // transaction a rollback takes the number back too.
    sqlite3* db = sqlite3_context_db_handle(context);
    sqlite3_stmt* stmt = nullptr;
    // A name's first use inserts 1, and each later one meets the conflict and adds 1: 1, 2, 3.
    // Because of lower(), "Ids" and "IDS" share one sequence.
    int status = sqlite3_prepare_v2(db,
                                    "INSERT INTO zvr_sequence (name, value) VALUES (lower(?1), 1) "
                                    "ON CONFLICT(name) DO UPDATE SET value = value + 1 RETURNING value",
                                    -1, &stmt, nullptr);
    if (status == SQLITE_OK) {
        sqlite3_bind_value(stmt, 1, args[0]);
        // With RETURNING, SQLite makes the whole change in the first step, so the statement need
        // not be stepped to its end.
        status = sqlite3_step(stmt);
    }
    if (status == SQLITE_ROW)
        sqlite3_result_int64(context, sqlite3_column_int64(stmt, 0));
    else
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
    sqlite3_finalize(stmt);
}

// Gives a reference, so that Current reads and SetCurrent writes the same slot.
SqlConnection*& CurrentConnection() {
    static SqlConnection* current = nullptr;
    return current;
}
} // namespace

SqlConnection::SqlConnection() = default;

SqlConnection::~SqlConnection() {
    Close();
}

namespace {
// Counts from 1, which leaves 0 to mean closed.
UINT NextSerial() {
    static UINT openings = 0;
    return ++openings;
}
} // namespace

// Whatever was open is closed first, so after a failure the connection is closed rather than still
// on the old database.
int SqlConnection::Open(LPCTSTR path, LPCTSTR zelvarPath) {
    Close();
    if (!path)
        return Report(SQLITE_MISUSE, "open: no database path");
    const int status = zvr::sql::IsServerDatabase(path) ? OpenServer(path) : OpenFile(path, zelvarPath);
    // Takes the slot only when it is free: a second connection does not displace the first, while
    // reopening the current one gets back the slot that Close has just given up.
    if (status == 0 && !Current())
        SetCurrent(this);
    return status;
}

int SqlConnection::OpenServer(LPCTSTR conninfo) {
    std::string error;
    m_server = zvr::sql::PgSession::Connect(conninfo, error);
    if (!m_server) {
        if (WaitsCancelled())
            return SQLITE_CANTOPEN; // the cancel's: said by whoever cancelled
        CString text;
        text.Format("open %s: %s", zvr::sql::ServerName(conninfo).c_str(), error.c_str());
        MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
        return SQLITE_CANTOPEN;
    }
    m_path = conninfo;
    m_serial = NextSerial();
    return 0;
}

CString SqlConnection::DisplayName() const {
    return m_server ? MaskedName(m_path) : m_path;
}

// The handle is set up in order: lock handler and function, a first read, the attached schema, and
// last the statement cache. A failure after m_db is set closes everything again.
int SqlConnection::OpenFile(LPCTSTR path, LPCTSTR zelvarPath) {
    sqlite3* db = nullptr;
    // A connection serves one thread at a time, so SQLite's own lock, taken around every call down to
    // each column read, is left out.
    int status = sqlite3_open_v2(
        path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
        zvr::sql::ReadAheadVfs());
    // SQLite usually hands out a handle even when opening fails; it carries the message and still
    // has to be closed.
    if (status != SQLITE_OK) {
        CString text;
        text.Format("open %s: %s", path, db ? sqlite3_errmsg(db) : sqlite3_errstr(status));
        sqlite3_close(db);
        MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
        return status;
    }
    m_db = db;
    m_path = path;
    m_serial = NextSerial();
    // Keeps to the primary result codes, so that SQLITE_BUSY_SNAPSHOT, for one, arrives as plain
    // SQLITE_BUSY.
    sqlite3_extended_result_codes(m_db, 0);
    // Set before the first read below, which may already meet another connection's lock.
    sqlite3_busy_handler(m_db, WaitForLock, nullptr);
    sqlite3_create_function(m_db, "zvr_nextval", 1, SQLITE_UTF8, nullptr, NextValue, nullptr, nullptr);

    // SQLite reads the file only when first asked: a damaged one is told as such, before the
    // system schema is attached to it.
    status = sqlite3_exec(m_db, "SELECT count(*) FROM main.sqlite_master", nullptr, nullptr, nullptr);
    if (status != SQLITE_OK) {
        CString what;
        what.Format("open %s", path);
        // Reported before Close, since Report takes the message from the handle.
        Report(status, what);
        Close();
        return status;
    }
    CString zelvar = zelvarPath ? CString(zelvarPath) : CString(path) + ".zelvar";
    // Without this, a database in memory would leave a file named ":memory:.zelvar" on disk.
    if (!zelvarPath && (m_path == ":memory:" || m_path.IsEmpty()))
        zelvar = ":memory:";
    sqlite3_stmt* attach = nullptr;
    // The path is bound as a parameter, so a quote in it needs no escaping.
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
    return 0;
}

void SqlConnection::Close() {
    if (!IsOpen())
        return;
    if (m_db) {
        SqlStatementCache::Close(m_db);
        // Rolled back explicitly, because sqlite3_close_v2 puts off the real close while
        // statements remain, and the transaction would stay open as long.
        if (InTransaction())
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_server.reset();
    m_whole = m_wholeUndone = false;
    m_lossReported = false; // ending the session rolls back what it did not commit
    m_serial = 0;
    if (Current() == this)
        SetCurrent(nullptr);
}

// Asked of the engine rather than kept in a flag, since SQLite can roll back by itself after some
// errors.
bool SqlConnection::InTransaction() const {
    return m_server ? m_server->InTransaction() : m_db && !sqlite3_get_autocommit(m_db);
}

bool SqlConnection::Lost() const {
    return m_server && m_server->Lost();
}

// The server answers with a text, empty on success, and SQLite with a code; both become 0 or a
// reported status. Callers check IsOpen first.
int SqlConnection::Control(const char* sql, LPCTSTR what) {
    if (m_server) {
        const std::string error = m_server->Exec(sql);
        return error.empty() ? 0 : Report(SQLITE_ERROR, what, error);
    }
    const int status = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    return status == SQLITE_OK ? 0 : Report(status, what);
}

int SqlConnection::BeginIfNeeded() {
    if (!IsOpen())
        return SQLITE_MISUSE;
    return InTransaction() ? 0 : Control("BEGIN", "begin");
}

// On a file, BEGIN fails inside an open transaction, so a snapshot has to start outside one.
int SqlConnection::BeginSnapshot() {
    if (!IsOpen())
        return SQLITE_MISUSE;
    if (m_server)
        return Control("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", "begin snapshot");
    // A deferred transaction reads each file from its first read on: both are read at once, so
    // that the two stand at the same moment.
    if (const int status = Control("BEGIN", "begin snapshot"))
        return status;
    // The sum itself is thrown away; it only makes one statement read both files.
    const int status = Control("SELECT (SELECT count(*) FROM main.sqlite_master) + "
                               "(SELECT count(*) FROM zelvar.sqlite_master)",
                               "begin snapshot");
    // The BEGIN succeeded, so without this the connection would stay in a transaction that is no
    // snapshot.
    if (status)
        Control("ROLLBACK", "end snapshot");
    return status;
}

int SqlConnection::EndSnapshot() {
    if (!IsOpen())
        return SQLITE_MISUSE;
    return InTransaction() ? Control("ROLLBACK", "end snapshot") : 0;
}

namespace {
// The one value of a pragma that gives one row, or -1 when it gives none.
long long PragmaNumber(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

bool HasWriteAheadLog(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* mode = sqlite3_column_text(stmt, 0);
        wal = mode && sqlite3_stricmp(reinterpret_cast<const char*>(mode), "wal") == 0;
    }
    sqlite3_finalize(stmt);
    return wal;
}
} // namespace

bool SqlConnection::SnapshotHoldsWriters() const {
    return m_db && !(HasWriteAheadLog(m_db, "PRAGMA main.journal_mode") &&
                     HasWriteAheadLog(m_db, "PRAGMA zelvar.journal_mode"));
}

long long SqlConnection::DataVersion() const {
    if (!m_db)
        return -1;
    const long long main = PragmaNumber(m_db, "PRAGMA main.data_version");
    const long long zelvar = PragmaNumber(m_db, "PRAGMA zelvar.data_version");
    // The main number fills the high half and zelvar's the low one, so a change of either shows: 3
    // and 5 give 12884901893. Commits of this connection do not move them.
    return main < 0 || zelvar < 0 ? -1 : (main << 32) + zelvar;
}

int SqlConnection::Commit() {
    if (!IsOpen())
        return Report(SQLITE_MISUSE, "commit: no connection");
    // Nothing is committed yet. After a Rollback the caller hears SQLITE_ABORT here already, not
    // only from EndWhole.
    if (m_whole)
        return m_wholeUndone ? SQLITE_ABORT : 0;
    return InTransaction() ? Control("COMMIT", "commit") : 0;
}

int SqlConnection::Rollback() {
    if (!IsOpen())
        return Report(SQLITE_MISUSE, "rollback: no connection");
    // Marked before the ROLLBACK runs. Later writes begin a new transaction, which EndWhole then
    // rolls back as well, so no half of the work is kept.
    m_wholeUndone = m_whole;
    return InTransaction() ? Control("ROLLBACK", "rollback") : 0;
}

// Joins a transaction that is already open, so what was written before is kept or undone with the
// rest.
int SqlConnection::BeginWhole() {
    if (m_whole)
        return Report(SQLITE_MISUSE, "begin: a whole transaction is open");
    if (const int status = BeginIfNeeded())
        return status;
    m_whole = true;
    m_wholeUndone = false;
    return 0;
}

int SqlConnection::EndWhole(bool keep) {
    if (!m_whole)
        return Report(SQLITE_MISUSE, "end: no whole transaction");
    const bool undone = m_wholeUndone;
    // Cleared before Commit is called, which would otherwise return early and commit nothing.
    m_whole = m_wholeUndone = false;
    if (keep && !undone)
        return Commit();
    Rollback();
    return keep ? SQLITE_ABORT : 0;
}

int SqlConnection::ExecuteScript(LPCTSTR sql, std::string* error) {
    if (!IsOpen())
        return Report(SQLITE_MISUSE, "script: no connection");
    // Begun even for a script that only reads. When a script fails, the transaction is left open
    // for the caller to roll back.
    if (const int status = BeginIfNeeded())
        return status;
    std::string failed;
    int status = 0;
    if (m_server) {
        failed = m_server->Script(sql ? sql : "");
        status = failed.empty() ? 0 : SQLITE_ERROR;
    } else {
        char* message = nullptr;
        status = sqlite3_exec(m_db, sql ? sql : "", nullptr, nullptr, &message);
        // SQLite may give no message, when memory runs out for instance; the code's general text
        // then stands in.
        if (status != SQLITE_OK)
            failed = message ? message : sqlite3_errstr(status);
        sqlite3_free(message);
    }
    if (status == 0)
        return 0;
    if (error)
        *error = failed;
    if (WaitsCancelled())
        return status;
    CString text;
    text.Format("script: %s", failed.c_str());
    MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
    return status;
}

// SQLite's message is that of the latest call on the handle, so report before making another.
int SqlConnection::Report(int status, LPCTSTR what) const {
    return Report(status, what, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(status));
}

int SqlConnection::Report(int status, LPCTSTR what, const std::string& detail) const {
    // The exchange runs only for a lost session that is not cancelled: the first time it yields
    // false and the loss is posted, afterwards true. A cancelled failure thus does not use up the
    // one report.
    if (WaitsCancelled() || (Lost() && std::exchange(m_lossReported, true)))
        return status; // the cancel's; or the loss, said once: what fails after it fails for it
    CString text;
    text.Format("%s: %s (%d)", what ? what : "database", detail.c_str(), status);
    MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
    return status;
}

bool SqlConnection::NamesServer(LPCTSTR database) {
    return zvr::sql::IsServerDatabase(database);
}

CString SqlConnection::MaskedName(LPCTSTR database) {
    return CString(zvr::sql::ServerName(database ? database : "").c_str());
}

std::string SqlConnection::HideSecrets(const std::string& text, const std::string& database) {
    return zvr::sql::HideSecrets(text, database);
}

void SqlConnection::CancelWaitsWhen(bool (*cancelled)()) {
    g_cancelTest = cancelled;
}

bool SqlConnection::WaitsCancelled() {
    // Loaded once, so that the pointer tested is the pointer called even if another thread changes
    // it in between.
    const auto cancelled = g_cancelTest.load();
    return cancelled && cancelled();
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
