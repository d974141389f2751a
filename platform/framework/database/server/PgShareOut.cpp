#include "platform/framework/database/server/PgShareOut.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zvr::sql {

namespace {

class Pieces {
public:
    Pieces(int64_t count, const std::function<std::string(PgSession&, int64_t)>& run)
        : m_count(count), m_run(run) {}

    // Runs the pieces no session has taken on the caller's `session` until none is left or one
    // has failed; then those that other sessions gave back, once they are done.
    std::string Work(PgSession& session) {
        for (int64_t piece = m_next++; piece < m_count && !m_failed; piece = m_next++)
            if (std::string error = m_run(session, piece); !error.empty())
                return Fail(std::move(error));
        return std::string();
    }
    // The same on a further session, which gives a piece it fails back and takes no more.
    void Help(PgSession& session) {
        for (int64_t piece = m_next++; piece < m_count && !m_failed; piece = m_next++) {
            if (!m_run(session, piece).empty()) {
                const std::lock_guard lock(m_mutex);
                m_givenBack.push_back(piece);
                return;
            }
        }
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
    std::string Fail(std::string error) {
        m_failed = true;
        return error;
    }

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
                std::string error;
                if (!work.Left())
                    return;
                if (const auto helper = PgSession::Connect(conninfo, error))
                    work.Help(*helper);
            });
        } catch (const std::system_error&) {
            break; // the threads begun and this one's session do the rest
        }
    }
    std::string error = work.Work(session);
    for (std::thread& thread : threads)
        thread.join();
    return error.empty() ? work.Finish(session) : error;
}

} // namespace zvr::sql
