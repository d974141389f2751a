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

    // Runs pieces on `session` until none is left or one has failed.
    void Work(PgSession& session) {
        for (int64_t piece = m_next++; piece < m_count && !m_failed; piece = m_next++) {
            std::string error = m_run(session, piece);
            if (!error.empty()) {
                Fail(std::move(error));
                return;
            }
        }
    }
    // Whether pieces are left for a session that joins now.
    bool Left() const { return m_next < m_count && !m_failed; }
    std::string Error() {
        const std::lock_guard lock(m_mutex);
        return m_error;
    }

private:
    void Fail(std::string error) {
        const std::lock_guard lock(m_mutex);
        if (!m_failed.exchange(true))
            m_error = std::move(error);
    }

    const int64_t m_count;
    const std::function<std::string(PgSession&, int64_t)>& m_run;
    std::atomic<int64_t> m_next = 0;
    std::atomic<bool> m_failed = false;
    std::mutex m_mutex;
    std::string m_error;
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
                    work.Work(*helper);
            });
        } catch (const std::system_error&) {
            break; // the threads begun and this one's session do the rest
        }
    }
    work.Work(session);
    for (std::thread& thread : threads)
        thread.join();
    return work.Error();
}

} // namespace zvr::sql
