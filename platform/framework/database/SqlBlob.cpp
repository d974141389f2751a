#include "platform/framework/database/SqlBlob.h"

#include "platform/framework/database/PgStatement.h"
#include "platform/framework/database/SqlReadAhead.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

// Reads from this length on keep the page cache small and have the file read ahead.
constexpr int64_t kLongRead = int64_t{1} << 20;
constexpr int kLongReadCachePages = 16;
// A server's value comes in slices of this length: a 40 MB value comes five times faster in
// 16 KiB slices than whole, and no slower than in slices of 4 or 32 KiB.
constexpr size_t kServerSlice = 16384;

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
    // The server hands out a long value far faster in slices than whole: one numbered row a
    // slice, all in one answer, unsorted (sorting them would spill to disk). A NULL value has no
    // rows; an empty one has one empty slice.
    const std::string c = column;
    auto value = std::make_unique<zvr::sql::PgStatement>(server);
    std::string error = value->Prepare(
        ("SELECT s.n, substring(" + c + " FROM s.n * :slice + 1 FOR :slice) FROM " + table +
         ", generate_series(0, (octet_length(" + c + ") - 1) / :slice) AS s(n) WHERE " + key + " = :rowid")
            .c_str());
    if (error.empty()) {
        std::vector<zvr::sql::PgStatement::Parameter> parameters(2);
        for (auto [name, number] : {std::pair{":rowid", rowid}, std::pair{":slice", int64_t{kServerSlice}}}) {
            auto& p = parameters[static_cast<size_t>(value->ParameterIndex(name) - 1)];
            p.null = false;
            p.text = std::to_string(number);
        }
        error = value->Execute(parameters);
    }
    std::vector<std::pair<int64_t, std::span<const BYTE>>> slices;
    while (error.empty() && value->Next())
        slices.emplace_back(value->Int(0), value->Bytes(1));
    std::sort(slices.begin(), slices.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < slices.size() && error.empty(); ++i) {
        if (slices[i].first != static_cast<int64_t>(i) ||
            (i + 1 < slices.size() && slices[i].second.size() != kServerSlice))
            error = "the value came in broken slices";
        m_slices.push_back(slices[i].second);
        m_size += static_cast<int64_t>(slices[i].second.size());
    }
    if (!error.empty() || m_slices.empty()) {
        m_slices.clear();
        m_size = 0;
        m_connection->Report(SQLITE_ERROR, "blob open", error.empty() ? "no such value" : error);
        return;
    }
    m_value = std::move(value);
}

SqlBlob::~SqlBlob() {
    sqlite3_blob_close(m_blob);
}

bool SqlBlob::Read(void* buffer, int64_t size, int64_t offset) const {
    if (!IsOpen() || size < 0 || offset < 0 || offset > m_size || size > m_size - offset)
        return false;
    if (m_value) {
        auto* out = static_cast<BYTE*>(buffer); // an empty read may come with no buffer at all
        for (int64_t at = offset; at < offset + size;) {
            const std::span<const BYTE> slice = m_slices[static_cast<size_t>(at / kServerSlice)];
            const auto within = static_cast<size_t>(at % kServerSlice);
            const size_t n = std::min(slice.size() - within, static_cast<size_t>(offset + size - at));
            std::memcpy(out + (at - offset), slice.data() + within, n);
            at += static_cast<int64_t>(n);
        }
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
