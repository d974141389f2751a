/*
 * Hooks the message board and keeps its messages in memory until Show, which prints them in order
 * and lets later ones through at once. Only warnings and worse reach the standard error, with the
 * database's secrets hidden. A mutex guards the held list and the shown state.
 */
#include "host/LibraryMessages.h"

#include "host/CommandLine.h"
#include "platform/framework/database/SqlConnection.h"

#include <cstdio>
#include <utility>

namespace zvr::host {

namespace {

void Say(const MsgBoard::Message& message, const std::string& database) {
    if (message.severity >= MsgBoard::Warning)
        std::fprintf(stderr, "zvr2-report: %s\n",
                     Printable(SqlConnection::HideSecrets((LPCTSTR)message.text, database)).c_str());
}

} // namespace

LibraryMessages::LibraryMessages(std::string database) : m_database(std::move(database)) {
    MsgBoard::SetHook([this](const MsgBoard::Message& message) { Post(message); });
}

LibraryMessages::~LibraryMessages() {
    // Messages still held are discarded with the object.
    if (!m_shown) {
        MsgBoard::SetHook(nullptr);
        return;
    }
    // This hook outlives the object, so it captures a copy of the database string instead of
    // `this`.
    MsgBoard::SetHook([database = m_database](const MsgBoard::Message& message) { Say(message, database); });
}

void LibraryMessages::Show() {
    // Held while printing, so that a message posted meanwhile comes after the earlier ones.
    std::lock_guard lock(m_mutex);
    for (const MsgBoard::Message& message : m_held)
        Say(message, m_database);
    m_held.clear();
    m_shown = true;
}

void LibraryMessages::HoldBack() {
    std::lock_guard lock(m_mutex);
    m_shown = false;
}

void LibraryMessages::Drop() {
    std::lock_guard lock(m_mutex);
    m_held.clear();
}

void LibraryMessages::Post(const MsgBoard::Message& message) {
    // Counted on arrival, so Drop does not lower the count.
    if (message.severity >= MsgBoard::Error)
        ++m_failures;
    std::lock_guard lock(m_mutex);
    if (m_shown)
        Say(message, m_database);
    else
        m_held.push_back(message);
}

} // namespace zvr::host
