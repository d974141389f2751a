#include "platform/win32/kernel/FaultInBeside.h"

#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/LargePages.h"
#include "platform/win32/kernel/SplitRange.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <system_error>
#include <utility>

namespace zvr::win32 {

namespace {

constexpr uintptr_t kPage = 4096; // the unit the system faults in
// Threads that fault pages in together: the system zeroes a page at about the speed the filling
// copies one, so one thread alone is overtaken.
constexpr int kThreads = 4;

} // namespace

FaultInBeside::FaultInBeside(void* data, size_t bytes) {
    // Whole pages only: the system takes a range from a page boundary.
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
    const uintptr_t last = (begin + bytes) & ~(kPage - 1);
    if (data == nullptr || bytes < kFrom || last <= first)
        return;
    try {
        m_thread = std::thread(&FaultInBeside::FaultIn, this, reinterpret_cast<char*>(first),
                               reinterpret_cast<char*>(last));
    } catch (const std::system_error&) {
        // No thread: the filling faults its pages in itself.
    }
}

FaultInBeside::~FaultInBeside() {
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

void FaultInBeside::FaultIn(char* begin, char* end) {
    ZvrTakeThreadData();
    // Slices end on huge-page boundaries, so that each is one huge page where the system has them.
    const uintptr_t base = reinterpret_cast<uintptr_t>(begin) & ~(kHugePage - 1);
    const size_t slices = (reinterpret_cast<uintptr_t>(end) - 1 - base) / kHugePage + 1;
    const auto slice = [&](size_t k) {
        return std::pair(std::max(begin, reinterpret_cast<char*>(base + k * kHugePage)),
                         std::min(end, reinterpret_cast<char*>(base + (k + 1) * kHugePage)));
    };
    // The system is asked once whether the buffer may be faulted in for writing. Pages already
    // there are left as they are.
    if (const auto [start, stop] = slice(0);
        madvise(start, static_cast<size_t>(stop - start), MADV_POPULATE_WRITE) != 0)
        return;
    // The rest is touched rather than asked for: the system holds the whole address space's lock
    // while it populates a range, and the filling, which may grow the heap meanwhile, would wait
    // for it, whereas a fault locks only the buffer's own mapping. The touch adds zero in one
    // locked step, so no byte changes, even one the filling has just written. The slices are
    // taken in turn from the start, where the filling begins, by a few threads.
    std::atomic<size_t> next = 1;
    RunParts(kThreads, kThreads, [&](int, int) {
        for (size_t k = next++; k < slices && !m_stop.load(std::memory_order_relaxed); k = next++) {
            const auto [start, stop] = slice(k);
            for (char* page = start; page < stop; page += kPage)
                std::atomic_ref<char>(*page).fetch_add(0, std::memory_order_relaxed);
        }
    });
}

} // namespace zvr::win32
