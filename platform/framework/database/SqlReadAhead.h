// SqlReadAhead: the file layer that this library's connections open their databases through. It
// hands every call on to the system's default layer, but for one case: while a long value is
// read (ReadAheadScope), SQLite asks for the value's pages one by one, one system call each, and
// most often for pages that follow one another in the file. Such a run of pages is then read
// in one call, in steps that grow from 32 KB up to 256 KB, and handed out from memory. Once the
// steps are that long, two helper threads read the next few of them while SQLite takes its pages
// out of the one before: the system's copying out of its file cache, the larger part of a long
// read, goes on beside SQLite's own work. A read that does not follow on from the one before goes
// to the file as it was asked; so a value whose pages are scattered costs at most the steps read
// ahead in vain at each jump. While SQLite reads the value (ReadValue), it is told that the file
// is mapped and asks for each page where it lies: it is lent the page in its step, which spares
// copying every page into its cache before copying it out again.
//
// Steps hold the file's bytes only while the scope lasts, and the scope lasts for one read of a
// value: SQLite holds its read lock throughout, so no writer changes the pages it reads from
// the file meanwhile. Writing through the file drops the steps. Steps are read side by side,
// each into memory of its own, only through the system's own file layer (its reads keep no file
// position); a read outside the run waits until no helper reads.
#pragma once

#include <functional>

struct sqlite3;
struct sqlite3_blob;

namespace zvr::sql {

struct ReadAheadFile;

// Name of the file layer to open connections with, registered on the first call; null when it
// cannot be registered (connections then open through the default layer).
const char* ReadAheadVfs();

// Reads ahead on the main database of `db` for the life of the object. Does nothing for a
// connection opened through another layer.
class ReadAheadScope {
public:
    explicit ReadAheadScope(sqlite3* db);
    ~ReadAheadScope();
    ReadAheadScope(const ReadAheadScope&) = delete;
    ReadAheadScope& operator=(const ReadAheadScope&) = delete;

    // Runs `read` (SQLite reading the value, on the calling thread) with the helpers reading
    // ahead beside it, and returns when all are done. Without threads for the helpers, `read`
    // reads every step itself.
    void Run(const std::function<void()>& read);

    // sqlite3_blob_read of a value of the main database, its pages lent to SQLite out of the
    // steps read ahead rather than copied into its cache.
    int ReadValue(sqlite3_blob* blob, void* buffer, int amount, int offset);

private:
    sqlite3* m_db;
    ReadAheadFile* m_file = nullptr;
};

} // namespace zvr::sql
