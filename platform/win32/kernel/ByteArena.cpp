/*
 * Packs buffers into shared blocks by moving a `top` mark up, and gives a buffer past kOwnMapping
 * a mapping of its own. ArenaBytes holds one Span at a time and grows through reserve, which tries
 * ResizeInPlace and otherwise moveTo, that is Take, copy, Release. One mutex guards the shared
 * blocks and the spares, while own mappings and buffer contents are touched without it. A block
 * left by Take goes through Retire once its last buffer is released.
 */
#include "platform/win32/kernel/ByteArena.h"

#include "platform/win32/kernel/LargePages.h"

#include <cassert>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace zvr::win32 {

namespace {

constexpr size_t kAlign = 16; // every buffer starts on this many bytes

// Rounds up to a multiple of kAlign: 17 becomes (17 + 15) & ~15 = 32, and 0 stays 0. A size that
// would wrap round to a small one throws instead.
size_t aligned(size_t bytes) {
    if (bytes > static_cast<size_t>(-1) - (kAlign - 1))
        throw std::bad_alloc();
    return (bytes + kAlign - 1) & ~(kAlign - 1);
}

// Room of a block that no buffer owns is poisoned for the address sanitizer, so that a buffer
// written past its capacity is caught as on the heap.
void poison([[maybe_unused]] const BYTE* data, [[maybe_unused]] size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(data, bytes);
#endif
}

void unpoison([[maybe_unused]] const BYTE* data, [[maybe_unused]] size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(data, bytes);
#endif
}

} // namespace

ByteArena& ByteArena::Shared() {
    // Never destroyed: metafile handles may be released while the process exits.
    static ByteArena* arena = new ByteArena;
    return *arena;
}

ByteArena::~ByteArena() {
    assert(!m_current || m_current->live == 0);
    if (m_current)
        m_spares.push_back(m_current);
    for (Block* block : m_spares) {
        unpoison(block->base, block->size);
        FreeLarge(block->base, block->size);
        delete block;
    }
}

size_t ByteArena::Blocks() const {
    std::lock_guard lock(m_mutex);
    return m_blocks;
}

ByteArena::Span ByteArena::Take(size_t bytes) {
    bytes = aligned(bytes);
    if (bytes > kOwnMapping) {
        auto block = std::make_unique<Block>();
        block->base = static_cast<BYTE*>(AllocateLarge(bytes));
        block->size = block->top = bytes;
        block->live = 1;
        block->own = true;
        // Members of a braced list are evaluated left to right, so block->base is read before
        // release() empties the pointer.
        return {block->base, bytes, block.release()};
    }
    std::lock_guard lock(m_mutex);
    // A current block without buffers has its whole room, so it is only ever left when in use.
    if (!m_current || m_current->size - m_current->top < bytes)
        m_current = FreshBlock();
    // A fresh block is sure to fit the request, which is at most a quarter of it.
    Block* block = m_current;
    Span span{block->base + block->top, bytes, block};
    block->top += bytes;
    ++block->live;
    unpoison(span.data, bytes);
    return span;
}

bool ByteArena::ResizeInPlace(Span& span, size_t bytes) {
    bytes = aligned(bytes);
    Block* block = span.block;
    if (block->own)
        return bytes == span.bytes;
    std::lock_guard lock(m_mutex);
    const size_t start = static_cast<size_t>(span.data - block->base);
    if (start + span.bytes != block->top || bytes > block->size - start)
        return false;
    if (bytes > span.bytes)
        unpoison(span.data + span.bytes, bytes - span.bytes);
    else
        poison(span.data + bytes, span.bytes - bytes);
    block->top = start + bytes;
    span.bytes = bytes;
    return true;
}

void ByteArena::Release(const Span& span) noexcept {
    Block* block = span.block;
    if (!block)
        return;
    if (block->own) {
        FreeLarge(block->base, block->size);
        delete block;
        return;
    }
    std::lock_guard lock(m_mutex);
    poison(span.data, span.bytes);
    // Lowers `top` past this buffer only, not past released room beneath it: with A at 0-32, B at
    // 32-64 and C at 64-96, releasing B, then C leaves `top` at 64 until A goes too.
    if (span.data + span.bytes == block->base + block->top)
        block->top -= span.bytes;
    if (--block->live > 0)
        return;
    block->top = 0;
    // Take goes on filling the current block, so retiring it would put one block in two places.
    if (block != m_current)
        Retire(block);
}

ByteArena::Block* ByteArena::FreshBlock() {
    if (!m_spares.empty()) {
        Block* block = m_spares.back();
        m_spares.pop_back();
        return block;
    }
    auto block = std::make_unique<Block>();
    block->base = static_cast<BYTE*>(AllocateLarge(kBlock));
    block->size = kBlock;
    poison(block->base, block->size);
    ++m_blocks;
    return block.release();
}

void ByteArena::Retire(Block* block) noexcept {
    if (m_spares.size() < kSpares) {
        m_spares.push_back(block);
        return;
    }
    unpoison(block->base, block->size);
    FreeLarge(block->base, block->size);
    delete block;
    --m_blocks;
}

ArenaBytes::ArenaBytes(const BYTE* data, size_t size, ByteArena& arena) : m_arena(&arena) {
    reserve(size);
    if (size > 0)
        std::memcpy(m_span.data, data, size);
    m_size = size;
}

ArenaBytes::ArenaBytes(ArenaBytes&& other) noexcept
    : m_arena(other.m_arena), m_span(std::exchange(other.m_span, {})),
      m_size(std::exchange(other.m_size, 0)) {}

ArenaBytes& ArenaBytes::operator=(ArenaBytes&& other) noexcept {
    if (this != &other) {
        // The old span goes back before m_arena changes, since it belongs to the arena it came
        // from.
        release();
        m_arena = other.m_arena;
        m_span = std::exchange(other.m_span, {});
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

ArenaBytes::~ArenaBytes() {
    release();
}

void ArenaBytes::reserve(size_t bytes) {
    // An empty buffer has no block for ResizeInPlace to look at, hence the test of m_span.data.
    if (bytes <= capacity() || (m_span.data && m_arena->ResizeInPlace(m_span, bytes)))
        return;
    moveTo(bytes);
}

void ArenaBytes::shrink_to_fit() {
    if (m_size == 0) {
        release();
        return;
    }
    // Spans are whole multiples of kAlign, so a tail under 16 bytes cannot be given back: with a
    // capacity of 64, size 49 changes nothing, while size 40 brings it down to 48.
    if (capacity() - m_size >= kAlign && !m_arena->ResizeInPlace(m_span, m_size))
        moveTo(m_size);
}

void ArenaBytes::moveTo(size_t bytes) {
    // Taken before the old span is released, so that the contents can be copied and a throw from
    // Take leaves the buffer as it was.
    const ByteArena::Span fresh = m_arena->Take(bytes);
    if (m_size > 0)
        std::memcpy(fresh.data, m_span.data, m_size);
    m_arena->Release(m_span);
    m_span = fresh;
}

void ArenaBytes::release() noexcept {
    m_arena->Release(m_span);
    m_span = {};
    m_size = 0;
}

} // namespace zvr::win32
