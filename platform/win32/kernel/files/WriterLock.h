// WriterLock: how a writer says that it lives. Each temporary it leaves beside an output while it
// works (a file being written, a folder a database is built in, a page set's journal) and its record
// of the run (TemporaryRecord) is locked by it from before the temporary has its name until it is
// gone: the system's lock of the open file (flock), which goes with its process however that ends.
// A temporary is a dead writer's only when its lock can be taken, whatever its name, whichever
// process ids the writer and the tidier have and whichever PID namespaces they see; one whose lock
// cannot be taken, being held or on a file system without locks, is left as it is.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace zvr::win32 {

// Locks the file or folder that `fd` opens for the writer that made it, under the name `path`
// (empty: an unnamed file, which no one else can open yet). False when another holds its lock or
// `path` names another file by now: a tidier took it between its making and the lock, and the
// writer makes another. On a file system without locks it stays unlocked, and it is true.
bool LockForWriter(int fd, const std::string& path = {});

// A temporary whose writer is gone, or not: its lock is taken when it can be, and held while the
// object lives, so that it is carried out or removed with no writer at it.
class LeftTemporary {
public:
    // Opens the file or folder `path` (never through a link, never a device) and takes its lock.
    explicit LeftTemporary(const std::string& path);
    ~LeftTemporary();
    LeftTemporary(const LeftTemporary&) = delete;
    LeftTemporary& operator=(const LeftTemporary&) = delete;

    // Whether its lock was taken: its writer is gone.
    bool WriterGone() const { return m_fd >= 0; }
    // The owner of the file, -1 unless WriterGone.
    uid_t Owner() const;
    // The whole of it, a file of at most `longest` bytes (a record, a journal); none when it is no
    // such file or cannot be read.
    std::optional<std::string> Contents(off_t longest) const;
    // Removes it, a folder with all it holds, while the lock is held.
    void Remove() const;

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace zvr::win32
