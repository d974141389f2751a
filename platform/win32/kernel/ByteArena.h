// Recorded metafile pages: thousands of buffers of tens to hundreds of kilobytes, each written once
// and kept until its report is done with. On the ordinary heap the first write to every 4 KB page
// of them costs a fault; here they are packed into 2 MB blocks of huge pages, one fault a block.
//
// Layout of a block: buffers are handed out from the bottom up; `top` is the end of the last one.
//
//     base                                              top                       base + size
//     | buffer | (released) | buffer | ... | top buffer |  free room of the block  |
//
// - The buffer ending at `top` grows and shrinks in place while the block has room; any other
//   buffer that grows moves to the top of the current block, or of a fresh one.
// - A buffer released at the top lowers `top`; one released lower down leaves its room unused
//   until every buffer of the block is released, when the whole block is reused.
// - A buffer of more than a quarter block has a mapping of its own (AllocateLarge).
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <vector>

namespace zvr::win32 {

class ByteArena {
public:
    static constexpr size_t kBlock = size_t{2} << 20; // bytes of one block: one huge page
    static constexpr size_t kOwnMapping = kBlock / 4; // larger buffers are mapped on their own

    // The arena of the recorded metafiles. It lives as long as the process.
    static ByteArena& Shared();

    ByteArena() = default;
    ByteArena(const ByteArena&) = delete;
    ByteArena& operator=(const ByteArena&) = delete;
    // Every buffer taken from the arena must have been released.
    ~ByteArena();

    // Blocks held, in use or kept for reuse, not counting buffers mapped on their own.
    size_t Blocks() const;

private:
    friend class ArenaBytes;

    struct Block {
        BYTE* base = nullptr;
        size_t size = 0;  // bytes mapped
        size_t top = 0;   // end of the last buffer handed out
        size_t live = 0;  // buffers not yet released
        bool own = false; // the mapping of one large buffer
    };
    struct Span {
        BYTE* data = nullptr;
        size_t bytes = 0;
        Block* block = nullptr;
    };

    static constexpr size_t kSpares = 4; // empty blocks kept for reuse

    Span Take(size_t bytes);
    // Resizes the span where it lies; false when it cannot.
    bool ResizeInPlace(Span& span, size_t bytes);
    void Release(const Span& span) noexcept;

    Block* FreshBlock();
    void Retire(Block* block) noexcept;

    mutable std::mutex m_mutex;
    Block* m_current = nullptr;
    std::vector<Block*> m_spares;
    size_t m_blocks = 0;
};

// A growable byte buffer whose storage comes from a ByteArena. Bytes past size() up to capacity()
// are reserved for growth; a moved-from buffer is empty.
class ArenaBytes {
public:
    explicit ArenaBytes(ByteArena& arena = ByteArena::Shared()) : m_arena(&arena) {}
    ArenaBytes(const BYTE* data, size_t size, ByteArena& arena = ByteArena::Shared());
    ArenaBytes(ArenaBytes&& other) noexcept;
    ArenaBytes& operator=(ArenaBytes&& other) noexcept;
    ArenaBytes(const ArenaBytes&) = delete;
    ArenaBytes& operator=(const ArenaBytes&) = delete;
    ~ArenaBytes();

    BYTE* data() { return m_span.data; }
    const BYTE* data() const { return m_span.data; }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_span.bytes; }
    bool empty() const { return m_size == 0; }
    BYTE& operator[](size_t i) { return m_span.data[i]; }
    const BYTE& operator[](size_t i) const { return m_span.data[i]; }
    const BYTE* begin() const { return m_span.data; }
    const BYTE* end() const { return m_span.data + m_size; }

    // Capacity of at least `bytes`, in place when the buffer is at the top of its block.
    void reserve(size_t bytes);
    // `bytes` long; bytes added are zero. Inline: a metafile grows by a field at a time.
    void resize(size_t bytes) {
        if (bytes > capacity())
            reserve(bytes);
        if (bytes > m_size)
            std::memset(m_span.data + m_size, 0, bytes - m_size);
        m_size = bytes;
    }
    // Appends `bytes` bytes copied from `from`, which lies outside this buffer.
    void append(const BYTE* from, size_t bytes) {
        if (m_size + bytes > capacity())
            reserve(m_size + bytes);
        std::memcpy(m_span.data + m_size, from, bytes);
        m_size += bytes;
    }
    // Gives back the reserved room past size().
    void shrink_to_fit();

private:
    // Into a fresh buffer of `bytes` capacity, keeping the contents.
    void moveTo(size_t bytes);
    void release() noexcept;

    ByteArena* m_arena;
    ByteArena::Span m_span;
    size_t m_size = 0;
};

} // namespace zvr::win32
