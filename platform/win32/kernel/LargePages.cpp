#include "platform/win32/kernel/LargePages.h"

#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace zvr::win32 {

namespace {

constexpr size_t kLargeFrom = size_t{1} << 20; // smaller buffers stay on the heap

// Under the address sanitizer every buffer stays on the heap, where its bounds are checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnMappings = false;
#else
constexpr bool kOwnMappings = true;
#endif

bool OwnMapping(size_t bytes) {
    return kOwnMappings && bytes >= kLargeFrom;
}

size_t HugePages(size_t bytes) {
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

} // namespace

void AdviseLargePages(void* data, size_t bytes) {
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (data == nullptr || last <= first)
        return;
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void* AllocateLarge(size_t bytes) {
    if (!OwnMapping(bytes))
        return ::operator new(bytes);
    const size_t size = HugePages(bytes);
    if (size < bytes || size + kHugePage < size)
        throw std::bad_alloc();
    // One huge page more than needed, then the ends that lie off the alignment unmapped.
    void* mapped =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const uintptr_t tail = start + kHugePage - aligned)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void* AllocateLargeZeroed(size_t bytes) {
    void* data = AllocateLarge(bytes);
    if (!OwnMapping(bytes))
        std::memset(data, 0, bytes);
    return data;
}

void FreeLarge(void* data, size_t bytes) noexcept {
    if (!data)
        return;
    if (!OwnMapping(bytes)) {
        ::operator delete(data);
        return;
    }
    munmap(data, HugePages(bytes));
}

} // namespace zvr::win32
