/*
 * Finds or builds the field list for the current connection's serial, 0 standing for none. The map
 * keeps ownership, so pointers handed out die with Reset.
 */
#include "platform/framework/fields/ContextFriend.h"

#include "platform/framework/database/SqlConnection.h"

FieldDefs* ContextFriend::GetCurrent(int create) {
    const SqlConnection* connection = SqlConnection::Current();
    const UINT key = connection ? connection->Serial() : 0;
    // Held while m_maker runs, so the maker must not call back into this item.
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_lists.find(key);
    if (found != m_lists.end())
        return found->second.get();
    if (!create)
        return nullptr;
    auto fields = std::make_unique<FieldDefs>();
    if (m_maker)
        m_maker(*fields);
    return m_lists.emplace(key, std::move(fields)).first->second.get();
}

void ContextFriend::Reset() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_lists.clear();
}
