#include "platform/framework/database/server/PgShareOut.h"
#include "platform/win32/kernel/Kernel.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zvr::sql {

namespace {

class Pieces {
public:
    Pieces(int64_t count, const std::function<std::string(PgSession&, int64_t)>& run)
        : m_count(count), m_run(run) {}

    // Runs the pieces no session has taken on `session` until none is left, one fails there or
    // the caller's session has failed one; the piece that failed there, with why, else -1.
    std::pair<int64_t, std::string> Run(PgSession& session) {
        for (int64_t piece = m_next++; piece < m_count && !m_failed; piece = m_next++)
            if (std::string error = m_run(session, piece); !error.empty())
                return {piece, std::move(error)};
        return {-1, std::string()};
    }
    // The caller's session failed: no piece is begun from now on.
    void Stop() { m_failed = true; }
    // A further session failed `piece`: the caller's runs it again (Finish).
    void GiveBack(int64_t piece) {
        const std::lock_guard lock(m_mutex);
        m_givenBack.push_back(piece);
    }
    // Runs the pieces given back on the caller's session, once no other session runs any.
    std::string Finish(PgSession& session) {
        for (const int64_t piece : m_givenBack)
            if (std::string error = m_run(session, piece); !error.empty())
                return error;
        return std::string();
    }
    // Whether pieces are left for a session that joins now.
    bool Left() const { return m_next < m_count && !m_failed; }

private:
    const int64_t m_count;
    const std::function<std::string(PgSession&, int64_t)>& m_run;
    std::atomic<int64_t> m_next = 0;
    std::atomic<bool> m_failed = false;
    std::mutex m_mutex;
    std::vector<int64_t> m_givenBack;
};

} // namespace

std::string ShareOut(PgSession& session, const std::string& conninfo, int64_t pieces, int helpers,
                     const std::function<std::string(PgSession& session, int64_t piece)>& run) {
    Pieces work(pieces, run);
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers && i + 1 < pieces; ++i) {
        try {
            threads.emplace_back([&work, &conninfo] {
                ZvrTakeThreadData();
                std::string error;
                if (!work.Left())
                    return;
                const auto helper = PgSession::Connect(conninfo, error);
                if (!helper)
                    return;
                // A session that failed a piece takes no more.
                if (const auto [failed, why] = work.Run(*helper); failed >= 0)
                    work.GiveBack(failed);
            });
        } catch (const std::system_error&) {
            break; // the threads begun and this one's session do the rest
        }
    }
    auto [failed, error] = work.Run(session);
    if (failed >= 0)
        work.Stop();
    for (std::thread& thread : threads)
        thread.join();
    return failed >= 0 ? error : work.Finish(session);
}

} // namespace zvr::sql
