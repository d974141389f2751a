// One stored BLOB read where it lies, piece by piece, so that a long value reaches its
// reader without first being copied whole out of the database. On a server each read asks for
// the slices of the value that hold the range and copies them to their place as they come.
// Failures reach the message board.
#pragma once

#include "platform/framework/database/SqlConnection.h"

#include <cstdint>
#include <functional>
#include <string>

struct sqlite3_blob;

class SqlBlob {
public:
    // Opens `column` of the row whose rowid is `rowid` in `table` of the main database, on
    // `connection` (the current connection when null). On a server the rowid is the value of
    // the table's integer primary key.
    SqlBlob(LPCTSTR table, LPCTSTR column, int64_t rowid, SqlConnection* connection = nullptr);
    // The same on the current connection for a value whose length in bytes the caller read with
    // its row (SqlDialect::StoredLength), or -1 when it did not: a server is not asked for it again,
    // and a value that changed since fails when read.
    SqlBlob(LPCTSTR table, LPCTSTR column, int64_t rowid, int64_t storedLength);
    SqlBlob(const SqlBlob&) = delete;
    SqlBlob& operator=(const SqlBlob&) = delete;
    ~SqlBlob();

    bool IsOpen() const { return m_blob != nullptr || !m_slices.empty(); }
    // The value's length in bytes; 0 when it is not open.
    int64_t Size() const { return m_size; }
    // Bytes [offset, offset + size) into `buffer`; false (having read nothing useful) when
    // the range is not inside the value or reading fails. With `filled`, a long range is read in
    // pieces, and filled(n) is called on the calling thread each time bytes [0, n) of `buffer` hold
    // their values, n growing to `size`.
    bool Read(void* buffer, int64_t size, int64_t offset,
              const std::function<void(int64_t filled)>& filled = {}) const;

private:
    void Open(LPCTSTR table, LPCTSTR column, int64_t rowid, int64_t storedLength);
    void OpenOnServer(LPCTSTR table, LPCTSTR column, int64_t rowid, int64_t storedLength);
    bool ReadOnServer(BYTE* buffer, int64_t size, int64_t offset,
                      const std::function<void(int64_t filled)>& filled) const;

    SqlConnection* m_connection;
    sqlite3_blob* m_blob = nullptr;
    int64_t m_rowid = 0;
    std::string m_slices; // on a server, the query of the value's slices
    int64_t m_size = 0;
};
