// RunCurves: the runs' chromatograms that a report read whole, kept reduced for an overlay of the
// same runs later in the report, which takes them instead of reading the runs again. The report's
// generation context owns it and empties it when a generation starts and ends. All copies but the
// first are reduced in turn on a thread of their own while the report goes on with its next runs.
#pragma once

#include "platform/win32/WinTypes.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class Chrom2D;

class RunCurves {
public:
    RunCurves();
    RunCurves(const RunCurves&) = delete;
    RunCurves& operator=(const RunCurves&) = delete;
    ~RunCurves();

    // Keeps a copy of `chrom` with its curve reduced to `points`, unless one is kept, the curve was
    // reported damaged (an overlay that reads it again reports it in its own place) or the run is
    // more than a plain chromatogram. The copy shares the curve's samples, so the caller may let
    // its own curve go at once.
    void Keep(const Chrom2D& chrom, int points);
    // The copy kept of chromatogram `id`, once reduced, which the caller then owns; null when none
    // is kept.
    Chrom2D* Take(UINT id);
    void Clear();

private:
    using Reduction = std::packaged_task<std::unique_ptr<Chrom2D>()>;

    // Queues the reduction for the worker, started with the first; false when no thread can start or
    // the queue is full.
    bool Queue(Reduction& reduction);
    void Work();

    std::map<UINT, std::future<std::unique_ptr<Chrom2D>>> m_kept;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<Reduction> m_queue;
    bool m_closing = false;
    std::thread m_worker;
};
