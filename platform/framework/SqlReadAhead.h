// SqlReadAhead: the file layer that this library's connections open their databases through. It
// hands every call on to the system's default layer, but for one case: while a long value is
// read (ReadAheadScope), SQLite asks for the value's pages one by one, one system call each, and
// most often for pages that follow one another in the file. Such a run of pages is then read
// in one call, in steps that grow from 32 KB up to 256 KB, and handed out from memory. A read
// that does not follow on from the one before goes to the file as it was asked; so a value
// whose pages are scattered costs at most one step read in vain at each jump.
//
// A step holds the file's bytes only while the scope lasts, and the scope lasts for one read
// of a value: SQLite holds its read lock throughout, so no writer changes the pages it reads
// from the file meanwhile. Writing through the file drops the step.
#pragma once

struct sqlite3;

namespace zvr::sql {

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

private:
    sqlite3* m_db;
};

} // namespace zvr::sql
