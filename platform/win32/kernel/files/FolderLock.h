// FolderLock: the exclusive lock of a folder that our writers take while they put several files in
// place together (a page set) or tidy what killed writers left there, so that one never sees
// another halfway. It is the system's lock of the open folder (flock): it goes with its process
// however that ends, so a lock never outlives its writer. The wait for it looks for a cancel a
// few times a second; a file system that cannot lock leaves the folder unlocked.
#pragma once

#include <string>

namespace zvr::win32 {

class FolderLock {
public:
    // Locks `folder` (empty: the current one), waiting for any other holder.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Whether the run was cancelled while it waited: the folder is then not locked.
    bool Cancelled() const { return m_cancelled; }

private:
    int m_fd = -1;
    bool m_cancelled = false;
};

} // namespace zvr::win32
