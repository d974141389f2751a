// Prepared statements kept for reuse, per database handle: a cursor that runs the same text again
// (every fetch of a spectrum, peak or curve does) takes a statement already compiled instead of
// preparing it anew. A statement comes back reset and without bindings; a handle's statements are
// finalized when its connection closes, and one returned after that is finalized at once.
#pragma once

struct sqlite3;
struct sqlite3_stmt;

namespace SqlStatementCache {

// A kept statement of `db` whose text is `sql`, taken out of the cache; null when none is kept.
sqlite3_stmt* Take(sqlite3* db, const char* sql);
// Keeps a statement that ran to completion or was abandoned; finalizes it when its handle is not
// open in the cache or the handle already keeps its share.
void Keep(sqlite3_stmt* stmt);
// Starts keeping statements of `db`.
void Open(sqlite3* db);
// Finalizes every kept statement of `db` and keeps none after.
void Close(sqlite3* db);

} // namespace SqlStatementCache
