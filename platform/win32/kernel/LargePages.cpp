#include "platform/win32/kernel/LargePages.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <sys/mman.h>
#include <utility>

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

// Mappings freed and not yet taken again, whole huge pages. Their pages are left to the system to
// take back when it runs short of memory; until then a new buffer takes them, already faulted in,
// rather than pages the system must first zero: a job that lets a stored curve go before it makes
// its bitmap, or reads the next curve, faults nothing in again. A buffer that no single one holds
// gathers them at its front, moved there without a copy, and takes fresh pages only for the rest.
struct KeptMappings {
    struct Piece {
        char* data = nullptr;
        size_t size = 0;
    };
    static constexpr size_t kMost = 4; // beyond these, the smallest is given back to the system
    std::mutex mutex;
    std::array<Piece, kMost> pieces{}; // empty ones have no data
};

KeptMappings gKept;
std::atomic<size_t> gHeld = 0; // bytes of data from 1 MB up, in whole huge pages (NoteDataBytes)

// `size` bytes (whole huge pages) from the front of the smallest kept mapping that holds them;
// null when none does.
char* TakeKept(size_t size) {
    const std::lock_guard<std::mutex> hold(gKept.mutex);
    KeptMappings::Piece* best = nullptr;
    for (KeptMappings::Piece& piece : gKept.pieces)
        if (piece.data && piece.size >= size && (!best || piece.size < best->size))
            best = &piece;
    if (!best)
        return nullptr;
    char* data = best->data;
    best->data = best->size == size ? nullptr : data + size;
    best->size -= size;
    return data;
}

// Moves kept mappings, largest first, onto the front of the fresh mapping [data, data + size),
// as far as they go; a part of one that does not fit stays kept. Where a move fails, the hole it
// leaves is mapped afresh. The bytes moved.
size_t GatherKept(char* data, size_t size) {
    size_t filled = 0;
    for (;;) {
        KeptMappings::Piece moved;
        {
            const std::lock_guard<std::mutex> hold(gKept.mutex);
            KeptMappings::Piece* largest = nullptr;
            for (KeptMappings::Piece& piece : gKept.pieces)
                if (piece.data && (!largest || piece.size > largest->size))
                    largest = &piece;
            if (!largest || filled == size)
                return filled;
            moved = {largest->data, std::min(largest->size, size - filled)};
            largest->data = largest->size == moved.size ? nullptr : largest->data + moved.size;
            largest->size -= moved.size;
        }
        char* to = data + filled;
        if (mremap(moved.data, moved.size, moved.size, MREMAP_MAYMOVE | MREMAP_FIXED, to) == MAP_FAILED) {
            munmap(moved.data, moved.size);
            if (mmap(to, moved.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                     0) == MAP_FAILED)
                std::terminate(); // the buffer would have a hole in it
        }
        filled += moved.size;
    }
}

// Keeps [data, data + size), giving the smallest of the kept mappings back to the system when
// there are too many.
void Keep(char* data, size_t size) {
    madvise(data, size, MADV_FREE);
    KeptMappings::Piece given{data, size};
    {
        const std::lock_guard<std::mutex> hold(gKept.mutex);
        for (KeptMappings::Piece& piece : gKept.pieces)
            if (!piece.data || piece.size < given.size)
                std::swap(piece, given);
    }
    if (given.data)
        munmap(given.data, given.size);
}

// A fresh mapping of `size` bytes (whole huge pages) aligned on a huge page, advised as such.
char* MapAligned(size_t size) {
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
    return reinterpret_cast<char*>(aligned);
}

// Storage as AllocateLarge gives it; `zeroed` tells whether it reads as zeros, which only a
// fresh mapping does.
void* Allocate(size_t bytes, bool& zeroed) {
    zeroed = false;
    const size_t size = HugePages(bytes);
    if (size < bytes || size + kHugePage < size)
        throw std::bad_alloc();
    void* data = nullptr;
    if (!OwnMapping(bytes)) {
        data = ::operator new(bytes);
    } else if (!(data = TakeKept(size))) {
        data = MapAligned(size);
        zeroed = GatherKept(static_cast<char*>(data), size) == 0;
    }
    return data;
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
