#include "platform/framework/database/SqlBlob.h"

#include "platform/framework/database/SqlReadAhead.h"
#include "platform/framework/database/server/PgShareOut.h"
#include "platform/framework/database/server/PgStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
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
constexpr int64_t kServerSlice = 49152;
// A range is read in pieces of so many slices; from this length on, on the session and on up to so
// many sessions more, each a server process of its own that reads and sends its pieces. A new
// session takes a few milliseconds to start, in which this session alone reads some 4 MB.
constexpr int64_t kPieceSlices = 40;
constexpr int64_t kSharedRead = int64_t{16} << 20;
constexpr int kHelperSessions = 3;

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
    // Each slice comes with the version of its row: slices read by different statements must agree.
    m_slices = "SELECT s.n, substring(" + std::string(column) +
               " FROM s.n * :slice + 1 FOR :slice), CAST(CAST(xmin AS text) AS bigint) FROM "
               "generate_series(CAST(:first AS integer), "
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

namespace {

// Copies the slices of one piece of a value read on a server into their place in `buffer`, which
// holds the value's bytes [offset, offset + size); each row says which slice it holds and which
// version of the value's row it came from.
class SliceCopy {
public:
    SliceCopy(BYTE* buffer, int64_t size, int64_t offset, int64_t valueSize)
        : m_buffer(buffer), m_offset(offset), m_end(offset + size), m_valueSize(valueSize) {}

    // Reads the slices [first, last] with `slices`, run row by row; empty on success.
    std::string Piece(zvr::sql::PgStatement& slices, int64_t first, int64_t last) {
        const int64_t from = std::max(m_offset, first * kServerSlice),
                      to = std::min(m_end, (last + 1) * kServerSlice);
        int64_t copied = 0;
        std::string error;
        while (error.empty() && slices.Next(&error)) {
            const int64_t copy = Copy(slices.Int(0) * kServerSlice, slices.Bytes(1), slices.Int(2));
            if (copy <= 0)
                return kChanged;
            copied += copy;
        }
        return !error.empty() ? error : copied == to - from ? std::string() : kChanged;
    }

private:
    static constexpr const char* kChanged = "the value changed while it was read";

    // The bytes of a slice that lie in the range, copied; 0 when the slice is not whole or comes
    // from another version of the row than the slices before it.
    int64_t Copy(int64_t start, std::span<const BYTE> bytes, int64_t version) {
        const auto length = static_cast<int64_t>(bytes.size());
        const int64_t from = std::max(m_offset, start), to = std::min(m_end, start + length);
        int64_t expected = -1;
        if (start + length != std::min(m_valueSize, start + kServerSlice) || to <= from ||
            (!m_version.compare_exchange_strong(expected, version) && expected != version))
            return 0;
        std::memcpy(m_buffer + (from - m_offset), bytes.data() + (from - start),
                    static_cast<size_t>(to - from));
        return to - from;
    }

    BYTE* m_buffer;
    int64_t m_offset, m_end, m_valueSize;
    std::atomic<int64_t> m_version = -1;
};

// Which pieces of a read are in, and how many from the first are all in.
class PiecesIn {
public:
    explicit PiecesIn(int64_t pieces) : m_in(static_cast<size_t>(pieces)) {}

    void Done(int64_t piece) { m_in[static_cast<size_t>(piece)].store(true, std::memory_order_release); }
    // The number of pieces from the first that are all in.
    int64_t Prefix() {
        while (m_prefix < m_in.size() && m_in[m_prefix].load(std::memory_order_acquire))
            ++m_prefix;
        return static_cast<int64_t>(m_prefix);
    }

private:
    std::vector<std::atomic<bool>> m_in;
    size_t m_prefix = 0; // read and moved on by the reading session's thread alone
};

} // namespace

bool SqlBlob::ReadOnServer(BYTE* buffer, int64_t size, int64_t offset,
                           const std::function<void(int64_t filled)>& filled) const {
    // The server hands out a long value far faster in slices than whole, and each slice, read
    // row by row, goes straight to its place: nothing holds the whole value on the way. The
    // rows come unsorted (sorting them would spill to disk) and each says its place. A long
    // range is read in pieces on several sessions at once; between its own pieces, this session
    // tells how far the pieces before them are all in.
    zvr::sql::PgSession& server = *m_connection->Server();
    const int64_t first = offset / kServerSlice, last = (offset + size - 1) / kServerSlice;
    const int64_t pieces = (last - first) / kPieceSlices + 1;
    // Sessions of their own would not see what this one's open transaction wrote.
    const int helpers = size >= kSharedRead && !server.InTransaction() ? kHelperSessions : 0;
    SliceCopy copy(buffer, size, offset, m_size);
    PiecesIn in(pieces);
    const std::string error = zvr::sql::ShareOut(
        server, static_cast<LPCTSTR>(m_connection->Path()), pieces, helpers,
        [&](zvr::sql::PgSession& session, int64_t piece) {
            const int64_t from = first + piece * kPieceSlices, to = std::min(last, from + kPieceSlices - 1);
            zvr::sql::PgStatement slices(session);
            slices.Prepare(m_slices.c_str());
            std::string failed = RunWith(
                slices, {{":rowid", m_rowid}, {":slice", kServerSlice}, {":first", from}, {":last", to}},
                true);
            if (failed.empty())
                failed = copy.Piece(slices, from, to);
            if (!failed.empty())
                return failed;
            in.Done(piece);
            if (&session == &server && filled)
                filled(std::min(size, (first + in.Prefix() * kPieceSlices) * kServerSlice - offset));
            return std::string();
        });
    if (!error.empty()) {
        m_connection->Report(SQLITE_ERROR, "blob read", error);
        return false;
    }
    if (filled)
        filled(size);
    return true;
}

SqlBlob::~SqlBlob() {
    sqlite3_blob_close(m_blob);
}

bool SqlBlob::Read(void* buffer, int64_t size, int64_t offset,
                   const std::function<void(int64_t filled)>& filled) const {
    if (!IsOpen() || size < 0 || offset < 0 || offset > m_size || size > m_size - offset)
        return false;
    if (!m_slices.empty())
        return size == 0 || ReadOnServer(static_cast<BYTE*>(buffer), size, offset, filled);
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
