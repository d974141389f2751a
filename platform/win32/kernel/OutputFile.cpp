/*
 * Writes output through a partial file in the target's folder and renames it into place at the
 * end. The constructor chooses the target and opens the stream, Write or Stream fills it, and
 * Commit finishes it; Commit and the destructor both end in Discard, which removes what was not
 * renamed. The first error stays in m_error and makes later writes and the commit fail. Two tables
 * serve the whole process: the slots the signal handler reads, ordered by atomic states, and the
 * protected files, guarded by a mutex.
 */
#include "platform/win32/kernel/OutputFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zvr::win32 {

namespace {

// Partial files open at once that a signal removes; more are written as well, only not removed.
constexpr int kSlots = 32;
constexpr size_t kPathBytes = 4096;
constexpr int kNameTries = 100;

// A slot is free, being filled, or holds the name of a partial file the handler may remove.
enum SlotState { Free, Filling, Ready };

struct Slot {
    // Ready is stored only after path is complete, so a handler that sees Ready reads a whole
    // name.
    std::atomic<int> state = Free;
    char path[kPathBytes] = {};
};

std::array<Slot, kSlots> g_slots;

// The exchange from Free to Filling lets one thread alone claim a slot. -1 means that the name is
// too long or no slot is free.
int Register(const std::string& partial) {
    if (partial.size() >= kPathBytes)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        if (g_slots[i].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(g_slots[i].path, partial.c_str(), partial.size() + 1);
            g_slots[i].state.store(Ready);
            return i;
        }
    }
    return -1;
}

void Release(int slot) {
    if (slot >= 0)
        g_slots[slot].state.store(Free);
}

// Inside a signal handler no lock may be taken and nothing allocated, so this only reads atomics
// and calls unlink. The signal is blocked while its handler runs; the raised one takes effect,
// with the default action, on return.
void RemovePartialAndEnd(int signal) {
    for (Slot& slot : g_slots)
        if (slot.state.load() == Ready)
            ::unlink(slot.path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::mutex g_protectedMutex;
std::vector<std::pair<dev_t, ino_t>> g_protected;

// The folder that holds `path`, with its separator.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name of its own in the folder, of a fixed length whatever the final name's.
std::string PartialName(const std::string& folder) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    // sizeof counts the closing zero: 37 bytes, so the last letter has index 35.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string name = folder + ".zvr2-";
    for (int i = 0; i < 10; ++i)
        name += kLetters[pick(random)];
    return name + ".part";
}

} // namespace

OutputFile::OutputFile(std::string path) : m_path(std::move(path)) {
    struct stat st {};
    if (m_path.empty() || m_path.back() == '/' || (::stat(m_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        m_error = EISDIR;
        return;
    }
    if (IsProtected(m_path)) {
        m_error = EPERM;
        return;
    }
    // A device or a pipe (/dev/null, /dev/stdout) is written into: replacing it with a file
    // would break it for every other program.
    if (::stat(m_path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        m_stream = std::fopen(m_path.c_str(), "wbe");
        if (!m_stream)
            m_error = errno;
        return;
    }
    const std::string folder = FolderOf(m_path);
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string partial = PartialName(folder);
        const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            m_error = errno;
            return;
        }
        m_partial = std::move(partial);
        // Registered only once the file is this object's own, so that the handler cannot remove a
        // file that already had the name.
        m_slot = Register(m_partial);
        m_stream = ::fdopen(fd, "wb");
        if (!m_stream) {
            // Saved before close, which may change errno.
            m_error = errno;
            ::close(fd);
            Discard();
        }
        return;
    }
    m_error = EEXIST;
}

OutputFile::~OutputFile() {
    Discard();
}

// An error number of 0 is recorded as EIO, so that a failure can never look like success.
void OutputFile::Fail(int error) {
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
}

// Resets what it releases, so a second call does nothing. The slot is freed after the unlink, so
// that a signal in between still finds the name.
void OutputFile::Discard() {
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_partial.empty()) {
        ::unlink(m_partial.c_str());
        m_partial.clear();
    }
    Release(m_slot);
    m_slot = -1;
}

bool OutputFile::Write(const void* data, size_t size) {
    if (!m_stream || m_error != 0)
        return false;
    if (size > 0 && std::fwrite(data, 1, size, m_stream) != size)
        Fail(errno);
    return m_error == 0;
}

bool OutputFile::Commit() {
    if (!m_stream) {
        Fail(EBADF);
        return false;
    }
    if (std::ferror(m_stream) || std::fflush(m_stream) != 0)
        Fail(errno);
    // Synced before the rename, so that the final name does not come to stand for data not yet on
    // disk. A device or pipe has no partial name and skips both steps.
    if (m_error == 0 && !m_partial.empty() && ::fsync(::fileno(m_stream)) != 0)
        Fail(errno);
    const int closed = std::fclose(m_stream);
    m_stream = nullptr;
    if (closed != 0)
        Fail(errno);
    // Looked at again because the path may have become protected since the constructor ran.
    if (m_error == 0 && IsProtected(m_path))
        Fail(EPERM);
    if (m_error == 0 && !m_partial.empty() && std::rename(m_partial.c_str(), m_path.c_str()) != 0)
        Fail(errno);
    if (m_error == 0)
        m_partial.clear();
    Discard();
    return m_error == 0;
}

std::string OutputFile::Reason() const {
    // The system can report EPERM too, so the table decides which message fits.
    if (m_error == EPERM && IsProtected(m_path))
        return "cannot write " + m_path + ": it is the data the output is made from";
    return "cannot write " + m_path + ": " + std::strerror(m_error != 0 ? m_error : EIO);
}

bool OutputFile::WriteWhole(const std::string& path, std::string_view bytes) {
    OutputFile file(path);
    return file.Write(bytes) && file.Commit();
}

bool OutputFile::Protect(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    std::lock_guard lock(g_protectedMutex);
    g_protected.emplace_back(st.st_dev, st.st_ino);
    return true;
}

bool OutputFile::IsProtected(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    std::lock_guard lock(g_protectedMutex);
    for (const auto& [device, inode] : g_protected)
        if (device == st.st_dev && inode == st.st_ino)
            return true;
    return false;
}

void OutputFile::RemovePartialOnSignal() {
    struct sigaction action {};
    action.sa_handler = RemovePartialAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace zvr::win32
