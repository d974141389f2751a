// Faulting in a fresh buffer's pages beside the code that fills it. On this platform a page's
// first touch costs a fault in which the system zeroes it; for a buffer of tens of megabytes
// filled in one pass (a stored curve read into it) that zeroing is a good part of the pass.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace zvr::win32 {

// Faults in the pages of [data, data + bytes) on threads of their own while the caller fills the
// buffer from its start, so that the system zeroes them beside the filling rather than in its
// way. The threads take the buffer a huge page at a time from its start, ahead of the filling,
// and stop when the object is destroyed, where they are waited for. Below kFrom bytes, without a
// thread, or where the system refuses to fault the first huge page in for writing (memory that
// cannot be written, or a kernel older than 5.14), nothing more is done: the filling then faults
// the pages in itself. The buffer's contents are never changed.
class FaultInBeside {
public:
    static constexpr size_t kFrom = size_t{8} << 20;

    FaultInBeside(void* data, size_t bytes);
    ~FaultInBeside();
    FaultInBeside(const FaultInBeside&) = delete;
    FaultInBeside& operator=(const FaultInBeside&) = delete;

private:
    void FaultIn(char* begin, char* end);

    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

} // namespace zvr::win32
