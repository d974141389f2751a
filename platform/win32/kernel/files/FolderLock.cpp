#include "platform/win32/kernel/files/FolderLock.h"

#include "platform/win32/kernel/files/OutputFile.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace zvr::win32 {

namespace {

// How long a writer waits before it tries the lock again, or looks for a cancel.
constexpr std::chrono::milliseconds kLockWait{20};

} // namespace

FolderLock::FolderLock(const std::string& folder) {
    m_fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK || errno == EINTR;
        m_cancelled = busy && OutputFile::Cancelled();
        if (!busy || m_cancelled) { // a file system without locks, or the wait ends
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        std::this_thread::sleep_for(kLockWait);
    }
}

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd); // which lets the lock go
}

} // namespace zvr::win32
