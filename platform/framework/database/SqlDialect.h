// SqlDialect: the SQL that differs between the database engines, chosen here, in one place, for
// the current connection. Statements elsewhere are written in the SQL both engines share.
#pragma once

#include <string>

class SqlConnection;

namespace SqlDialect {

// Whether `c` may stand in an SQL name or key word (letters, digits, "_" and "$").
bool IsNameChar(char c);

// Whether `connection` (the current one when null) is to a PostgreSQL server.
bool OnServer(const SqlConnection* connection = nullptr);

// A table of the ids bound as a JSON array of numbers to the variable `variable`, each with its
// first place in the list: columns id and pos. With dates the array holds [id, "date"] pairs
// and the table has the columns id, dated and pos.
std::string IdList(const char* variable, bool withDates);

// An expression naming how `column` holds its value: 'blob' or 'text' for bytes, 'null' for
// none, anything else for a value that is no curve or grid.
std::string Storage(const char* column);

// An expression of the length in bytes of `column`'s value, read with its row so that SqlBlob need
// not ask for it again: on a server; NULL on a database file, whose BLOB handle knows it.
std::string StoredLength(const char* column);

// An expression of the length in bytes of `column`'s value, whether it holds bytes or text.
std::string ByteLength(const char* column);

// A query of one row and column on `db`: the number of tables named :table in its main
// database (of relations so named in the server's current schema).
const char* TableCount(const SqlConnection& db);

// The text of the number `expression` with `decimals` decimals, on `db`.
std::string Fixed(const std::string& expression, int decimals, const SqlConnection& db);

// A schema script, written in SQLite's dialect, in the dialect of the server when `server`:
// bytes as bytea, reals as double precision, an "id INTEGER PRIMARY KEY" numbered by the server
// as SQLite numbers a rowid, the time of day as SQLite's datetime('now') gives it, references
// unchecked as in a database file.
std::string Script(const std::string& sql, bool server);

} // namespace SqlDialect
