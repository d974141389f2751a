// LibraryMessages: what the library posts to its message board (database failures above all),
// said on the terminal with the database's secrets masked. Messages are held back from the start
// until the job knows whether it goes on, and again while a reading of the database may yet be
// thrown away: then they go to the terminal, those held first and the rest as they come, or they
// are dropped.
#pragma once

#include "platform/framework/ui/MsgBoard.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace zvr::host {

class LibraryMessages {
public:
    // `database`: the database as given, whose passwords messages do not show.
    explicit LibraryMessages(std::string database);
    LibraryMessages(const LibraryMessages&) = delete;
    LibraryMessages& operator=(const LibraryMessages&) = delete;
    // Messages posted later are shown as they come when these were shown, else not at all.
    ~LibraryMessages();

    // The failures posted so far, those dropped included.
    int Failures() const { return m_failures; }

    // Shows the messages held and those that come from now on.
    void Show();
    // Holds the messages that come from now on.
    void HoldBack();
    // Forgets the messages held.
    void Drop();

private:
    void Post(const MsgBoard::Message& message);

    const std::string m_database;
    std::mutex m_mutex;
    std::vector<MsgBoard::Message> m_held;
    bool m_shown = false;
    std::atomic<int> m_failures = 0;
};

} // namespace zvr::host
