/*
 * Uses exclusive locks that do not wait to tell a living writer's temporaries from those left
 * behind. LockForWriter serves the writer, LeftTemporary the one that tidies up. Both take the
 * lock first and compare the name afterwards, because the file may have been removed or replaced
 * between its opening and its lock.
 */
#include "platform/win32/kernel/files/WriterLock.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace zvr::win32 {

namespace {

// Whether `fd` is the file that `path` names itself, not through a link.
bool IsNamedBy(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

} // namespace

bool LockForWriter(int fd, const std::string& path) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR))
        return false;
    return path.empty() || IsNamedBy(fd, path);
}

LeftTemporary::LeftTemporary(const std::string& path) : m_path(path) {
    struct stat st {};
    // Looked at before it is opened, as opening a device or a pipe can itself have effects;
    // O_NONBLOCK covers one put there in between.
    if (::lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return;
    m_fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // Taken, and still the temporary of that name: a writer that made it meanwhile sees the lock.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 || !IsNamedBy(m_fd, path)) {
        ::close(m_fd);
        // Leaves WriterGone false and keeps the destructor from closing the descriptor again.
        m_fd = -1;
    }
}

LeftTemporary::~LeftTemporary() {
    if (m_fd >= 0)
        ::close(m_fd); // which lets the lock go
}

uid_t LeftTemporary::Owner() const {
    struct stat file {};
    return m_fd >= 0 && ::fstat(m_fd, &file) == 0 ? file.st_uid : static_cast<uid_t>(-1);
}

std::optional<std::string> LeftTemporary::Contents(off_t longest) const {
    struct stat file {};
    std::string bytes;
    bool read = m_fd >= 0 && ::fstat(m_fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_size <= longest;
    if (read)
        bytes.resize(static_cast<size_t>(file.st_size));
    for (size_t done = 0; read && done < bytes.size();) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        // A read of 0 bytes means that the file has shrunk since fstat: no part of it is handed
        // out.
        read = got > 0 || (got < 0 && errno == EINTR);
        done += got > 0 ? static_cast<size_t>(got) : 0;
    }
    return read ? std::optional(std::move(bytes)) : std::nullopt;
}

void LeftTemporary::Remove() const {
    if (m_fd < 0)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace zvr::win32
