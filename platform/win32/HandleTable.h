// Objects handed out by address: the handle is the object's address, and every handle a caller gives
// back is checked against the table before it is used, so a stale or forged handle is refused.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

namespace zvr::win32 {

template <class T, class Mutex = std::mutex> class HandleTable {
public:
    // Takes the object; null for none.
    T* Add(std::unique_ptr<T> object) {
        if (!object) {
            return nullptr;
        }
        std::lock_guard lock(m_mutex);
        T* raw = object.get();
        m_objects.emplace(raw, std::move(object));
        return raw;
    }

    // The object behind a handle; null for a handle the table does not hold.
    T* Find(const void* handle) const {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(handle);
        return it == m_objects.end() ? nullptr : it->second.get();
    }

    // Takes the object out; the caller's pointer destroys it, outside the table's lock unless the caller
    // holds Lock().
    std::unique_ptr<T> Remove(const void* handle) {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(handle);
        if (it == m_objects.end()) {
            return nullptr;
        }
        std::unique_ptr<T> object = std::move(it->second);
        m_objects.erase(it);
        return object;
    }

    size_t Size() const {
        std::lock_guard lock(m_mutex);
        return m_objects.size();
    }

    // For a look-up and a change that must not interleave with other callers (needs a recursive mutex).
    std::unique_lock<Mutex> Lock() const { return std::unique_lock(m_mutex); }

private:
    mutable Mutex m_mutex;
    std::unordered_map<const void*, std::unique_ptr<T>> m_objects;
};

} // namespace zvr::win32
