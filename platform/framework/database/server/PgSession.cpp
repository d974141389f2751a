#include "platform/framework/database/server/PgSession.h"

#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/database/server/PgSecrets.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>

namespace zvr::sql {

namespace {

// Statements kept prepared in a session before all are dropped and prepared anew as used.
constexpr size_t kMostPrepared = 512;
// How often a wait for the server looks at the cancel test when no signal wakes it first (ms).
constexpr int kCancelLookMs = 50;

const char kKeyQuery[] = "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                         "AND a.attnum = i.indkey[0] WHERE i.indrelid = to_regclass($1) AND i.indisprimary "
                         "AND i.indnatts = 1";

// The client library's messages end in a new line and may span several.
std::string OneLine(const char* text) {
    std::string line;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\n' || *p == '\t') {
            if (!line.empty() && line.back() != ' ')
                line += p[1] ? "; " : "";
            continue;
        }
        line += *p;
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';'))
        line.pop_back();
    return line;
}

void IgnoreNotice(void*, const char*) {}

std::atomic<PgConnectionAhead*> g_ahead = nullptr;

// The connection begun ahead with `conninfo`, once it is made, failed or abandoned; false when
// none was.
bool TakeAhead(const std::string& conninfo, PgConnected& connected) {
    PgConnectionAhead* ahead = g_ahead.load();
    if (!ahead || conninfo != ahead->conninfo || !g_ahead.compare_exchange_strong(ahead, nullptr))
        return false;
    connected = ahead->take(*ahead, &SqlConnection::WaitsCancelled);
    return true;
}

// The savepoint that lets a failed statement inside a transaction be undone alone.
constexpr char kMark[] = "SAVEPOINT zvr_statement";
constexpr char kUndo[] = "ROLLBACK TO SAVEPOINT zvr_statement";

// `sql` after the release of the savepoint, in the same round trip.
std::string AfterRelease(const char* sql) {
    return std::string("RELEASE SAVEPOINT zvr_statement; ") + sql;
}

} // namespace

std::unique_ptr<PgSession> PgSession::Connect(const std::string& conninfo, std::string& error) {
    const PgLibrary* pq = zvr::sql::Pq(error);
    if (!pq)
        return nullptr;
    PgConnected connected;
    if (!TakeAhead(conninfo, connected))
        connected = ConnectUnblocked(*pq, conninfo.c_str(), &SqlConnection::WaitsCancelled);
    if (connected.end == PgConnected::End::Abandoned) {
        error = connected.why;
        return nullptr;
    }
    PGconn* conn = connected.conn;
    if (!conn) {
        error = "out of memory";
        return nullptr;
    }
    if (pq->status(conn) != CONNECTION_OK) {
        // The library may quote the string, or the part of it it could not read.
        error = HideSecrets(OneLine(pq->errorMessage(conn)), conninfo);
        pq->finish(conn);
        return nullptr;
    }
    pq->setNoticeProcessor(conn, IgnoreNotice, nullptr);
    // Sends queue what the socket does not take at once; Await sends the rest.
    pq->setnonblocking(conn, 1);
    return std::unique_ptr<PgSession>(new PgSession(*pq, conn));
}

PgSession::~PgSession() {
    m_pq.finish(m_conn);
}

std::string PgSession::ErrorOf(const PGresult* result) const {
    if (m_cancelled)
        return kServerWaitCancelled;
    if (Lost()) {
        // In a pipeline the library keeps the server's last word (in the result) apart from the
        // loss that followed it; outside one the connection's message holds both.
        std::string said = m_pq.errorMessage(m_conn);
        const char* last = result ? m_pq.resultErrorMessage(result) : "";
        if (said.find(last) == std::string::npos)
            said.insert(0, last);
        return "the connection to the database server was lost: " + OneLine(said.c_str());
    }
    const char* primary = result ? m_pq.resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return OneLine(primary ? primary : result ? m_pq.resultErrorMessage(result) : m_pq.errorMessage(m_conn));
}

std::string PgSession::Exec(const char* sql) {
    // The last statement's savepoint goes in the same round trip; what runs here may end the
    // transaction and begin another, without one. A failed transaction keeps its savepoint: its
    // release would fail, and the statements after it would not run.
    std::string error = m_marked && m_pq.transactionStatus(m_conn) == PQTRANS_INTRANS
                            ? Run(AfterRelease(sql).c_str())
                            : Run(sql);
    m_marked = false;
    return error;
}

std::string PgSession::Script(const char* sql) {
    std::string error = BeginStatement();
    if (error.empty() && !(error = Run(sql)).empty())
        UndoStatement();
    m_marked = false; // the script may have ended the transaction and begun another
    return error;
}

std::string PgSession::Run(const char* sql) {
    while (PGresult* left = NextResult()) // what a caller left unread, as the library's exec drops it
        m_pq.clear(left);
    if (!m_pq.sendQuery(m_conn, sql))
        return ErrorOf(nullptr);
    // The server stops at the first statement that fails: its result is the last.
    std::string error;
    bool answered = false;
    while (PGresult* result = NextResult()) {
        const ExecStatusType status = m_pq.resultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
            error = ErrorOf(result);
        answered = true;
        m_pq.clear(result);
    }
    return answered ? error : ErrorOf(nullptr);
}

const PgSession::Prepared* PgSession::Find(const std::string& sql) const {
    const auto found = m_prepared.find(sql);
    return found == m_prepared.end() ? nullptr : &found->second;
}

const PgSession::Prepared* PgSession::Send(const std::string& sql, const Arguments& arguments, bool rowByRow,
                                           std::string& error) {
    const Prepared* prepared = Find(sql);
    if (!prepared)
        return PrepareAndSend(sql, arguments, rowByRow, error);
    if (!m_pq.sendQueryPrepared(m_conn, prepared->name.c_str(), arguments.count, arguments.values,
                                arguments.lengths, arguments.formats, 1)) {
        error = ErrorOf(nullptr);
        return nullptr;
    }
    if (rowByRow)
        m_pq.setSingleRowMode(m_conn);
    return prepared;
}

const PgSession::Prepared* PgSession::PrepareAndSend(const std::string& sql, const Arguments& arguments,
                                                     bool rowByRow, std::string& error) {
    if (m_prepared.size() >= kMostPrepared) {
        if (std::string failed = Run("DEALLOCATE ALL"); !failed.empty()) {
            error = failed;
            return nullptr;
        }
        m_prepared.clear();
    }
    // Preparing, describing and running go in one pipeline with one sync: a statement the
    // server refuses skips the rest, and its error comes first.
    Prepared prepared;
    prepared.name = "zvr" + std::to_string(++m_names);
    const char* name = prepared.name.c_str();
    const bool sent = m_pq.enterPipelineMode(m_conn) &&
                      m_pq.sendPrepare(m_conn, name, sql.c_str(), 0, nullptr) &&
                      m_pq.sendDescribePrepared(m_conn, name) &&
                      m_pq.sendQueryPrepared(m_conn, name, arguments.count, arguments.values,
                                             arguments.lengths, arguments.formats, 1) &&
                      m_pq.pipelineSync(m_conn);
    if (!sent) {
        error = ErrorOf(nullptr);
        m_pq.pipelineSync(m_conn); // what was sent goes, so that its end can be read
        EndResults();
        return nullptr;
    }
    PGresult* description = StepResult(); // the preparation's result first
    if (Done(description)) {
        m_pq.clear(description);
        description = StepResult();
    }
    if (!Done(description)) {
        EndResults(); // a connection the server ends is known as lost by then
        error = ErrorOf(description);
        m_pq.clear(description);
        return nullptr;
    }
    prepared.columns = m_pq.nfields(description);
    m_pq.clear(description);
    if (rowByRow) // the execution's results are next
        m_pq.setSingleRowMode(m_conn);
    return &m_prepared.emplace(sql, std::move(prepared)).first->second;
}

PGresult* PgSession::StepResult() {
    PGresult* result = NextResult();
    if (result)
        while (PGresult* rest = NextResult()) // none: the null that ends the step's results
            m_pq.clear(rest);
    return result;
}

bool PgSession::Done(const PGresult* result) const {
    return result && m_pq.resultStatus(result) == PGRES_COMMAND_OK;
}

void PgSession::EndResults() {
    // Outside a pipeline the results end at the first null; in one, at its sync. Two nulls in a
    // row say that nothing more will come (the connection was lost).
    const bool pipeline = m_pq.pipelineStatus(m_conn) != PQ_PIPELINE_OFF;
    for (int nulls = 0; nulls < (pipeline ? 2 : 1);) {
        PGresult* result = NextResult();
        if (!result) {
            ++nulls;
            continue;
        }
        nulls = 0;
        const bool synced = m_pq.resultStatus(result) == PGRES_PIPELINE_SYNC;
        m_pq.clear(result);
        if (synced)
            break;
    }
    if (pipeline && !Lost()) // else its complaint would hide why the connection was lost
        m_pq.exitPipelineMode(m_conn);
}

std::string PgSession::BeginStatement() {
    if (!InTransaction()) {
        m_marked = false;
        return {};
    }
    // The last statement's savepoint goes in the same round trip: left standing, the savepoints
    // would nest deeper with every statement.
    std::string error = Run(m_marked ? AfterRelease(kMark).c_str() : kMark);
    m_marked = error.empty();
    return error;
}

void PgSession::UndoStatement() {
    if (m_marked && m_pq.transactionStatus(m_conn) == PQTRANS_INERROR)
        Run(kUndo);
}

bool PgSession::Lost() const {
    return !m_cancelled && m_pq.status(m_conn) == CONNECTION_BAD;
}

PGresult* PgSession::NextResult() {
    Await(); // once abandoned, the library finds the connection shut and fails without waiting
    return m_pq.getResult(m_conn);
}

void PgSession::Await() {
    while (!m_cancelled) {
        const int unsent = m_pq.flush(m_conn); // -1: failed, which the next result says
        if (unsent < 0 || (unsent == 0 && !m_pq.isBusy(m_conn)))
            return;
        if (SqlConnection::WaitsCancelled()) {
            Abandon();
            return;
        }
        pollfd socket{m_pq.socket(m_conn), static_cast<short>(POLLIN | (unsent ? POLLOUT : 0)), 0};
        if (socket.fd < 0)
            return;
        // A signal that cancels ends the wait at once on this thread, the next look on any other.
        const int ready = ::poll(&socket, 1, kCancelLookMs);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready > 0 && (socket.revents & (POLLIN | POLLERR | POLLHUP)) && !m_pq.consumeInput(m_conn))
            return;
    }
}

void PgSession::Abandon() {
    m_cancelled = true;
    // The server is asked to stop the statement on a thread of its own: a server that stalls
    // whole would hold the request up as well, and the request is only a courtesy.
    if (PGcancel* cancel = m_pq.getCancel(m_conn)) {
        try {
            std::thread([&pq = m_pq, cancel] {
                char error[256];
                pq.cancel(cancel, error, sizeof error);
                pq.freeCancel(cancel);
            }).detach();
        } catch (const std::system_error&) {
            m_pq.freeCancel(cancel);
        }
    }
    ::shutdown(m_pq.socket(m_conn), SHUT_RDWR);
}

bool PgSession::InTransaction() const {
    const PGTransactionStatusType status = m_pq.transactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

std::string PgSession::KeyColumn(const std::string& table) {
    if (auto found = m_keys.find(table); found != m_keys.end())
        return found->second;
    std::string error;
    std::string key;
    const char* values[] = {table.c_str()};
    if (BeginStatement().empty() && Send(kKeyQuery, Arguments{1, values}, false, error)) {
        PGresult* result = NextResult();
        if (result && m_pq.resultStatus(result) == PGRES_TUPLES_OK && m_pq.ntuples(result) == 1)
            key = m_pq.getvalue(result, 0, 0);
        m_pq.clear(result);
        EndResults();
    }
    if (key.empty()) { // a table without one is not remembered: it may be made later
        UndoStatement();
        return key;
    }
    m_keys[table] = key;
    return key;
}

void OfferConnectionAhead(PgConnectionAhead* ahead) {
    g_ahead = ahead;
}

} // namespace zvr::sql
