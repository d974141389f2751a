/*
 * Tracks, per thread, which block's children are loading. Scopes nest: each one remembers the
 * scope before it and puts it back when it ends, so they must end in reverse order.
 */
#include "report/engine/BlockChildrenLoading.h"

#include "platform/framework/types/MObArray.h"

namespace {

thread_local BlockChildrenLoading* t_current = nullptr;

} // namespace

BlockChildrenLoading::BlockChildrenLoading(const MObArray* listed) : m_previous(t_current) {
    if (listed)
        for (int i = 0; i < listed->GetSize(); ++i)
            m_listed.insert(listed->GetAt(i));
    t_current = this;
}

BlockChildrenLoading::~BlockChildrenLoading() {
    t_current = m_previous;
}

bool BlockChildrenLoading::Take(const CObject* def) {
    // Inserting fails for a definition already taken, so a second claim gives false.
    return t_current && t_current->m_listed.count(def) && t_current->m_taken.insert(def).second;
}
