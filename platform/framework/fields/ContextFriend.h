// A context item: one field list per database connection, made on first use by the
// class that owns the item (a stored class keeps its field list as a static context
// item, so each project's custom fields can join it).
#pragma once

#include "platform/framework/fields/FieldDefs.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class ContextFriend {
public:
    using Maker = std::function<void(FieldDefs& fields)>;

    explicit ContextFriend(Maker maker) : m_maker(std::move(maker)) {}
    ContextFriend(const ContextFriend&) = delete;
    ContextFriend& operator=(const ContextFriend&) = delete;

    // The field list for the current connection (for no connection when none is open);
    // with `create` zero, null when it was not made yet.
    FieldDefs* GetCurrent(int create = 1);
    // Forgets every list made, so the next use makes it anew.
    void Reset();

private:
    Maker m_maker;
    std::mutex m_lock;
    std::map<UINT, std::unique_ptr<FieldDefs>> m_lists; // by connection serial
};
