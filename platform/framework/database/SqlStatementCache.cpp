/*
 * One map under one mutex holds the idle statements of each open handle. Open adds a handle's
 * entry, Take lifts a statement out so that the cache no longer refers to it, and Keep resets it
 * and puts it back at the end of the list. The entry itself marks a handle as open: without one,
 * Take returns null and Keep finalizes what it is given.
 */
#include "platform/framework/database/SqlStatementCache.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The most statements a handle keeps; the oldest goes when another comes.
constexpr size_t kKept = 64;

struct Cache {
    std::mutex lock;
    std::map<sqlite3*, std::vector<sqlite3_stmt*>> kept; // oldest first
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

} // namespace

namespace SqlStatementCache {

sqlite3_stmt* Take(sqlite3* db, const char* sql) {
    Cache& cache = TheCache();
    std::lock_guard hold(cache.lock);
    auto found = cache.kept.find(db);
    if (found == cache.kept.end())
        return nullptr;
    std::vector<sqlite3_stmt*>& statements = found->second;
    for (auto it = statements.rbegin(); it != statements.rend(); ++it) {
        if (std::strcmp(sqlite3_sql(*it), sql) == 0) {
            sqlite3_stmt* stmt = *it;
            // base() points one past the element that a reverse iterator stands for, so the
            // iterator is stepped on first: for the last element, next(it).base() is end() - 1.
            statements.erase(std::next(it).base());
            return stmt;
        }
    }
    return nullptr;
}

void Keep(sqlite3_stmt* stmt) {
    if (!stmt)
        return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_stmt* dropped = stmt;
    {
        Cache& cache = TheCache();
        std::lock_guard hold(cache.lock);
        auto found = cache.kept.find(sqlite3_db_handle(stmt));
        if (found != cache.kept.end()) {
            std::vector<sqlite3_stmt*>& statements = found->second;
            statements.push_back(stmt);
            dropped = nullptr;
            // The 65th statement pushes out the front one, which is finalized below, after the
            // lock is released.
            if (statements.size() > kKept) {
                dropped = statements.front();
                statements.erase(statements.begin());
            }
        }
    }
    sqlite3_finalize(dropped);
}

void Open(sqlite3* db) {
    Cache& cache = TheCache();
    std::lock_guard hold(cache.lock);
    // A second Open of the same handle leaves its kept statements in place.
    cache.kept.try_emplace(db);
}

void Close(sqlite3* db) {
    std::vector<sqlite3_stmt*> statements;
    {
        Cache& cache = TheCache();
        std::lock_guard hold(cache.lock);
        auto found = cache.kept.find(db);
        if (found == cache.kept.end())
            return;
        // Swapped out so that finalizing runs without holding up other handles' callers.
        statements.swap(found->second);
        cache.kept.erase(found);
    }
    for (sqlite3_stmt* stmt : statements)
        sqlite3_finalize(stmt);
}

} // namespace SqlStatementCache
