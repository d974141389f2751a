#include "platform/framework/database/SqlBlob.h"

#include "platform/framework/database/PgStatement.h"
#include "platform/framework/database/SqlReadAhead.h"

#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// Reads from this length on keep the page cache small and have the file read ahead.
constexpr int64_t kLongRead = int64_t{1} << 20;
constexpr int kLongReadCachePages = 16;

// Shrinks the main database's page cache to `pages` for the life of the object, outside a
// transaction. A long value passes through the cache a page at a time and is read once: a full
// cache would only grow to its limit in fresh memory and push out the pages worth keeping.
class SmallPageCache {
public:
    SmallPageCache(sqlite3* db, int pages) : m_db(db) {
        if (!sqlite3_get_autocommit(m_db))
            return;
        sqlite3_stmt* size = nullptr;
        if (sqlite3_prepare_v2(m_db, "PRAGMA main.cache_size", -1, &size, nullptr) == SQLITE_OK &&
            sqlite3_step(size) == SQLITE_ROW) {
            m_saved = sqlite3_column_int64(size, 0);
            m_set = Set(pages);
        }
        sqlite3_finalize(size);
    }
    ~SmallPageCache() {
        if (m_set)
            Set(m_saved);
    }
    SmallPageCache(const SmallPageCache&) = delete;
    SmallPageCache& operator=(const SmallPageCache&) = delete;

private:
    bool Set(int64_t pages) {
        const std::string sql = "PRAGMA main.cache_size = " + std::to_string(pages);
        return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    sqlite3* m_db;
    int64_t m_saved = 0;
    bool m_set = false;
};

} // namespace

SqlBlob::SqlBlob(LPCTSTR table, LPCTSTR column, int64_t rowid, SqlConnection* connection)
    : m_connection(connection ? connection : SqlConnection::Current()) {
    if (!m_connection || !m_connection->IsOpen()) {
        m_connection = nullptr;
        return;
    }
    if (m_connection->Server()) {
        OpenOnServer(table, column, rowid);
        return;
    }
    const int status = sqlite3_blob_open(m_connection->Handle(), "main", table, column, rowid, 0, &m_blob);
    if (status != SQLITE_OK) {
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        m_connection->Report(status, "blob open");
        return;
    }
    m_size = sqlite3_blob_bytes(m_blob);
}

void SqlBlob::OpenOnServer(LPCTSTR table, LPCTSTR column, int64_t rowid) {
    zvr::sql::PgSession& server = *m_connection->Server();
    const std::string key = server.KeyColumn(table);
    if (key.empty()) {
        m_connection->Report(SQLITE_ERROR, "blob open", std::string("no integer key in the table ") + table);
        return;
    }
    auto value = std::make_unique<zvr::sql::PgStatement>(server);
    std::string error = value->Prepare(
        (std::string("SELECT ") + column + " FROM " + table + " WHERE " + key + " = :rowid").c_str());
    if (error.empty()) {
        zvr::sql::PgStatement::Parameter id;
        id.null = false;
        id.text = std::to_string(rowid);
        error = value->Execute({id});
    }
    if (!error.empty() || !value->Next() || value->IsNull(0)) {
        m_connection->Report(SQLITE_ERROR, "blob open", error.empty() ? "no such value" : error);
        return;
    }
    m_bytes = value->Bytes(0);
    m_size = static_cast<int64_t>(m_bytes.size());
    m_value = std::move(value);
}

SqlBlob::~SqlBlob() {
    sqlite3_blob_close(m_blob);
}

bool SqlBlob::Read(void* buffer, int64_t size, int64_t offset) const {
    if (!IsOpen() || size < 0 || offset < 0 || offset > m_size || size > m_size - offset)
        return false;
    if (m_value) {
        if (size > 0) // an empty read may come with no buffer at all
            std::memcpy(buffer, m_bytes.data() + offset, static_cast<size_t>(size));
        return true;
    }
    std::optional<SmallPageCache> smallCache;
    std::optional<zvr::sql::ReadAheadScope> readAhead;
    if (size >= kLongRead) {
        smallCache.emplace(m_connection->Handle(), kLongReadCachePages);
        readAhead.emplace(m_connection->Handle());
    }
    // The range lies inside the value, whose length SQLite keeps in an int.
    int status = SQLITE_OK;
    const auto read = [&] {
        status = sqlite3_blob_read(m_blob, buffer, static_cast<int>(size), static_cast<int>(offset));
    };
    if (readAhead)
        readAhead->Run(read);
    else
        read();
    if (status != SQLITE_OK) {
        m_connection->Report(status, "blob read");
        return false;
    }
    return true;
}
