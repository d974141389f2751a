// PgConnectAhead: a connection to a database server begun on a thread of its own before the program
// has loaded and set up what uses it, so that the server starts the new session (tens of
// milliseconds) meanwhile. The first session that connects with the same string takes the
// connection over, waiting for it, and checks it as one it made itself; one that no session took
// is closed at the end. The command's program owns it and offers it to its job library as a plain
// structure: the two are linked with copies of the C++ library of their own, while the client
// library is the one loaded in the process.
#pragma once

#include <dlfcn.h>
#include <strings.h>
#include <system_error>
#include <thread>
#include <utility>

struct pg_conn;

namespace zvr::sql {

// The client library's file, loaded when a process first needs a server.
constexpr const char* kPqLibraryFile = "libpq.so.5";

// Whether `database` names a server (a postgresql:// or postgres:// connection string).
inline bool IsServerDatabase(const char* database) {
    return database &&
           (strncasecmp(database, "postgresql://", 13) == 0 || strncasecmp(database, "postgres://", 11) == 0);
}

// What a session sees of a connection begun ahead.
struct PgConnectionAhead {
    const char* conninfo;
    // Waits for the connection and hands it over, made or failed; called once at most.
    pg_conn* (*take)(PgConnectionAhead& self);
};

// Lets the next session that connects with `ahead->conninfo` take `ahead` instead of connecting
// anew (null offers none). What is offered must outlive every session's connecting.
void OfferConnectionAhead(PgConnectionAhead* ahead);

class PgConnectAhead : private PgConnectionAhead {
public:
    // Begins connecting when `database` names a server and the client library loads; else Offer()
    // is null and the session connects, or says why it cannot, as without it.
    explicit PgConnectAhead(const char* database) : PgConnectionAhead{database, &Take} {
        if (!IsServerDatabase(database))
            return;
        // Loaded here rather than on the thread: the program's loading of its own libraries would
        // hold the loader's lock first, and the server would be asked later.
        void* library = dlopen(kPqLibraryFile, RTLD_NOW | RTLD_LOCAL);
        m_connect = library ? reinterpret_cast<Connect>(dlsym(library, "PQconnectdb")) : nullptr;
        m_finish = library ? reinterpret_cast<Finish>(dlsym(library, "PQfinish")) : nullptr;
        if (!m_connect || !m_finish)
            return; // the library stays loaded, as the session keeps it
        try {
            m_thread = std::thread([this] { m_conn = m_connect(conninfo); });
        } catch (const std::system_error&) {
        }
    }
    ~PgConnectAhead() {
        if (m_thread.joinable())
            m_thread.join();
        if (m_conn)
            m_finish(m_conn);
    }
    PgConnectAhead(const PgConnectAhead&) = delete;
    PgConnectAhead& operator=(const PgConnectAhead&) = delete;

    // The connection to offer to the sessions; null when none was begun or it was taken.
    PgConnectionAhead* Offer() { return m_thread.joinable() ? this : nullptr; }

private:
    using Connect = pg_conn* (*)(const char*);
    using Finish = void (*)(pg_conn*);

    static pg_conn* Take(PgConnectionAhead& self) {
        auto& ahead = static_cast<PgConnectAhead&>(self);
        ahead.m_thread.join();
        return std::exchange(ahead.m_conn, nullptr);
    }

    Connect m_connect = nullptr;
    Finish m_finish = nullptr;
    pg_conn* m_conn = nullptr;
    std::thread m_thread;
};

} // namespace zvr::sql
