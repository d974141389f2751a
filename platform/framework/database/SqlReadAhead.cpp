#include "platform/framework/database/SqlReadAhead.h"

#include "platform/win32/kernel/LargePages.h"
#include "platform/win32/kernel/SplitRange.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace zvr::sql {

namespace {

constexpr char kVfsName[] = "zvr-readahead";
constexpr sqlite3_int64 kFirstStep = 32 * 1024;    // bytes of the first step of a run
constexpr sqlite3_int64 kLongestStep = 256 * 1024; // bytes a step grows to, doubling
constexpr int kSteps = 6;                          // steps held at once: the one read from, and those ahead
constexpr int kHelpers = 2;                        // threads reading steps ahead, a step at a time each
constexpr size_t kRoom = kSteps * kLongestStep;    // bytes of the steps held at once
constexpr sqlite3_int64 kFetchLimit = 0x7FFF0000;  // SQLite's largest mapping: any page of a file

} // namespace

// Named, not anonymous: the file of this layer below holds steps and their room.
namespace readahead_detail {

// A step of a run: the file's bytes [start, start + size), once read.
struct Step {
    enum class State { Reading, Ready, Failed };
    unsigned char* bytes = nullptr; // kLongestStep bytes
    sqlite3_int64 start = 0;
    sqlite3_int64 size = 0;
    State state = State::Reading;
};

// Gives the steps' room back.
struct FreeRoom {
    void operator()(unsigned char* room) const noexcept { zvr::win32::FreeLarge(room, kRoom); }
};

} // namespace readahead_detail

using readahead_detail::FreeRoom;
using readahead_detail::Step;

// A file of this layer. The default layer's file follows it in the same allocation. While
// reading ahead is on, the run's steps follow one another in the file: SQLite takes its pages out
// of the first, the helpers append the next ones.
struct ReadAheadFile {
    sqlite3_file base;  // this layer's methods
    sqlite3_file* real; // the default layer's file
    bool mainDb;        // the main database file: the only one read ahead
    bool on;
    sqlite3_int64 size;     // the file's length when reading ahead began
    sqlite3_int64 followOn; // where the last read ended: a read from there follows on
    // The run's first step once it is read: no other thread changes it until SQLite's thread moves
    // past it, so that thread copies out of it without the lock. Null when there is none.
    const Step* current;
    // Whether pages are lent (Fetch): only while SQLite reads a value, which lets go of each page
    // before it asks for the next and before the read returns.
    bool lending;
    // The page that SQLite holds out of the run's first step until it lets go of it (Unfetch);
    // null when it holds none. The first step stays while it does.
    const unsigned char* lent;

    // What follows is shared with the helpers, under `mutex`.
    std::mutex mutex;
    std::condition_variable changed;
    // The steps' bytes while on, in a huge page: the helpers' first reads fault it in at once
    // rather than 4 KB at a time, each fault dear.
    std::unique_ptr<unsigned char[], FreeRoom> room;
    std::array<Step, kSteps> ring;
    sqlite3_int64 nextStep; // bytes the next step reads
    int first;              // the run's first step in `ring`
    int count;              // steps of the run
    sqlite3_int64 runEnd;   // where the run's next step begins; -1 without a run
    int reading;            // threads reading the default layer's file
    bool finished;          // the helpers are to stop
};

namespace {

using File = ReadAheadFile;
using Lock = std::unique_lock<std::mutex>;

constexpr int kFileRoom = (sizeof(File) + 15) / 16 * 16;

File* Of(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}

sqlite3_vfs* Underlying(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// The calls this layer does not change, handed on to the default layer's file or file system.
template <auto Method> struct PassFile;
template <typename R, typename... A, R (*sqlite3_io_methods::*Method)(sqlite3_file*, A...)>
struct PassFile<Method> {
    static R Call(sqlite3_file* file, A... args) {
        sqlite3_file* real = Of(file)->real;
        return (real->pMethods->*Method)(real, args...);
    }
};

template <auto Method> struct PassVfs;
template <typename R, typename... A, R (*sqlite3_vfs::*Method)(sqlite3_vfs*, A...)> struct PassVfs<Method> {
    static R Call(sqlite3_vfs* vfs, A... args) {
        sqlite3_vfs* real = Underlying(vfs);
        return (real->*Method)(real, args...);
    }
};

Step& StepAt(File* f, int k) {
    return f->ring[(f->first + k) % kSteps];
}

// Ends the run, once no thread reads the file any more: nothing read ahead is kept, and the
// helpers wait for the next run.
void DropRun(File* f, Lock& lock) {
    f->current = nullptr;
    f->changed.wait(lock, [f] { return f->reading == 0; });
    f->count = 0;
    f->runEnd = -1;
}

// Reads the next step of the run into its place in the ring, the lock let go meanwhile.
void ReadNextStep(File* f, Lock& lock, sqlite3_int64 size) {
    Step& step = StepAt(f, f->count++);
    step.start = f->runEnd;
    step.size = size;
    step.state = Step::State::Reading;
    f->runEnd += size;
    ++f->reading;
    lock.unlock();
    const int status = f->real->pMethods->xRead(f->real, step.bytes, static_cast<int>(size), step.start);
    lock.lock();
    step.state = status == SQLITE_OK ? Step::State::Ready : Step::State::Failed;
    --f->reading;
    f->changed.notify_all();
}

bool Start(File* f) {
    sqlite3_int64 size = 0;
    if (f->on || !f->mainDb || f->real->pMethods->xFileSize(f->real, &size) != SQLITE_OK)
        return false;
    try {
        f->room.reset(static_cast<unsigned char*>(zvr::win32::AllocateLarge(kRoom)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int k = 0; k < kSteps; ++k)
        f->ring[k].bytes = f->room.get() + k * kLongestStep;
    f->on = true;
    f->size = size;
    f->followOn = -1;
    f->nextStep = kFirstStep;
    f->current = nullptr;
    f->lending = false;
    f->lent = nullptr;
    f->first = 0;
    f->count = 0;
    f->runEnd = -1;
    f->reading = 0;
    f->finished = false;
    return true;
}

void Stop(File* f) {
    f->room.reset();
    f->on = false;
}

// Copies the bytes asked for out of the run's steps, reading the next step itself where no
// helper has taken it; false when the file is to be asked instead: the read does not follow
// on from the last one, runs past the file's end, or a step could not be read. With `lend`, the
// bytes are not copied but lent where they lie, when one step holds them all.
bool FromSteps(File* f, unsigned char* buffer, int amount, sqlite3_int64 offset, bool lend = false) {
    if (f->lent)
        return false; // the first step stays as it is until SQLite lets go of its page
    // The last bytes asked for again (a page lent, not cached, that the next read starts in) still
    // lie in the steps, as much as those that follow.
    const bool followsOn = offset == f->followOn || offset + amount == f->followOn;
    f->followOn = offset + amount;
    if (const Step* step = f->current;
        followsOn && step && offset >= step->start && offset + amount <= step->start + step->size) {
        const unsigned char* bytes = step->bytes + (offset - step->start);
        if (lend)
            f->lent = bytes;
        else
            std::memcpy(buffer, bytes, static_cast<size_t>(amount));
        return true;
    }
    Lock lock(f->mutex);
    f->current = nullptr;
    if (!followsOn) {
        DropRun(f, lock);
        f->nextStep = kFirstStep;
        return false;
    }
    if (f->runEnd < 0)
        f->runEnd = offset; // a run begins
    bool dropped = false;
    while (amount > 0) {
        while (f->count > 0 && StepAt(f, 0).state == Step::State::Ready &&
               StepAt(f, 0).start + StepAt(f, 0).size <= offset) {
            f->first = (f->first + 1) % kSteps;
            --f->count;
            dropped = true;
        }
        if (f->count == 0) {
            const sqlite3_int64 size = std::min(f->nextStep, f->size - offset);
            if (size < amount || f->runEnd != offset) {
                DropRun(f, lock);
                return false;
            }
            f->nextStep = std::min(2 * f->nextStep, kLongestStep);
            ReadNextStep(f, lock, size);
            continue;
        }
        const Step& step = StepAt(f, 0);
        if (step.state == Step::State::Reading) {
            f->changed.wait(lock);
            continue;
        }
        if (step.state == Step::State::Failed || offset < step.start) {
            DropRun(f, lock);
            return false;
        }
        const sqlite3_int64 n = std::min<sqlite3_int64>(amount, step.start + step.size - offset);
        if (lend) {
            if (n < amount) {
                f->followOn = offset; // read instead, as it follows on
                return false;
            }
            f->lent = step.bytes + (offset - step.start);
            break;
        }
        std::memcpy(buffer, step.bytes + (offset - step.start), static_cast<size_t>(n));
        buffer += n;
        offset += n;
        amount -= static_cast<int>(n);
    }
    if (f->count > 0 && StepAt(f, 0).state == Step::State::Ready)
        f->current = &StepAt(f, 0);
    if (dropped)
        f->changed.notify_all();
    return true;
}

// A helper: reads the run's next step whenever there is room for it in the ring and the run's
// steps have grown to their longest, until told to finish. Helpers read side by side, each into
// a step of its own.
void Serve(File* f) {
    Lock lock(f->mutex);
    for (;;) {
        f->changed.wait(lock, [f] {
            return f->finished || (f->runEnd >= 0 && f->runEnd < f->size && f->count < kSteps &&
                                   f->nextStep == kLongestStep);
        });
        if (f->finished)
            return;
        ReadNextStep(f, lock, std::min(kLongestStep, f->size - f->runEnd));
    }
}

int Close(sqlite3_file* file) {
    File* f = Of(file);
    Stop(f);
    sqlite3_file* real = f->real;
    f->~File();
    return real->pMethods->xClose(real);
}

// SQLite asks for a page where it lies while its pages are said to be mapped (ReadAheadScope): while
// it reads a value, a page of the run is lent out of its step, which spares copying it into
// SQLite's cache. Any other page, or one asked for while another is lent, is read into the cache
// as usual (none is given).
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** page) {
    File* f = Of(file);
    *page = nullptr;
    if (f->on && f->lending && amount > 0 && FromSteps(f, nullptr, amount, offset, true))
        *page = const_cast<unsigned char*>(f->lent);
    return SQLITE_OK;
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    File* f = Of(file);
    if (page && page == f->lent) {
        f->lent = nullptr;
        return SQLITE_OK;
    }
    return PassFile<&sqlite3_io_methods::xUnfetch>::Call(file, offset, page);
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    File* f = Of(file);
    if (f->on && amount > 0 && FromSteps(f, static_cast<unsigned char*>(buffer), amount, offset))
        return SQLITE_OK;
    return f->real->pMethods->xRead(f->real, buffer, amount, offset);
}

void DropSteps(File* f) {
    if (!f->on)
        return;
    Lock lock(f->mutex);
    DropRun(f, lock);
    f->followOn = -1;
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    DropSteps(Of(file));
    return PassFile<&sqlite3_io_methods::xWrite>::Call(file, buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    DropSteps(Of(file));
    return PassFile<&sqlite3_io_methods::xTruncate>::Call(file, size);
}

constexpr sqlite3_io_methods Methods(int version) {
    return {version,
            Close,
            Read,
            Write,
            Truncate,
            PassFile<&sqlite3_io_methods::xSync>::Call,
            PassFile<&sqlite3_io_methods::xFileSize>::Call,
            PassFile<&sqlite3_io_methods::xLock>::Call,
            PassFile<&sqlite3_io_methods::xUnlock>::Call,
            PassFile<&sqlite3_io_methods::xCheckReservedLock>::Call,
            PassFile<&sqlite3_io_methods::xFileControl>::Call,
            PassFile<&sqlite3_io_methods::xSectorSize>::Call,
            PassFile<&sqlite3_io_methods::xDeviceCharacteristics>::Call,
            PassFile<&sqlite3_io_methods::xShmMap>::Call,
            PassFile<&sqlite3_io_methods::xShmLock>::Call,
            PassFile<&sqlite3_io_methods::xShmBarrier>::Call,
            PassFile<&sqlite3_io_methods::xShmUnmap>::Call,
            Fetch,
            Unfetch};
}

// One table for each version of the default layer's files, so that SQLite calls no more of
// ours than theirs can answer.
constexpr sqlite3_io_methods kMethods[] = {Methods(1), Methods(2), Methods(3)};

// The file of this layer behind the main database of `db`, or null.
File* MainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file)
        return nullptr;
    const auto* methods = file->pMethods;
    return methods >= std::begin(kMethods) && methods < std::end(kMethods) ? Of(file) : nullptr;
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* real = Underlying(vfs);
    File* f = new (file) File{};
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<unsigned char*>(file) + kFileRoom);
    f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int status = real->xOpen(real, name, f->real, flags, outFlags);
    // SQLite closes the file whenever its methods are set, the open having failed or not.
    const sqlite3_io_methods* methods = f->real->pMethods;
    f->base.pMethods = methods ? &kMethods[std::clamp(methods->iVersion, 1, 3) - 1] : nullptr;
    if (!methods)
        f->~File();
    return status;
}

// Whether helpers may read the default layer's files side by side: the system's own layer reads
// with pread, which keeps no file position, and changes nothing of a file while reading. Over a
// layer of someone else's, SQLite's thread reads every step itself.
bool gSideBySide = false;

// Has SQLite ask for the main database's pages where they lie (Fetch) rather than read them
// into its cache, up to `limit` bytes into the file; none with 0.
void SetFetching(sqlite3* db, sqlite3_int64 limit) {
    const std::string sql = "PRAGMA main.mmap_size = " + std::to_string(limit);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

const char* Register() {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (!real)
        return nullptr;
    gSideBySide = real->zName && std::strncmp(real->zName, "unix", 4) == 0;
    static sqlite3_vfs vfs{};
    vfs.iVersion = std::min(real->iVersion, 3);
    vfs.szOsFile = kFileRoom + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = kVfsName;
    vfs.pAppData = real;
    vfs.xOpen = Open;
    vfs.xDelete = PassVfs<&sqlite3_vfs::xDelete>::Call;
    vfs.xAccess = PassVfs<&sqlite3_vfs::xAccess>::Call;
    vfs.xFullPathname = PassVfs<&sqlite3_vfs::xFullPathname>::Call;
    vfs.xDlOpen = PassVfs<&sqlite3_vfs::xDlOpen>::Call;
    vfs.xDlError = PassVfs<&sqlite3_vfs::xDlError>::Call;
    vfs.xDlSym = PassVfs<&sqlite3_vfs::xDlSym>::Call;
    vfs.xDlClose = PassVfs<&sqlite3_vfs::xDlClose>::Call;
    vfs.xRandomness = PassVfs<&sqlite3_vfs::xRandomness>::Call;
    vfs.xSleep = PassVfs<&sqlite3_vfs::xSleep>::Call;
    vfs.xCurrentTime = PassVfs<&sqlite3_vfs::xCurrentTime>::Call;
    vfs.xGetLastError = PassVfs<&sqlite3_vfs::xGetLastError>::Call;
    vfs.xCurrentTimeInt64 = PassVfs<&sqlite3_vfs::xCurrentTimeInt64>::Call;
    vfs.xSetSystemCall = PassVfs<&sqlite3_vfs::xSetSystemCall>::Call;
    vfs.xGetSystemCall = PassVfs<&sqlite3_vfs::xGetSystemCall>::Call;
    vfs.xNextSystemCall = PassVfs<&sqlite3_vfs::xNextSystemCall>::Call;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? kVfsName : nullptr;
}

} // namespace

const char* ReadAheadVfs() {
    static const char* const name = Register();
    return name;
}

ReadAheadScope::ReadAheadScope(sqlite3* db) : m_db(db), m_file(MainFile(db)) {
    if (m_file && !Start(m_file))
        m_file = nullptr;
    if (m_file)
        SetFetching(m_db, kFetchLimit);
}

ReadAheadScope::~ReadAheadScope() {
    if (!m_file)
        return;
    SetFetching(m_db, 0);
    Stop(m_file);
}

int ReadAheadScope::ReadValue(sqlite3_blob* blob, void* buffer, int amount, int offset) {
    if (!m_file)
        return sqlite3_blob_read(blob, buffer, amount, offset);
    m_file->lending = true;
    const int status = sqlite3_blob_read(blob, buffer, amount, offset);
    m_file->lending = false;
    return status;
}

void ReadAheadScope::Run(const std::function<void()>& read) {
    if (!m_file || !gSideBySide) {
        read();
        return;
    }
    File* f = m_file;
    zvr::win32::RunParts(1 + kHelpers, 1 + kHelpers, [&](int begin, int) {
        if (begin == 0) {
            read();
            const Lock lock(f->mutex);
            f->finished = true;
            f->changed.notify_all();
        } else {
            Serve(f);
        }
    });
}

} // namespace zvr::sql
