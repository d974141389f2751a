/*
 * Opens one value of a SQLite table and reads byte ranges from it without loading the whole. After
 * a failed open there is no blob handle, and Read returns false. The connection must outlive the
 * object, since Read reports errors through it.
 */
#include "platform/framework/SqlBlob.h"

#include <sqlite3.h>

SqlBlob::SqlBlob(LPCTSTR table, LPCTSTR column, int64_t rowid, SqlConnection* connection)
    : m_connection(connection ? connection : SqlConnection::Current()) {
    if (!m_connection || !m_connection->IsOpen()) {
        m_connection = nullptr;
        return;
    }
    // The 0 opens the value for reading only.
    const int status = sqlite3_blob_open(m_connection->Handle(), "main", table, column, rowid, 0, &m_blob);
    if (status != SQLITE_OK) {
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        m_connection->Report(status, "blob open");
        return;
    }
    m_size = sqlite3_blob_bytes(m_blob);
}

SqlBlob::~SqlBlob() {
    sqlite3_blob_close(m_blob);
}

bool SqlBlob::Read(void* buffer, int64_t size, int64_t offset) const {
    // Subtracting avoids overflow in offset + size. For a value of 10 bytes, 3 bytes at offset 8
    // fail because 3 > 2.
    if (!m_blob || size < 0 || offset < 0 || offset > m_size || size > m_size - offset)
        return false;
    // The range lies inside the value, whose length SQLite keeps in an int.
    const int status = sqlite3_blob_read(m_blob, buffer, static_cast<int>(size), static_cast<int>(offset));
    if (status != SQLITE_OK) {
        m_connection->Report(status, "blob read");
        return false;
    }
    return true;
}
