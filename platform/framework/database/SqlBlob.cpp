#include "platform/framework/database/SqlBlob.h"

#include "platform/framework/database/SqlReadAhead.h"
#include "platform/framework/database/server/PgStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads from this length on keep the page cache small and have the file read ahead.
constexpr int64_t kLongRead = int64_t{1} << 20;
constexpr int kLongReadCachePages = 16;
// A long read told as it fills goes in pieces of this length. The blob's cursor keeps the list of
// the value's pages between reads, so each piece starts where the one before ended.
constexpr int64_t kReadPiece = int64_t{1} << 20;
// A server's value comes in slices of this length: a 40 MB value comes many times faster in
// slices than whole, and a third faster in 48 KiB slices than in 16 KiB ones. Slices from about
// 112 KiB on come ten times slower again, as the server handles each in memory of its own.
constexpr size_t kServerSlice = 49152;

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
    Open(table, column, rowid, -1);
}

SqlBlob::SqlBlob(LPCTSTR table, LPCTSTR column, int64_t rowid, int64_t storedLength)
    : m_connection(SqlConnection::Current()) {
    Open(table, column, rowid, storedLength);
}

void SqlBlob::Open(LPCTSTR table, LPCTSTR column, int64_t rowid, int64_t storedLength) {
    if (!m_connection || !m_connection->IsOpen()) {
        m_connection = nullptr;
        return;
    }
    if (m_connection->Server()) {
        OpenOnServer(table, column, rowid, storedLength);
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

namespace {

// Runs `statement` with the numbers `values` bound to its variables, by name.
std::string RunWith(zvr::sql::PgStatement& statement,
                    std::initializer_list<std::pair<const char*, int64_t>> values, bool rowByRow) {
    std::vector<zvr::sql::PgStatement::Parameter> parameters(static_cast<size_t>(statement.Parameters()));
    for (const auto& [name, number] : values) {
        auto& p = parameters[static_cast<size_t>(statement.ParameterIndex(name) - 1)];
        p.null = false;
        p.text = std::to_string(number);
    }
    return rowByRow ? statement.ExecuteRowByRow(parameters) : statement.Execute(parameters);
}

} // namespace

void SqlBlob::OpenOnServer(LPCTSTR table, LPCTSTR column, int64_t rowid, int64_t storedLength) {
    zvr::sql::PgSession& server = *m_connection->Server();
    const std::string key = server.KeyColumn(table);
    if (key.empty()) {
        m_connection->Report(SQLITE_ERROR, "blob open", std::string("no integer key in the table ") + table);
        return;
    }
    m_slices = "SELECT s.n, substring(" + std::string(column) +
               " FROM s.n * :slice + 1 FOR :slice) FROM generate_series(CAST(:first AS integer), "
               "CAST(:last AS integer)) AS s(n), " +
               table + " WHERE " + key + " = :rowid";
    m_rowid = rowid;
    if (storedLength >= 0) {
        m_size = storedLength;
        return;
    }
    // The length alone: the value stays on the server until a range of it is read.
    zvr::sql::PgStatement length(server);
    length.Prepare(
        ("SELECT octet_length(" + std::string(column) + ") FROM " + table + " WHERE " + key + " = :rowid")
            .c_str());
    const std::string error = RunWith(length, {{":rowid", rowid}}, false);
    if (!error.empty() || !length.Next() || length.IsNull(0)) {
        m_slices.clear();
        m_connection->Report(SQLITE_ERROR, "blob open", error.empty() ? "no such value" : error);
        return;
    }
    m_size = length.Int(0);
}

bool SqlBlob::ReadOnServer(BYTE* buffer, int64_t size, int64_t offset) const {
    if (size == 0)
        return true;
    // The server hands out a long value far faster in slices than whole, and each slice, read
    // row by row, goes straight to its place: nothing holds the whole value on the way. The
    // rows come unsorted (sorting them would spill to disk) and each says its place.
    constexpr auto kSlice = static_cast<int64_t>(kServerSlice);
    zvr::sql::PgStatement slices(*m_connection->Server());
    slices.Prepare(m_slices.c_str());
    const int64_t end = offset + size;
    std::string error = RunWith(
        slices,
        {{":rowid", m_rowid}, {":slice", kSlice}, {":first", offset / kSlice}, {":last", (end - 1) / kSlice}},
        true);
    int64_t copied = 0;
    while (error.empty() && slices.Next(&error)) {
        const int64_t start = slices.Int(0) * kSlice;
        const std::span<const BYTE> bytes = slices.Bytes(1);
        const int64_t from = std::max(offset, start),
                      to = std::min(end, start + static_cast<int64_t>(bytes.size()));
        if (start + static_cast<int64_t>(bytes.size()) != std::min(m_size, start + kSlice) || to <= from) {
            error = "the value changed while it was read";
            break;
        }
        std::memcpy(buffer + (from - offset), bytes.data() + (from - start), static_cast<size_t>(to - from));
        copied += to - from;
    }
    if (error.empty() && copied != size)
        error = "the value changed while it was read";
    if (!error.empty())
        m_connection->Report(SQLITE_ERROR, "blob read", error);
    return error.empty();
}

SqlBlob::~SqlBlob() {
    sqlite3_blob_close(m_blob);
}

bool SqlBlob::Read(void* buffer, int64_t size, int64_t offset,
                   const std::function<void(int64_t filled)>& filled) const {
    if (!IsOpen() || size < 0 || offset < 0 || offset > m_size || size > m_size - offset)
        return false;
    if (!m_slices.empty()) {
        if (!ReadOnServer(static_cast<BYTE*>(buffer), size, offset))
            return false;
        if (filled)
            filled(size);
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
    const int64_t piece = filled ? kReadPiece : size;
    const auto read = [&] {
        int64_t done = 0;
        do {
            const int64_t n = std::min(piece, size - done);
            BYTE* const to = static_cast<BYTE*>(buffer) + done;
            const auto at = static_cast<int>(offset + done);
            status = readAhead ? readAhead->ReadValue(m_blob, to, static_cast<int>(n), at)
                               : sqlite3_blob_read(m_blob, to, static_cast<int>(n), at);
            done += n;
            if (status == SQLITE_OK && filled)
                filled(done);
        } while (status == SQLITE_OK && done < size);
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
