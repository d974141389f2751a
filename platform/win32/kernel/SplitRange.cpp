#include "platform/win32/kernel/SplitRange.h"

#include "platform/win32/kernel/Kernel.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace zvr::win32 {

namespace {

// Of `processors`, those that no runnable thread but the calling one wants now. The fourth field
// of /proc/loadavg ("0.52 0.40 0.31 3/250 1234") counts the runnable threads, the calling one
// among them. All of them when it cannot be read.
int IdleProcessors(int processors) {
    std::ifstream loadavg("/proc/loadavg");
    double average = 0.0;
    int runnable = 0;
    if (!(loadavg >> average >> average >> average >> runnable))
        return processors;
    return std::clamp(processors - runnable + 1, 1, processors);
}

// The processors the calling thread may run on: its affinity mask, which `taskset` or a
// container may make narrower than the machine. The machine's count when it cannot be read.
unsigned UsableProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return static_cast<unsigned>(std::max(CPU_COUNT(&allowed), 1));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// Counts the parts still running on other threads; the caller waits for none.
class PartsLeft {
public:
    explicit PartsLeft(int count) : m_count(count) {}
    void Done() {
        const std::lock_guard<std::mutex> hold(m_mutex);
        if (--m_count == 0)
            m_none.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_none.wait(hold, [this] { return m_count == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_none;
    int m_count;
};

// Threads that stay for the next part once their part is done: starting a thread costs as much
// as packing a few hundred thousand pixels, and a job splits work several times. A split takes
// idle threads, or new ones when too few are idle, one for each part. The threads wait for work
// until the process ends.
class Workers {
public:
    struct Worker;

    // `count` threads for the parts of one split, as many of them as can be started.
    std::vector<Worker*> Take(int count) {
        std::vector<Worker*> taken;
        {
            const std::lock_guard<std::mutex> hold(m_mutex);
            while (static_cast<int>(taken.size()) < count && !m_idle.empty()) {
                taken.push_back(m_idle.back());
                m_idle.pop_back();
            }
        }
        while (static_cast<int>(taken.size()) < count) {
            Worker* worker = Launch();
            if (!worker)
                break;
            taken.push_back(worker);
        }
        return taken;
    }

    // Runs `task` on a thread that was taken and then counts it done in `left`, the thread being
    // idle again by then.
    static void Give(Worker* worker, std::function<void()> task, PartsLeft& left) {
        {
            const std::lock_guard<std::mutex> hold(worker->mutex);
            worker->task = std::move(task);
            worker->left = &left;
        }
        worker->wake.notify_one();
    }

    struct Worker {
        std::mutex mutex;
        std::condition_variable wake;
        std::function<void()> task;
        PartsLeft* left = nullptr;
    };

private:
    // A new thread waiting for work, which owns its worker until the process ends; null when no
    // thread can be started.
    Worker* Launch() {
        auto worker = std::make_unique<Worker>();
        try {
            std::thread(&Workers::Serve, this, worker.get()).detach();
        } catch (const std::system_error&) {
            return nullptr;
        }
        return worker.release();
    }

    void Serve(Worker* worker) {
        ZvrTakeThreadData();
        for (;;) {
            std::function<void()> task;
            PartsLeft* left = nullptr;
            {
                std::unique_lock<std::mutex> hold(worker->mutex);
                worker->wake.wait(hold, [worker] { return static_cast<bool>(worker->task); });
                task = std::move(worker->task);
                worker->task = nullptr;
                left = worker->left;
            }
            task();
            {
                // Idle before the caller hears of it, so that its next split finds this thread.
                const std::lock_guard<std::mutex> hold(m_mutex);
                m_idle.push_back(worker);
            }
            left->Done();
        }
    }

    std::mutex m_mutex;
    std::vector<Worker*> m_idle;
};

// Made once and never destroyed: its threads may still be waiting when the process ends. A child
// process has none of its parent's threads: it starts with workers of its own.
Workers* g_workers = nullptr;

Workers& TheWorkers() {
    static std::once_flag made;
    std::call_once(made, [] {
        g_workers = new Workers;
        pthread_atfork(nullptr, nullptr, [] { g_workers = new Workers; });
    });
    return *g_workers;
}

int MostParts() {
    return static_cast<int>(std::min(UsableProcessors(), kMaxSplitThreads));
}

int SplitParts(int count, int minPart) {
    const int most = count / std::max(minPart, 1);
    if (most < 2)
        return 1;
    return std::min(most, IdleProcessors(MostParts()));
}

} // namespace

void SplitRange(int count, int minPart, const std::function<void(int begin, int end)>& work) {
    RunParts(count, SplitParts(count, minPart), work);
}

void RunParts(int count, int parts, const std::function<void(int begin, int end)>& work) {
    if (count <= 0)
        return;
    parts = std::clamp(parts, 1, count);
    // Part p covers [edge(p), edge(p + 1)); the edges split the range as evenly as integers can.
    const auto edge = [&](int p) { return static_cast<int>(static_cast<long long>(count) * p / parts); };
    const std::vector<Workers::Worker*> workers = TheWorkers().Take(parts - 1);
    const int helped = static_cast<int>(workers.size()) + 1; // parts [1, helped) have threads
    PartsLeft running(helped - 1);
    for (int p = 1; p < helped; ++p)
        Workers::Give(
            workers[static_cast<size_t>(p - 1)],
            [&work, begin = edge(p), end = edge(p + 1)] { work(begin, end); }, running);
    work(0, edge(1));
    for (int p = helped; p < parts; ++p)
        work(edge(p), edge(p + 1));
    running.Wait();
}

} // namespace zvr::win32
