/*
 * Gathers small writes in memory, moves them to a nameless file in larger pieces, and gives them
 * back by mapping or by reading. Write fills m_held and Flush empties it into the file, with
 * m_size counting what has got there. Bytes flushes first and then maps, after which Write
 * refuses. The first error is kept in m_error, which stops later writes and mappings.
 */
#include "platform/win32/kernel/files/ScratchFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace zvr::win32 {

namespace {

constexpr std::size_t kWriteChunk = std::size_t{64} << 10; // bytes gathered before they are written

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// An unnamed file in `folder`, or where the file system has none, a file made with a name that is
// removed at once; -1 with errno set when neither can be made.
int OpenUnnamed(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These three errors mean that the kernel or file system has no O_TMPFILE; another one, such
    // as a full disk, goes to the caller as it is.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    std::string name = folder + "/.zvr2-scratch-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}

std::size_t PageSize() {
    static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

ScratchFile::ScratchFile() : m_folder(TemporaryFolder()), m_fd(OpenUnnamed(m_folder)) {
    if (m_fd < 0)
        Fail(errno);
}

ScratchFile::~ScratchFile() {
    if (m_mapped)
        ::munmap(m_mapped, m_size);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ScratchFile::Write(std::string_view bytes) {
    if (m_error != 0 || m_mapped)
        return Fail(m_error);
    m_held.append(bytes);
    return m_held.size() < kWriteChunk || Flush();
}

std::optional<std::string_view> ScratchFile::Bytes() {
    // mmap refuses a length of zero, so an empty file gets an empty view and no mapping.
    if (!m_mapped && m_error == 0 && Flush() && m_size > 0) {
        void* mapped = ::mmap(nullptr, m_size, PROT_READ, MAP_SHARED, m_fd, 0);
        if (mapped == MAP_FAILED)
            Fail(errno);
        else
            m_mapped = mapped;
    }
    if (m_error != 0)
        return std::nullopt;
    return m_mapped ? std::string_view(static_cast<const char*>(m_mapped), m_size) : std::string_view();
}

void ScratchFile::Forget(std::size_t offset) const {
    // Rounded down to whole pages: with pages of 4096 bytes, offset 10000 lets 8192 go, and the
    // page that holds the offset stays.
    const std::size_t whole = std::min(offset, m_size) / PageSize() * PageSize();
    if (m_mapped && whole > 0)
        ::madvise(m_mapped, whole, MADV_DONTNEED);
}

bool ScratchFile::ReadAt(std::size_t offset, std::size_t size, void* into) const {
    // m_size leaves out the bytes still in m_held, which need a Flush first.
    if (m_fd < 0 || offset + size > m_size)
        return false;
    auto* bytes = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t read = ::pread(m_fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        done += static_cast<std::size_t>(read);
    }
    return true;
}

bool ScratchFile::Flush() {
    std::size_t done = 0;
    while (done < m_held.size()) {
        const ssize_t wrote = ::write(m_fd, m_held.data() + done, m_held.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return Fail(wrote < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(wrote);
    }
    // Counted only when all of m_held is out, so a failure part-way leaves m_size at the last full
    // flush.
    m_size += done;
    m_held.clear();
    return true;
}

bool ScratchFile::Fail(int error) {
    // Zero becomes EIO, so that Error never answers 0 after a failure.
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
    m_held.clear();
    return false;
}

} // namespace zvr::win32
