// Large buffers (stored curves, bitmaps) filled once and read once. On this platform the first
// touch of every 4 KB page costs a fault, which for a 40 MB buffer outweighs the work done on
// its contents; transparent huge pages make that 2 MB at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace zvr::win32 {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20; // bytes of one transparent huge page

// Asks for huge pages over the whole 2 MB pages inside [data, data + bytes), before they are
// first touched. Only a hint: the memory works the same whether or not the system follows it.
void AdviseLargePages(void* data, size_t bytes);

// Storage of `bytes`, its contents unset: from 1 MB up, a mapping of its own aligned on and
// rounded up to huge pages, all of it advised as above, so that no 4 KB page is left at either
// end, which takes the front of the mapping kept by FreeLarge when that holds it, or else that
// mapping moved in front of fresh pages; below that, the ordinary heap. Throws std::bad_alloc when
// there is no memory.
void* AllocateLarge(size_t bytes);
// AllocateLarge storage that reads as zeros. A fresh mapping comes zeroed from the system, so
// only heap storage and a kept mapping are cleared here.
void* AllocateLargeZeroed(size_t bytes);
// Frees what AllocateLarge(bytes) or AllocateLargeZeroed(bytes) gave. Of the mappings freed, the
// largest not taken again is kept, its pages left to the system to take back when short of memory,
// for the next allocations: those then find their pages already faulted in.
void FreeLarge(void* data, size_t bytes) noexcept;
// Counts `bytes` of data, from 1 MB up, as held (`held`) or let go: the allocators below count
// what they give out.
void NoteDataBytes(size_t bytes, bool held) noexcept;
// The bytes of data from 1 MB up that the allocators below hold, in whole huge pages: memory that
// the next large allocations may take without fresh pages once it is let go. Not the metafile
// arena's blocks, which it keeps for the next records.
size_t LargeBytesHeld();

// The bytes of `count` values of T; throws std::bad_alloc when they do not fit in a size_t.
template <typename T> size_t LargeBytes(size_t count) {
    if (count > static_cast<size_t>(-1) / sizeof(T))
        throw std::bad_alloc();
    return count * sizeof(T);
}

// An allocator of AllocateLarge storage, for buffers that may hold tens of megabytes. Numbers of
// floating point that a container makes without a value (`resize`, a sized constructor) are left
// unset, not zeroed: such a buffer is filled whole (a stored curve read into it) before it is
// read, and a pass that zeroes tens of megabytes only to overwrite them is waste. Other elements
// are value-initialised as usual.
template <typename T> class LargePageAllocator {
public:
    using value_type = T;
    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U>&) noexcept {}
    T* allocate(size_t count) { return Held(AllocateLarge(LargeBytes<T>(count)), count); }
    void deallocate(T* data, size_t count) noexcept {
        NoteDataBytes(count * sizeof(T), false);
        FreeLarge(data, count * sizeof(T));
    }
    template <typename U, typename... Args> void construct(U* at, Args&&... args) {
        if constexpr (sizeof...(Args) == 0 && std::is_floating_point_v<U>)
            ::new (static_cast<void*>(at)) U;
        else
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <typename U> bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }

protected:
    static T* Held(void* data, size_t count) noexcept {
        NoteDataBytes(count * sizeof(T), true);
        return static_cast<T*>(data);
    }
};

template <typename T> using LargeVector = std::vector<T, LargePageAllocator<T>>;

// An allocator of zeroed AllocateLarge storage for plain values, which leaves an element made
// without a value as its storage holds it. A vector of n such elements made at once holds n
// zeros without a pass over them; one grown again within capacity it already used does not.
template <typename T> class ZeroedLargeAllocator : public LargePageAllocator<T> {
public:
    template <typename U> struct rebind { using other = ZeroedLargeAllocator<U>; };
    ZeroedLargeAllocator() = default;
    template <typename U> ZeroedLargeAllocator(const ZeroedLargeAllocator<U>&) noexcept {}
    T* allocate(size_t count) { return this->Held(AllocateLargeZeroed(LargeBytes<T>(count)), count); }
    template <typename U, typename... Args> void construct(U* at, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(at)) U;
        else
            LargePageAllocator<T>::construct(at, std::forward<Args>(args)...);
    }
};

template <typename T> using ZeroedLargeVector = std::vector<T, ZeroedLargeAllocator<T>>;

// Room for `count` elements in `values`: when it lacks it, new storage, advised as above, of at
// least twice the old capacity, so that growing by small steps stays linear.
template <typename T> void ReserveLarge(std::vector<T>& values, size_t count) {
    if (count <= values.capacity())
        return;
    std::vector<T> fresh;
    fresh.reserve(std::max(count, 2 * values.capacity()));
    AdviseLargePages(fresh.data(), fresh.capacity() * sizeof(T));
    fresh.assign(values.begin(), values.end());
    values.swap(fresh);
}

// `values` sized to `count` elements, value-initialised, in storage advised as above when it is
// newly allocated.
template <typename T> void ResizeLarge(std::vector<T>& values, size_t count) {
    ReserveLarge(values, count);
    values.resize(count);
}

} // namespace zvr::win32
