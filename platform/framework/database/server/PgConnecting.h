// PgConnecting: a connection to a database server made without blocking on the server, so that a
// server that never answers (a listener that stays silent, a stopped server) holds the program
// neither past a cancel nor for ever. The wait looks at a stop test every 50 ms (at once when a
// signal interrupts it) and gives up after the connect timeout: the string's connect_timeout (or
// PGCONNECT_TIMEOUT), read as the client library's blocking connect reads it, else
// kDefaultConnectSeconds. The library leaves the timing of its non-blocking connect to the
// caller, and cannot be told to try the next host: the timeout starts again whenever the library
// moves on to another of the string's hosts by itself, and a host that stays silent past it ends
// the connecting. A host name is still looked up in the library's own blocking call. Header only:
// the command's program connects ahead of its job (PgConnectAhead) with the library's functions
// that it looked up itself.
#pragma once

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <string>

namespace zvr::sql {

// How long connecting waits for a server when neither the string nor the environment says (s);
// zvr2-report --help says so.
constexpr int kDefaultConnectSeconds = 30;
// The shortest connect timeout: the client library takes a shorter one as this (s).
constexpr int kLeastConnectSeconds = 2;
// How often the wait for the server looks at the stop test when no signal wakes it first (ms).
constexpr int kConnectLookMs = 50;

// The client library's functions that connecting calls.
struct PgConnectCalls {
    decltype(&PQconnectStart) connectStart;
    decltype(&PQconnectPoll) connectPoll;
    decltype(&PQstatus) status;
    decltype(&PQsocket) socket;
    decltype(&PQhost) host;
    decltype(&PQport) port;
    decltype(&PQconninfoParse) conninfoParse;
    decltype(&PQconninfoFree) conninfoFree;
    decltype(&PQfinish) finish;
};

// Looks the function `name` up in the library `handle`; false when it is missing.
template <class F> bool ResolvePq(void* handle, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

// Looks the functions up in the library `handle`; false when one is missing.
inline bool ResolveConnectCalls(void* handle, PgConnectCalls& pq) {
    return ResolvePq(handle, "PQconnectStart", pq.connectStart) &&
           ResolvePq(handle, "PQconnectPoll", pq.connectPoll) && ResolvePq(handle, "PQstatus", pq.status) &&
           ResolvePq(handle, "PQsocket", pq.socket) && ResolvePq(handle, "PQhost", pq.host) &&
           ResolvePq(handle, "PQport", pq.port) && ResolvePq(handle, "PQconninfoParse", pq.conninfoParse) &&
           ResolvePq(handle, "PQconninfoFree", pq.conninfoFree) && ResolvePq(handle, "PQfinish", pq.finish);
}

// How connecting ended: a plain structure, as the command hands it to its job.
struct PgConnected {
    enum class End {
        Made,      // `conn` is the connection
        Refused,   // `conn` failed: its error message says why (null: no memory for it)
        Abandoned, // cancelled, or given up: `why` says which; nothing is left open
    };
    End end = End::Refused;
    PGconn* conn = nullptr;
    char why[160] = "";
};

// What a cancelled wait for the server says.
constexpr char kServerWaitCancelled[] = "the wait for the database server was cancelled";

namespace pg_connecting_detail {

// The connect timeout of the string `conninfo`, else of the environment (s), 0 for none; false when it
// is not a number, as the library reads one: blanks around a decimal integer. The string is parsed
// alone: the connection's whole options would look up defaults (the user's name among them) that
// connecting has no need of.
inline bool TimeoutOf(const PgConnectCalls& pq, const char* conninfo, int& seconds, std::string& given) {
    PQconninfoOption* options = pq.conninfoParse(conninfo, nullptr);
    for (const PQconninfoOption* o = options; o && o->keyword; ++o)
        if (std::strcmp(o->keyword, "connect_timeout") == 0 && o->val)
            given = o->val;
    pq.conninfoFree(options);
    if (const char* environment = std::getenv("PGCONNECT_TIMEOUT"); given.empty() && environment)
        given = environment;
    seconds = kDefaultConnectSeconds;
    if (given.empty())
        return true;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(given.c_str(), &end, 10);
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (end == given.c_str() || *end || errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return false;
    seconds = value <= 0 ? 0 : std::max(static_cast<int>(value), kLeastConnectSeconds);
    return true;
}

inline PgConnected Ended(PgConnected::End end, PGconn* conn, const std::string& why = {}) {
    PgConnected connected;
    connected.end = end;
    connected.conn = conn;
    std::snprintf(connected.why, sizeof connected.why, "%s", why.c_str());
    return connected;
}

inline PgConnected Abandon(const PgConnectCalls& pq, PGconn* conn, const std::string& why) {
    pq.finish(conn);
    return Ended(PgConnected::End::Abandoned, nullptr, why);
}

// The host and port that the library tries now.
inline std::string Tried(const PgConnectCalls& pq, PGconn* conn) {
    const char* host = pq.host(conn);
    const char* port = pq.port(conn);
    return std::string(host ? host : "") + ':' + (port ? port : "");
}

} // namespace pg_connecting_detail

// Connects with the libpq connection string `conninfo`, waiting for the server until `stopped()`
// says so or the connect timeout has passed.
template <class Stopped>
PgConnected ConnectUnblocked(const PgConnectCalls& pq, const char* conninfo, Stopped stopped) {
    using namespace pg_connecting_detail;
    using Clock = std::chrono::steady_clock;
    if (stopped())
        return Ended(PgConnected::End::Abandoned, nullptr, kServerWaitCancelled);
    PGconn* conn = pq.connectStart(conninfo);
    if (!conn || pq.status(conn) == CONNECTION_BAD)
        return Ended(PgConnected::End::Refused, conn);
    int seconds = 0;
    std::string given;
    if (!TimeoutOf(pq, conninfo, seconds, given))
        return Abandon(pq, conn,
                       "invalid integer value \"" + given + "\" for connection option \"connect_timeout\"");
    std::string tried;
    Clock::time_point deadline;
    // The library is first asked once the socket takes what it sends.
    for (PostgresPollingStatusType polling = PGRES_POLLING_WRITING;;) {
        if (polling == PGRES_POLLING_OK)
            return Ended(PgConnected::End::Made, conn);
        if (polling == PGRES_POLLING_FAILED)
            return Ended(PgConnected::End::Refused, conn);
        if (stopped())
            return Abandon(pq, conn, kServerWaitCancelled);
        const Clock::time_point now = Clock::now();
        if (std::string host = Tried(pq, conn); host != tried) {
            tried = std::move(host);
            deadline = now + std::chrono::seconds(seconds);
        }
        int look = kConnectLookMs;
        if (seconds > 0) {
            if (now >= deadline)
                return Abandon(pq, conn,
                               "the database server did not answer within " + std::to_string(seconds) +
                                   " seconds (connect_timeout)");
            // Rounded up: a look of no time would spin through the last millisecond.
            look = static_cast<int>(std::min<long long>(
                look, std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
        }
        pollfd socket{pq.socket(conn),
                      static_cast<short>(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // A signal that cancels ends the wait at once on this thread, the next look on any other.
        const int ready = socket.fd < 0 ? 1 : ::poll(&socket, 1, look);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            polling = pq.connectPoll(conn); // a socket in error is the library's to say
    }
}

} // namespace zvr::sql
