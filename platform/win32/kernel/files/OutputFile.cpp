#include "platform/win32/kernel/files/OutputFile.h"

#include "platform/win32/kernel/files/DeviceStream.h"
#include "platform/win32/kernel/files/FolderLock.h"
#include "platform/win32/kernel/files/PageSetJournal.h"
#include "platform/win32/kernel/files/WriterLock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zvr::win32 {

namespace {

constexpr int kNameTries = 100;
// A temporary's name: the prefix, random letters, the suffix. It names no process: its writer is
// known to live by its lock (WriterLock), which no process id or PID namespace can mislead.
constexpr char kTemporaryPrefix[] = ".zvr2-";
constexpr char kTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kRandomLetters = 16;
// How long a writer to a pipe waits before it looks again for a reader, or for a cancel.
constexpr std::chrono::milliseconds kReaderWait{20};

volatile std::sig_atomic_t g_cancelled = 0;
// A pipe whose read end the cancel makes readable: a write that waits for a reader wakes at it.
std::atomic<int> g_cancelWakeRead = -1;
std::atomic<int> g_cancelWakeWrite = -1;

void CancelRun(int) {
    g_cancelled = 1;
    if (const int wake = g_cancelWakeWrite; wake >= 0) {
        const int saved = errno;
        [[maybe_unused]] const ssize_t woken = ::write(wake, "", 1);
        errno = saved;
    }
}

std::atomic<int> g_lastError = 0;
// The folder of the temporary file whose failure is the last, empty when the last was another's.
std::mutex g_lastFolderMutex;
std::string g_lastFolder;

void NoteLastError(int error, const std::string& folder = {}) {
    std::lock_guard lock(g_lastFolderMutex);
    g_lastError = error;
    g_lastFolder = folder;
}

std::mutex g_protectedMutex;
std::vector<std::pair<dev_t, ino_t>> g_protected;

// Opens the device or pipe `path` for writing; -1 with errno set when it cannot. A pipe that no
// one reads yet is waited for a moment at a time, so that a cancel ends the wait.
int OpenDevice(const std::string& path) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (errno != ENXIO) // ENXIO: a pipe without a reader
            return -1;
        if (OutputFile::Cancelled()) {
            errno = ECANCELED;
            return -1;
        }
        std::this_thread::sleep_for(kReaderWait);
    }
}

// Whether `st` is a device's or a pipe's.
bool IsDeviceOrPipe(const struct stat& st) {
    return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
}

// Whether a file system offers no unnamed files: the error of such an open.
bool NoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

OutputFile::OutputFile(std::string path) : m_path(std::move(path)) {
    struct stat st {};
    if (m_path.empty() || m_path.back() == '/' || (::stat(m_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        Fail(EISDIR);
        return;
    }
    if (IsProtected(m_path)) {
        Fail(EPERM);
        return;
    }
    // A device or a pipe (/dev/null, /dev/stdout) is written into: replacing it with a file
    // would break it for every other program.
    if (::stat(m_path.c_str(), &st) == 0 && IsDeviceOrPipe(st)) {
        const int fd = OpenDevice(m_path);
        m_stream = fd >= 0 ? OpenDeviceStream(fd, g_cancelWakeRead) : nullptr;
        if (!m_stream)
            Fail(errno);
        return;
    }
    const std::string folder = FolderOf(m_path);
    // An unnamed file vanishes with the process, however it ends.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    m_unnamed = fd >= 0;
    if (m_unnamed)
        LockForWriter(fd); // before it has a name: no one else can hold it
    if (fd < 0 && !NoUnnamedFiles(errno)) {
        Fail(errno);
        return;
    }
    for (int attempt = 0; fd < 0 && attempt < kNameTries; ++attempt) {
        std::string partial = TemporaryName(m_path);
        fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 && !LockForWriter(fd, partial)) { // a tidier took it: that name is the tidier's
            ::close(fd);
            fd = -1;
        } else if (fd >= 0) {
            m_partial = std::move(partial);
        } else if (errno != EEXIST) {
            Fail(errno);
            return;
        }
    }
    if (fd < 0) {
        Fail(EEXIST);
        return;
    }
    m_stream = ::fdopen(fd, "wb");
    if (!m_stream) {
        Fail(errno);
        ::close(fd);
        Discard();
    }
}

OutputFile::~OutputFile() {
    Discard();
}

void OutputFile::Fail(int error) {
    if (m_error != 0)
        return;
    m_error = error != 0 ? error : EIO;
    NoteLastError(m_error);
}

void OutputFile::Discard() {
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_partial.empty()) {
        ::unlink(m_partial.c_str());
        m_partial.clear();
    }
    if (m_lock >= 0) // last, once the file is gone or in place
        ::close(m_lock);
    m_lock = -1;
}

bool OutputFile::Write(const void* data, size_t size) {
    if (!m_stream || m_error != 0)
        return false;
    if (Cancelled())
        Fail(ECANCELED);
    else if (size > 0 && std::fwrite(data, 1, size, m_stream) != size)
        Fail(errno);
    return m_error == 0;
}

bool OutputFile::Name() {
    const std::string self = "/proc/self/fd/" + std::to_string(::fileno(m_stream));
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string name = TemporaryName(m_path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_partial = std::move(name);
            return true;
        }
        if (errno != EEXIST) {
            Fail(errno);
            return false;
        }
    }
    Fail(EEXIST);
    return false;
}

bool OutputFile::Seal() {
    if (!m_stream) {
        Fail(EBADF);
        return false;
    }
    const bool replacing = m_unnamed || !m_partial.empty();
    if (std::ferror(m_stream) || std::fflush(m_stream) != 0)
        Fail(errno);
    if (m_error == 0 && replacing && ::fsync(::fileno(m_stream)) != 0)
        Fail(errno);
    if (m_error == 0 && Cancelled())
        Fail(ECANCELED);
    if (m_error == 0 && m_unnamed)
        Name();
    // The lock goes with the last descriptor of the file: one is kept until the file is in place.
    if (m_error == 0 && replacing) {
        m_lock = ::fcntl(::fileno(m_stream), F_DUPFD_CLOEXEC, 0);
        if (m_lock < 0)
            Fail(errno);
    }
    const int closed = std::fclose(m_stream);
    m_stream = nullptr;
    if (closed != 0)
        Fail(errno);
    if (m_error != 0)
        Discard();
    return m_error == 0;
}

bool OutputFile::Replace() {
    if (m_stream) // not sealed
        Fail(EBADF);
    if (m_error == 0 && IsProtected(m_path))
        Fail(EPERM);
    const int refusal = m_error == 0 && !m_partial.empty() ? Refusal(m_path) : 0;
    if (refusal != 0)
        Fail(refusal);
    if (m_error == 0 && !m_partial.empty()) {
        KeepModeOf(m_path, m_partial);
        if (std::rename(m_partial.c_str(), m_path.c_str()) != 0)
            Fail(errno);
        else
            m_partial.clear();
    }
    if (m_error == 0 && m_held)
        return true;
    Discard();
    return m_error == 0;
}

bool OutputFile::Commit() {
    return Seal() && Replace();
}

bool OutputFile::CommitHeld() {
    m_held = true;
    return Commit();
}

std::string OutputFile::Reason() const {
    return ReasonFor(m_path, m_error);
}

std::string OutputFile::ReasonFor(const std::string& path, int error) {
    if (error == EPERM && IsProtected(path))
        return "cannot write " + path + ": it is the data the output is made from";
    if (error == ECANCELED)
        return "cannot write " + path + ": cancelled";
    if (error == 0) // the file did not fail: what was to go into it did
        return "cannot write " + path;
    return "cannot write " + path + ": " + std::strerror(error);
}

std::string OutputFile::LastReason(const std::string& path) {
    std::lock_guard lock(g_lastFolderMutex);
    if (g_lastFolder.empty() || g_lastError == 0)
        return ReasonFor(path, g_lastError);
    return "cannot write " + path + ": the temporary folder " + g_lastFolder + ": " +
           std::strerror(g_lastError);
}

int OutputFile::LastError() {
    return g_lastError;
}

void OutputFile::ClearLastError() {
    NoteLastError(0);
}

void OutputFile::NoteError(int error) {
    NoteLastError(error);
}

void OutputFile::NoteTemporaryError(int error, const std::string& folder) {
    NoteLastError(error, folder);
}

bool OutputFile::WriteWhole(const std::string& path, std::string_view bytes) {
    OutputFile file(path);
    return file.Write(bytes) && file.Commit();
}

bool OutputFile::CanWrite(const std::string& path, std::string& reason) {
    if (IsDevice(path)) {
        if (::access(path.c_str(), W_OK) == 0)
            return true;
        reason = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    if (const int refusal = Refusal(path); refusal != 0) {
        reason = ReasonFor(path, refusal);
        return false;
    }
    const OutputFile probe(path);
    if (!probe.IsOpen())
        reason = probe.Reason();
    return probe.IsOpen();
}

int OutputFile::Refusal(const std::string& path) {
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0)
        return 0;
    // A link is replaced itself, whatever it leads to; only a file has a mode that says keep me.
    if (S_ISREG(file.st_mode) &&
        ((file.st_mode & 0222) == 0 ||
         (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)))
        return EACCES;
    const uid_t user = ::geteuid();
    const std::string folder = FolderOf(path);
    struct stat holder {};
    if (user != 0 && file.st_uid != user && ::stat(folder.empty() ? "." : folder.c_str(), &holder) == 0 &&
        (holder.st_mode & S_ISVTX) != 0 && holder.st_uid != user)
        return EPERM;
    return 0;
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

void OutputFile::CancelOnSignal() {
    int wake[2];
    if (g_cancelWakeRead < 0 && ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_cancelWakeRead = wake[0];
        g_cancelWakeWrite = wake[1];
    }
    struct sigaction action {};
    action.sa_handler = CancelRun;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool OutputFile::Cancelled() {
    return g_cancelled != 0;
}

bool OutputFile::IsDevice(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && IsDeviceOrPipe(st);
}

std::string OutputFile::TemporaryName(const std::string& path, std::string_view suffix) {
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kTemporaryLetters - 2);
    std::string name = FolderOf(path) + kTemporaryPrefix;
    for (size_t i = 0; i < kRandomLetters; ++i)
        name += kTemporaryLetters[pick(random)];
    return name.append(suffix);
}

bool OutputFile::IsTemporaryName(std::string_view name, std::string_view suffix) {
    const std::string_view prefix = kTemporaryPrefix;
    if (name.size() != prefix.size() + kRandomLetters + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    const std::string_view letters = name.substr(prefix.size(), kRandomLetters);
    return letters.find_first_not_of(kTemporaryLetters) == std::string_view::npos;
}

std::vector<std::string> OutputFile::TemporariesIn(const std::string& folder, std::string_view suffix) {
    std::vector<std::string> temporaries;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return temporaries;
    while (const dirent* entry = ::readdir(dir))
        if (IsTemporaryName(entry->d_name, suffix))
            temporaries.push_back(folder + entry->d_name);
    ::closedir(dir);
    return temporaries;
}

std::string OutputFile::FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void OutputFile::RemoveStale(const std::string& path) {
    const std::string folder = FolderOf(path);
    const FolderLock lock(folder);
    if (lock.Cancelled())
        return;
    // The temporaries of a page set whose journal stands are its pages: they go in place first.
    PageSetJournal::FinishAll(folder);
    // A file, or a folder a database was built in. Another user's is left for that user's runs: it
    // may be a page of a set whose journal only that user carries out.
    for (const std::string& name : TemporariesIn(folder)) {
        const LeftTemporary left(name);
        if (left.Owner() == ::geteuid())
            left.Remove();
    }
}

void OutputFile::KeepModeOf(const std::string& final, const std::string& temporary) {
    struct stat st {};
    if (::lstat(final.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // Only a group the user belongs to can be given; else the file keeps the user's own. The mode
    // comes after: a change of group may clear some of its bits.
    [[maybe_unused]] const int grouped = ::chown(temporary.c_str(), static_cast<uid_t>(-1), st.st_gid);
    ::chmod(temporary.c_str(), st.st_mode & 07777);
}

} // namespace zvr::win32
