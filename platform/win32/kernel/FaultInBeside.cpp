#include "platform/win32/kernel/FaultInBeside.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <system_error>

namespace zvr::win32 {

namespace {

constexpr uintptr_t kPage = 4096;                   // the unit the system faults in
constexpr uintptr_t kHugePage = uintptr_t{2} << 20; // and the transparent huge page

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
    // Slices end on huge-page boundaries, so that each is one huge page where the system has them.
    while (end > begin && !m_stop.load(std::memory_order_relaxed)) {
        const uintptr_t last = reinterpret_cast<uintptr_t>(end) - 1;
        char* start = std::max(begin, reinterpret_cast<char*>(last & ~(kHugePage - 1)));
        // Pages already there are left as they are. A kernel older than 5.14 refuses, and the
        // rest is left to the filling.
        if (madvise(start, static_cast<size_t>(end - start), MADV_POPULATE_WRITE) != 0)
            return;
        end = start;
    }
}

} // namespace zvr::win32
