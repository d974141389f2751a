/*
 * Prepares contour strips on a worker thread while the caller uses earlier ones. Produce fills the
 * ring's slots in order and Next swaps them out in the same order, the counts m_produced and
 * m_consumed telling both how many are ready. Without a worker, Next does the filling itself.
 */
#include "graphics/maps/StripFeed.h"

#include <stdexcept>
#include <system_error>
#include <utility>

StripFeed::StripFeed(std::vector<int> starts, const ContourStrip& blank, Fill fill)
    : m_starts(std::move(starts)), m_fill(std::move(fill)) {
    if (m_starts.size() < 2)
        return; // nothing to overlap
    m_ring.assign(RingSize, blank);
    try {
        m_thread = std::thread(&StripFeed::Produce, this);
    } catch (const std::system_error&) {
        // No thread: Next fills each strip itself.
    }
}

StripFeed::~StripFeed() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so that a waiting Produce cannot miss it; a strip already being
        // filled is finished first.
        m_stop = true;
    }
    m_room.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void StripFeed::Produce() {
    for (size_t k = 0; k < m_starts.size(); ++k) {
        {
            std::unique_lock lock(m_mutex);
            // A full ring waits until half of it is free, so that the tracing wakes this thread
            // once every few strips, not for every strip.
            if (Full())
                m_room.wait(lock, [this] { return m_stop || m_produced - m_consumed <= RingSize / 2; });
            if (m_stop)
                return;
        }
        // Filled outside the lock, as Next does not touch this slot until m_produced counts it.
        ContourStrip& strip = m_ring[k % RingSize];
        strip.start = m_starts[k];
        try {
            m_fill(strip);
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
            m_ready.notify_one();
            return;
        }
        std::lock_guard lock(m_mutex);
        ++m_produced;
        m_ready.notify_one();
    }
}

void StripFeed::Next(ContourStrip& into) {
    if (m_consumed == m_starts.size())
        throw std::out_of_range("StripFeed: no strips left");
    if (!m_thread.joinable()) {
        into.start = m_starts[m_consumed++];
        m_fill(into);
        return;
    }
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return m_produced > m_consumed || m_error; });
    // Strips finished before an error are still handed out; only then is the error thrown.
    if (m_produced == m_consumed)
        std::rethrow_exception(m_error);
    std::swap(into, m_ring[m_consumed % RingSize]);
    ++m_consumed;
    // A producer waits with 8 strips ready, so taking the fourth leaves 4 and wakes it.
    if (m_produced - m_consumed == RingSize / 2)
        m_room.notify_one();
}
