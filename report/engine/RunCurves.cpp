#include "report/engine/RunCurves.h"

#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/win32/kernel/Kernel.h"

#include <system_error>

namespace {
// Reductions waiting for the thread at most. Each holds its run's whole curve until it is reduced:
// where the thread falls behind (a busy machine), the report reduces its next runs itself rather
// than hold ever more of them.
constexpr std::size_t kMostWaiting = 2;
} // namespace

RunCurves::RunCurves() = default;

RunCurves::~RunCurves() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_queue.clear();
    }
    m_queued.notify_one();
    if (m_worker.joinable())
        m_worker.join();
}

void RunCurves::Keep(const Chrom2D& chrom, int points) {
    // A run of 3-D data is more than its 2-D channel: it is read as what it is.
    if (chrom.GetRuntimeClass() != RUNTIME_CLASS(Chrom2D) || chrom.IsDamaged() || m_kept.count(chrom.m_id))
        return;
    Reduction reduction([copy = std::make_unique<Chrom2D>(chrom), points]() mutable {
        copy->ReduceCurve(points);
        return std::move(copy);
    });
    m_kept.emplace(chrom.m_id, reduction.get_future());
    // The first copy is reduced here, sooner than a thread would start: a report of one run has
    // nothing to go on with meanwhile. Later ones go to the thread, or are reduced here where
    // no thread can start or the thread is behind.
    if (m_kept.size() == 1 || !Queue(reduction))
        reduction();
}

Chrom2D* RunCurves::Take(UINT id) {
    const auto kept = m_kept.find(id);
    if (kept == m_kept.end())
        return nullptr;
    Chrom2D* chrom = kept->second.get().release();
    m_kept.erase(kept);
    return chrom;
}

void RunCurves::Clear() {
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
    }
    // A reduction under way owns its copy, which it drops when it ends.
    m_kept.clear();
}

bool RunCurves::Queue(Reduction& reduction) {
    if (!m_worker.joinable()) {
        try {
            m_worker = std::thread(&RunCurves::Work, this);
        } catch (const std::system_error&) {
            return false;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.size() >= kMostWaiting)
            return false;
        m_queue.push_back(std::move(reduction));
    }
    m_queued.notify_one();
    return true;
}

void RunCurves::Work() {
    ZvrTakeThreadData();
    std::unique_lock lock(m_mutex);
    while (true) {
        m_queued.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        if (m_closing)
            return;
        Reduction reduction = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        reduction();
        lock.lock();
    }
}
