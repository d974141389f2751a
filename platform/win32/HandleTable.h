// Objects handed out by handle. A handle names the slot its object sits in, how many times that slot had
// been given out before, the table it came from and a kind chosen by the caller (such as the object's
// type). A look-up is an index and a compare, without a lock: a stale, forged or other table's handle does
// not match the slot's own and is refused without touching any object.
//
// Slots never move: they live in fixed-size blocks that stay until the table goes. So looking up is safe
// while other threads add and remove objects; adding and removing take the table's mutex.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zvr::win32 {

inline constexpr unsigned kHandleKindBits = 8;

// The tables, told apart by their handles: a handle given to the wrong table is refused.
enum HandleTag : unsigned { kGdiObjectTag = 1, kDeviceContextTag = 2, kIconTag = 3, kCursorTag = 4 };

// The kind a handle was given out with, whether or not a table still holds it.
inline unsigned HandleKind(const void* handle) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(handle) & ((1u << kHandleKindBits) - 1));
}

template <class T, class Mutex = std::mutex> class HandleTable {
public:
    static constexpr unsigned kKindBits = kHandleKindBits;
    static constexpr unsigned kTagBits = 4;
    static constexpr unsigned kIndexBits = 24; // the uses count takes the 28 bits above
    static constexpr unsigned kIndexShift = kKindBits + kTagBits;
    static constexpr unsigned kUsesShift = kIndexShift + kIndexBits;
    static constexpr unsigned kBlockBits = 12;
    static constexpr std::uint32_t kCapacity = std::uint32_t{1} << kIndexBits;

    // tag tells this table's handles from other tables' (1 to 15).
    explicit HandleTable(unsigned tag) : m_tag(tag & Mask(kTagBits)) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;
    ~HandleTable() {
        for (auto& entry : m_blocks) {
            Slot* block = entry.load(std::memory_order_relaxed);
            if (!block) {
                break;
            }
            for (std::uint32_t i = 0; i < kBlockSize; ++i) {
                delete block[i].object.load(std::memory_order_relaxed);
            }
            delete[] block;
        }
    }

    // Takes the object and gives its handle; null for no object, or when every slot is taken.
    void* Add(std::unique_ptr<T> object, unsigned kind = 0) {
        if (!object) {
            return nullptr;
        }
        std::lock_guard lock(m_mutex);
        const std::optional<std::uint32_t> index = FreeIndex();
        if (!index) {
            return nullptr;
        }
        Slot& slot = At(*index);
        ++slot.uses;
        const std::uint64_t handle = std::uint64_t{slot.uses} << kUsesShift |
                                     std::uint64_t{*index} << kIndexShift | m_tag << kKindBits |
                                     (kind & Mask(kKindBits));
        slot.object.store(object.release(), std::memory_order_relaxed);
        slot.handle.store(handle, std::memory_order_release);
        ++m_size;
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle));
    }

    // The object behind a handle; null for a handle the table does not hold.
    T* Find(const void* handle) const {
        const std::uint64_t value = Value(handle);
        const Slot* slot = SlotOf(value);
        if (!slot || slot->handle.load(std::memory_order_acquire) != value) {
            return nullptr;
        }
        T* object = slot->object.load(std::memory_order_acquire);
        // Removed, and perhaps given out again, while we read: not the handle's object any more.
        return slot->handle.load(std::memory_order_acquire) == value ? object : nullptr;
    }

    // Takes the object out; the caller's pointer destroys it, outside the table's lock unless the caller
    // holds Lock().
    std::unique_ptr<T> Remove(const void* handle) {
        const std::uint64_t value = Value(handle);
        std::lock_guard lock(m_mutex);
        Slot* slot = SlotOf(value);
        if (!slot || slot->handle.load(std::memory_order_relaxed) != value) {
            return nullptr;
        }
        slot->handle.store(0, std::memory_order_release);
        std::unique_ptr<T> object(slot->object.exchange(nullptr, std::memory_order_acq_rel));
        m_free.push_back(static_cast<std::uint32_t>(value >> kIndexShift & Mask(kIndexBits)));
        --m_size;
        return object;
    }

    size_t Size() const {
        std::lock_guard lock(m_mutex);
        return m_size;
    }

    // For a look-up and a change that must not interleave with other callers (needs a recursive mutex).
    std::unique_lock<Mutex> Lock() const { return std::unique_lock(m_mutex); }

private:
    static constexpr std::uint32_t kBlockSize = std::uint32_t{1} << kBlockBits;

    struct Slot {
        std::atomic<std::uint64_t> handle{0}; // 0 while free
        std::atomic<T*> object{nullptr};
        std::uint32_t uses = 0; // under the mutex
    };

    static constexpr std::uint64_t Mask(unsigned bits) { return (std::uint64_t{1} << bits) - 1; }
    static std::uint64_t Value(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

    Slot* SlotOf(std::uint64_t value) const {
        if ((value >> kKindBits & Mask(kTagBits)) != m_tag) {
            return nullptr;
        }
        const auto index = static_cast<std::uint32_t>(value >> kIndexShift & Mask(kIndexBits));
        Slot* block = m_blocks[index >> kBlockBits].load(std::memory_order_acquire);
        return block ? &block[index & (kBlockSize - 1)] : nullptr;
    }

    // Under the mutex: a slot's place, once its block is there.
    Slot& At(std::uint32_t index) {
        return m_blocks[index >> kBlockBits].load(std::memory_order_relaxed)[index & (kBlockSize - 1)];
    }

    // Under the mutex: a free slot, the most recently freed first; none when every slot is taken.
    std::optional<std::uint32_t> FreeIndex() {
        if (!m_free.empty()) {
            const std::uint32_t index = m_free.back();
            m_free.pop_back();
            return index;
        }
        if (m_used == kCapacity) {
            return std::nullopt;
        }
        auto& block = m_blocks[m_used >> kBlockBits];
        if (!block.load(std::memory_order_relaxed)) {
            block.store(new Slot[kBlockSize], std::memory_order_release);
        }
        return m_used++;
    }

    const std::uint64_t m_tag;
    mutable Mutex m_mutex;
    std::array<std::atomic<Slot*>, kCapacity / kBlockSize> m_blocks{};
    std::vector<std::uint32_t> m_free; // freed slots, under the mutex
    std::uint32_t m_used = 0;          // slots ever given out, under the mutex
    size_t m_size = 0;                 // under the mutex
};

} // namespace zvr::win32
