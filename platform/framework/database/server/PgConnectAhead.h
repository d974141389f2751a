// PgConnectAhead: a connection to a database server begun on a thread of its own before the program
// has loaded and set up what uses it, so that the server starts the new session (tens of
// milliseconds) meanwhile. The first session that connects with the same string takes the
// connection over, waiting for it as for its own (a cancel ends the wait), and checks it as one it
// made itself; one that no session took is given up or closed at the end. The command's program
// owns it and offers it to its job library as a plain structure: the two are linked with copies of
// the C++ library of their own, while the client library is the one loaded in the process.
#pragma once

#include "platform/framework/database/server/PgConnecting.h"

#include <atomic>
#include <dlfcn.h>
#include <strings.h>
#include <system_error>
#include <thread>
#include <utility>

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
    // Waits for the connection and hands it over, made or failed, or abandoned once `cancelled()`
    // says so; called once at most.
    PgConnected (*take)(PgConnectionAhead& self, bool (*cancelled)());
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
        if (!library || !ResolveConnectCalls(library, m_pq))
            return; // the library stays loaded, as the session keeps it
        try {
            m_thread = std::thread(
                [this] { m_connected = ConnectUnblocked(m_pq, conninfo, [this] { return Stopped(); }); });
        } catch (const std::system_error&) {
        }
    }
    // A connection still being made is given up.
    ~PgConnectAhead() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_connected.conn)
            m_pq.finish(m_connected.conn);
    }
    PgConnectAhead(const PgConnectAhead&) = delete;
    PgConnectAhead& operator=(const PgConnectAhead&) = delete;

    // The connection to offer to the sessions; null when none was begun or it was taken.
    PgConnectionAhead* Offer() { return m_thread.joinable() ? this : nullptr; }

private:
    static PgConnected Take(PgConnectionAhead& self, bool (*cancelled)()) {
        auto& ahead = static_cast<PgConnectAhead&>(self);
        ahead.m_cancelled = cancelled; // looked at on the thread, which ends before this returns
        ahead.m_thread.join();
        return std::exchange(ahead.m_connected, PgConnected{});
    }
    bool Stopped() const {
        const auto cancelled = m_cancelled.load();
        return m_stop || (cancelled && cancelled());
    }

    PgConnectCalls m_pq{};
    PgConnected m_connected;
    std::atomic<bool> m_stop = false;
    std::atomic<bool (*)()> m_cancelled = nullptr;
    std::thread m_thread;
};

} // namespace zvr::sql
