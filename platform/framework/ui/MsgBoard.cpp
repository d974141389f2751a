/*
 * Keeps recent messages and the hook in one process-wide board behind a mutex. Posting stores the
 * message under the lock and then passes it to the hook.
 */
#include "platform/framework/ui/MsgBoard.h"

#include <deque>
#include <mutex>

namespace {
struct Board {
    std::mutex lock;
    std::deque<MsgBoard::Message> messages;
    MsgBoard::Hook hook;
};

Board& TheBoard() {
    static Board board;
    return board;
}
} // namespace

void MsgBoard::Post(Severity s, Category c, UINT id, const CString& text) {
    Board& board = TheBoard();
    Message message{s, c, id, text};
    Hook hook;
    {
        std::lock_guard<std::mutex> guard(board.lock);
        board.messages.push_back(message);
        // The 1001st message pushes out the oldest.
        if (board.messages.size() > kKept)
            board.messages.pop_front();
        // The hook is copied and called after the lock is released, so it may post or read
        // messages itself; the mutex is not recursive and would otherwise block it.
        hook = board.hook;
    }
    if (hook)
        hook(message);
}

std::vector<MsgBoard::Message> MsgBoard::Messages() {
    Board& board = TheBoard();
    std::lock_guard<std::mutex> guard(board.lock);
    return {board.messages.begin(), board.messages.end()};
}

void MsgBoard::Clear() {
    Board& board = TheBoard();
    std::lock_guard<std::mutex> guard(board.lock);
    board.messages.clear();
}

MsgBoard::Hook MsgBoard::SetHook(Hook hook) {
    Board& board = TheBoard();
    std::lock_guard<std::mutex> guard(board.lock);
    std::swap(board.hook, hook);
    return hook;
}
