#include "platform/framework/SqlReadAhead.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace zvr::sql {

namespace {

constexpr char kVfsName[] = "zvr-readahead";
// The file control that switches reading ahead on (*arg != 0) or off; SQLite hands the
// opcodes it does not know on to the file layer.
constexpr int kControlReadAhead = 0x7a767201;
constexpr sqlite3_int64 kFirstStep = 32 * 1024;   // bytes of the first step of a run
constexpr sqlite3_int64 kLongestStep = 256 * 1024; // bytes a step grows to, doubling

// A file of this layer. The default layer's file follows it in the same allocation.
struct File {
    sqlite3_file base;  // this layer's methods
    sqlite3_file* real; // the default layer's file
    bool mainDb;        // the main database file: the only one read ahead
    bool on;
    sqlite3_int64 size;       // the file's length when reading ahead began
    sqlite3_int64 followOn;   // where the last read ended: a read from there follows on
    sqlite3_int64 nextStep;   // bytes the next step reads
    unsigned char* step;      // kLongestStep bytes while on
    sqlite3_int64 stepStart;  // the file's bytes [stepStart, stepStart + stepSize) are in `step`
    sqlite3_int64 stepSize;
};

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
template <typename R, typename... A, R (*sqlite3_vfs::*Method)(sqlite3_vfs*, A...)>
struct PassVfs<Method> {
    static R Call(sqlite3_vfs* vfs, A... args) {
        sqlite3_vfs* real = Underlying(vfs);
        return (real->*Method)(real, args...);
    }
};

void DropStep(File* f) {
    f->stepSize = 0;
}

void Start(File* f) {
    sqlite3_int64 size = 0;
    if (f->on || !f->mainDb || f->real->pMethods->xFileSize(f->real, &size) != SQLITE_OK)
        return;
    f->step = new (std::nothrow) unsigned char[kLongestStep];
    if (!f->step)
        return;
    f->on = true;
    f->size = size;
    f->followOn = -1;
    f->nextStep = kFirstStep;
    DropStep(f);
}

void Stop(File* f) {
    delete[] f->step;
    f->step = nullptr;
    f->on = false;
    DropStep(f);
}

// Copies the bytes asked for from the step, reading the next step first when the read follows
// on from the last one and lies beyond the step; false when the file is to be asked instead.
bool FromStep(File* f, void* buffer, int amount, sqlite3_int64 offset) {
    const sqlite3_int64 end = offset + amount;
    const bool followsOn = offset == f->followOn;
    f->followOn = end;
    if (offset < f->stepStart || end > f->stepStart + f->stepSize) {
        if (!followsOn) {
            f->nextStep = kFirstStep;
            return false;
        }
        const sqlite3_int64 size = std::min(f->nextStep, f->size - offset);
        DropStep(f);
        if (size < amount || f->real->pMethods->xRead(f->real, f->step, static_cast<int>(size), offset) != SQLITE_OK)
            return false;
        f->stepStart = offset;
        f->stepSize = size;
        f->nextStep = std::min(2 * f->nextStep, kLongestStep);
    }
    std::memcpy(buffer, f->step + (offset - f->stepStart), static_cast<size_t>(amount));
    return true;
}

int Close(sqlite3_file* file) {
    File* f = Of(file);
    Stop(f);
    return f->real->pMethods->xClose(f->real);
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    File* f = Of(file);
    if (f->on && amount > 0 && FromStep(f, buffer, amount, offset))
        return SQLITE_OK;
    return f->real->pMethods->xRead(f->real, buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    DropStep(Of(file));
    return PassFile<&sqlite3_io_methods::xWrite>::Call(file, buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    DropStep(Of(file));
    return PassFile<&sqlite3_io_methods::xTruncate>::Call(file, size);
}

int Control(sqlite3_file* file, int op, void* arg) {
    if (op != kControlReadAhead)
        return PassFile<&sqlite3_io_methods::xFileControl>::Call(file, op, arg);
    if (*static_cast<const int*>(arg))
        Start(Of(file));
    else
        Stop(Of(file));
    return SQLITE_OK;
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
            Control,
            PassFile<&sqlite3_io_methods::xSectorSize>::Call,
            PassFile<&sqlite3_io_methods::xDeviceCharacteristics>::Call,
            PassFile<&sqlite3_io_methods::xShmMap>::Call,
            PassFile<&sqlite3_io_methods::xShmLock>::Call,
            PassFile<&sqlite3_io_methods::xShmBarrier>::Call,
            PassFile<&sqlite3_io_methods::xShmUnmap>::Call,
            PassFile<&sqlite3_io_methods::xFetch>::Call,
            PassFile<&sqlite3_io_methods::xUnfetch>::Call};
}

// One table for each version of the default layer's files, so that SQLite calls no more of
// ours than theirs can answer.
constexpr sqlite3_io_methods kMethods[] = {Methods(1), Methods(2), Methods(3)};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* real = Underlying(vfs);
    File* f = Of(file);
    *f = File{};
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<unsigned char*>(file) + kFileRoom);
    f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int status = real->xOpen(real, name, f->real, flags, outFlags);
    // SQLite closes the file whenever its methods are set, the open having failed or not.
    const sqlite3_io_methods* methods = f->real->pMethods;
    f->base.pMethods = methods ? &kMethods[std::clamp(methods->iVersion, 1, 3) - 1] : nullptr;
    return status;
}

const char* Register() {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (!real)
        return nullptr;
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

ReadAheadScope::ReadAheadScope(sqlite3* db) : m_db(db) {
    int on = 1;
    if (m_db)
        sqlite3_file_control(m_db, "main", kControlReadAhead, &on);
}

ReadAheadScope::~ReadAheadScope() {
    int off = 0;
    if (m_db)
        sqlite3_file_control(m_db, "main", kControlReadAhead, &off);
}

} // namespace zvr::sql
