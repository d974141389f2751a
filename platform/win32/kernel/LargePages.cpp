#include "platform/win32/kernel/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace zvr::win32 {

namespace {
constexpr uintptr_t kHugePage = uintptr_t{2} << 20; // bytes of one transparent huge page
} // namespace

void AdviseLargePages(void* data, size_t bytes) {
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (data == nullptr || last <= first)
        return;
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace zvr::win32
