// Large buffers (stored curves, bitmaps) filled once and read once. On this platform the first
// touch of every 4 KB page costs a fault, which for a 40 MB buffer outweighs the work done on
// its contents; asking for transparent huge pages makes that 2 MB at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zvr::win32 {

// Asks for huge pages over the whole 2 MB pages inside [data, data + bytes), before they are
// first touched. Only a hint: the memory works the same whether or not the system follows it.
void AdviseLargePages(void* data, size_t bytes);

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
