#include "platform/win32/kernel/LargePages.h"

#include "platform/win32/kernel/SplitRange.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <utility>

namespace zvr::win32 {

namespace {

constexpr size_t kLargeFrom = size_t{1} << 20;  // smaller buffers stay on the heap
constexpr size_t kClearBlock = size_t{1} << 16; // bytes cleared at a time
constexpr int kLeastClearBlocks = 16;           // blocks that one thread clears at least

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

// The largest mapping freed and not yet taken again, whole huge pages. Its pages are left to the
// system to take back when it runs short of memory; until then a new buffer takes them, already
// faulted in, rather than pages the system must first zero: a job that lets a stored curve go
// before it makes its bitmap, or reads the next curve, faults nothing in again. A buffer that it
// does not hold takes it moved, without a copy, in front of fresh pages for the rest.
struct KeptMapping {
    std::mutex mutex;
    char* data = nullptr;
    size_t size = 0;
};

KeptMapping gKept;
std::atomic<size_t> gHeld = 0; // bytes of data from 1 MB up, in whole huge pages (NoteDataBytes)

// Up to `size` bytes (whole huge pages) from the front of the kept mapping, taken out of it: all
// of them when it holds them; the bytes taken in `taken`.
char* TakeKept(size_t size, size_t& taken) {
    const std::lock_guard<std::mutex> hold(gKept.mutex);
    char* data = gKept.data;
    taken = std::min(size, gKept.size);
    gKept.data = gKept.size == taken ? nullptr : data + taken;
    gKept.size -= taken;
    return data;
}

// Moves `size` bytes from `from` onto `to`, over the fresh pages there. Where the move fails, the
// pages are given back and the hole it may leave is mapped afresh; false when that fails too.
bool MoveOnto(char* from, char* to, size_t size) {
    if (mremap(from, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, to) != MAP_FAILED)
        return true;
    munmap(from, size);
    return mmap(to, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
           MAP_FAILED;
}

// Keeps [data, data + size) when it is larger than the mapping kept, and unmaps the other.
void Keep(char* data, size_t size) {
    madvise(data, size, MADV_FREE);
    {
        const std::lock_guard<std::mutex> hold(gKept.mutex);
        if (size > gKept.size) {
            std::swap(data, gKept.data);
            std::swap(size, gKept.size);
        }
    }
    if (data)
        munmap(data, size);
}

// A fresh mapping of `size` bytes (whole huge pages) aligned on a huge page, advised as such; null
// when there is no memory.
char* MapAligned(size_t size) {
    // One huge page more than needed, then the ends that lie off the alignment unmapped.
    void* mapped =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const uintptr_t tail = start + kHugePage - aligned)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
}

// Storage as AllocateLarge gives it; `zeroed` tells whether it reads as zeros, which only a
// fresh mapping does.
void* Allocate(size_t bytes, bool& zeroed) {
    zeroed = false;
    const size_t size = HugePages(bytes);
    if (size < bytes || size + kHugePage < size)
        throw std::bad_alloc();
    if (!OwnMapping(bytes))
        return ::operator new(bytes);
    size_t taken = 0;
    char* kept = TakeKept(size, taken);
    if (taken == size)
        return kept;
    char* data = MapAligned(size);
    if (!data) {
        if (taken > 0)
            munmap(kept, taken);
        throw std::bad_alloc();
    }
    zeroed = taken == 0;
    if (!zeroed && !MoveOnto(kept, data, taken)) {
        munmap(data, size); // it would have a hole in it
        throw std::bad_alloc();
    }
    return data;
}

// Sets `bytes` at `data` to zero, shared out between threads by blocks: a bitmap taking the
// pages of a curve let go is cleared in a fraction of the time one thread takes.
void Clear(char* data, size_t bytes) {
    const size_t blocks = (bytes + kClearBlock - 1) / kClearBlock;
    SplitRange(static_cast<int>(blocks), kLeastClearBlocks, [&](int begin, int end) {
        const size_t from = static_cast<size_t>(begin) * kClearBlock;
        std::memset(data + from, 0, std::min(bytes, static_cast<size_t>(end) * kClearBlock) - from);
    });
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
    bool zeroed = false;
    return Allocate(bytes, zeroed);
}

void* AllocateLargeZeroed(size_t bytes) {
    bool zeroed = false;
    void* data = Allocate(bytes, zeroed);
    if (!zeroed)
        Clear(static_cast<char*>(data), bytes);
    return data;
}

void FreeLarge(void* data, size_t bytes) noexcept {
    if (!data)
        return;
    if (!OwnMapping(bytes)) {
        ::operator delete(data);
        return;
    }
    Keep(static_cast<char*>(data), HugePages(bytes));
}

void NoteDataBytes(size_t bytes, bool held) noexcept {
    if (bytes < kLargeFrom)
        return;
    if (held)
        gHeld += HugePages(bytes);
    else
        gHeld -= HugePages(bytes);
}

size_t LargeBytesHeld() {
    return gHeld.load();
}

} // namespace zvr::win32
