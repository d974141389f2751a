// The wrappers of one kind of handle on a thread: the objects that own a handle, and the
// temporary ones FromHandle makes for handles that no object owns, kept until DeleteTempMap.
#pragma once

#include <memory>
#include <unordered_map>

namespace zvr::mfc {

template <class Handle, class Wrapper> class HandleMap {
public:
    Wrapper* Permanent(Handle h) const {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    void Attach(Handle h, Wrapper* owner) { m_permanent[h] = owner; }
    // Forgets the handle's owner, when that owner is the one asking.
    void Detach(Handle h, const Wrapper* owner) {
        if (Permanent(h) == owner)
            m_permanent.erase(h);
    }

    // The temporary wrapper of h, made by make(h) when there is none; a kept one that
    // `valid` no longer accepts is dropped first.
    template <class Make, class Valid> Wrapper* Temporary(Handle h, Make make, Valid valid) {
        if (auto it = m_temporary.find(h); it != m_temporary.end()) {
            if (valid(h))
                return it->second.get();
            m_temporary.erase(it);
        }
        if (!valid(h))
            return nullptr;
        return (m_temporary[h] = make(h)).get();
    }
    // Deletes the temporaries; release(wrapper) first lets go of the handle, which belongs to
    // someone else.
    template <class Release> void DeleteTemporaries(Release release) {
        for (auto& [h, wrapper] : m_temporary)
            release(*wrapper);
        m_temporary.clear();
    }

private:
    std::unordered_map<Handle, Wrapper*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Wrapper>> m_temporary;
};

} // namespace zvr::mfc
