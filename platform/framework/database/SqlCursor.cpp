/*
 * Runs one SQL statement at a time on a SQLite file or a server and moves values between it and
 * the caller's variables. Statement prepares it, Invar and Outvar record pointers, Execute reads
 * the inputs and Fetch fills the outputs, so the variables must live until then. Either m_stmt or
 * m_pg holds the statement, and the methods branch on it. Rows of both engines reach StoreOutputs
 * as SqlRow, which keeps the conversion to the caller's types in one place. A writing statement
 * begins a transaction that stays open until Commit or Rollback.
 */
#include "platform/framework/database/SqlCursor.h"

#include "platform/framework/database/SqlDialect.h"
#include "platform/framework/database/SqlRow.h"
#include "platform/framework/database/SqlStatementCache.h"
#include "platform/framework/database/server/PgStatement.h"
#include "platform/framework/types/Missing.h"
#include "platform/framework/ui/MsgBoard.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {
// Joins several lambdas into one callable for std::visit, which picks the one that fits the type
// held. The guide below lets them be listed in braces without naming their types.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// "name.nextval" (outside quotes) becomes "zvr_nextval('name')", so statements that take
// numbers from a sequence run on SQLite.
CString RewriteSequences(const CString& sql) {
    const std::string& in = sql.str();
    // A statement without the word is returned unchanged, before any scan.
    if (!strcasestr(in.c_str(), ".nextval"))
        return sql;
    std::string out;
    out.reserve(in.size());
    static const char kNext[] = ".nextval";
    const size_t nextLength = sizeof kNext - 1;
    for (size_t i = 0; i < in.size();) {
        const char c = in[i];
        // A quoted run is copied whole. A doubled quote needs no special case: 'it''s' is simply
        // two runs side by side. A quote that is never closed takes the rest of the text.
        if (c == '\'' || c == '"') {
            const size_t end = in.find(c, i + 1);
            const size_t stop = end == std::string::npos ? in.size() : end + 1;
            out.append(in, i, stop - i);
            i = stop;
            continue;
        }
        // Only the start of a name counts, so that a sequence's name is taken whole and not from
        // its middle.
        if (SqlDialect::IsNameChar(c) && (i == 0 || !SqlDialect::IsNameChar(in[i - 1]))) {
            size_t end = i;
            while (end < in.size() && SqlDialect::IsNameChar(in[end]))
                ++end;
            // The word must end there too: "ids.nextval" becomes "zvr_nextval('ids')", while
            // "ids.nextvalue" stays as it is.
            const bool sequence =
                in.size() - end >= nextLength && strncasecmp(in.c_str() + end, kNext, nextLength) == 0 &&
                (end + nextLength == in.size() || !SqlDialect::IsNameChar(in[end + nextLength]));
            if (sequence) {
                out += "zvr_nextval('" + in.substr(i, end - i) + "')";
                i = end + nextLength;
            } else {
                out.append(in, i, end - i);
                i = end;
            }
            continue;
        }
        out += c;
        ++i;
    }
    return CString(out);
}

// The current row of a SQLite statement, converted by SQLite.
class SqliteRow final : public SqlRow {
public:
    // Borrows the statement and does not finalize it. The values are those of the row it stands
    // on, so the object is good only until the next step or reset.
    explicit SqliteRow(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    int Columns() const override { return sqlite3_column_count(m_stmt); }
    bool IsNull(int c) const override { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }
    int64_t Int(int c) const override { return sqlite3_column_int64(m_stmt, c); }
    double Real(int c) const override { return sqlite3_column_double(m_stmt, c); }
    CString Text(int c) const override {
        // The text is asked for before its length, since the call may convert the value and
        // sqlite3_column_bytes then counts the converted bytes. NULL gives an empty string.
        const unsigned char* t = sqlite3_column_text(m_stmt, c);
        return CString(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(m_stmt, c));
    }
    std::span<const BYTE> Bytes(int c) const override {
        const auto* p = static_cast<const BYTE*>(sqlite3_column_blob(m_stmt, c));
        // SQLite gives a null pointer for an empty BLOB as well as for NULL, so both are an empty
        // span here and only IsNull tells them apart.
        return {p, p ? static_cast<size_t>(sqlite3_column_bytes(m_stmt, c)) : 0};
    }
    // A column's affinity turns a number's text into a number as it is stored: what stays text
    // or bytes there is most often none. SQLite reads only decimal notation, so a hexadecimal
    // number or an infinity spelt out is none as well (it would read as 0), and so is a text or a
    // real beyond the range of a double.
    bool IsNumber(int c) const override {
        // The type is read before any conversion, after which SQLite no longer defines it.
        const int type = sqlite3_column_type(m_stmt, c);
        if (type == SQLITE_FLOAT)
            return std::isfinite(sqlite3_column_double(m_stmt, c));
        // Integers pass, and so does NULL: callers ask IsNull first.
        if (type != SQLITE_TEXT && type != SQLITE_BLOB)
            return true;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
        char* end = nullptr;
        // strtod alone would accept "0x1F", "inf" and "nan"; the list of allowed characters keeps
        // them out, and an empty text is no number either.
        if (!text || !*text || text[std::strspn(text, "0123456789+-.eE \t\n\v\f\r")] != '\0')
            return false;
        const double value = std::strtod(text, &end);
        // Blanks after the number are allowed, so "12 " is a number. "1-2" passes the character
        // test, but strtod stops at the minus and the end test below refuses it.
        while (end && std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        // The length comparison catches a zero byte inside the value, behind which strtod sees
        // nothing: "12", a zero byte and "ab" have a strlen of 2 but 5 bytes. "1e999" overflows to
        // infinity and is refused.
        return end && end != text && *end == '\0' && std::isfinite(value) &&
               static_cast<int>(std::strlen(text)) == sqlite3_column_bytes(m_stmt, c);
    }

private:
    sqlite3_stmt* m_stmt;
};

// A number as the text the server reads it from, exactly.
std::string NumberText(double value) {
    char text[40];
    // Seventeen significant digits bring any finite double back unchanged: 0.1 is written as
    // 0.10000000000000001. The longest such text has 24 characters, well within the buffer.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}
} // namespace

// The current connection is looked up once, here; a later SetCurrent does not move the cursor. It
// may be null, which Statement checks.
SqlCursor::SqlCursor(SqlConnection* connection)
    : m_connection(connection ? connection : SqlConnection::Current()) {}

SqlCursor::~SqlCursor() {
    Drop();
}

void SqlCursor::Drop() {
    // The statement goes to the cache instead of being finalized, so that a later Statement with
    // the same text can take it up again. The variables are forgotten below and must be bound anew
    // after each Statement.
    SqlStatementCache::Keep(m_stmt);
    m_stmt = nullptr;
    m_pg.reset();
    m_inputs.clear();
    m_outputs.clear();
    m_executed = false;
    m_done = false;
    m_changes = 0;
}

int SqlCursor::Fail(int status, LPCTSTR what, const std::string& detail) {
    if (SqlConnection::WaitsCancelled())
        return status; // the cancel's, not the statement's
    CString text;
    // What the engine said of this failure comes first, then the SQLite handle's latest message,
    // then the general text for the code.
    const char* said = !detail.empty()                          ? detail.c_str()
                       : m_connection && m_connection->Handle() ? sqlite3_errmsg(m_connection->Handle())
                                                                : sqlite3_errstr(status);
    // Left to the connection, whose flag is shared by its cursors, so that several of them failing
    // on one lost server post a single message.
    if (m_connection && m_connection->Lost())
        return m_connection->Report(status, what, said); // the loss is said once
    text.Format("%s: %s (%d) in \"%s\"", what, said, status, static_cast<LPCTSTR>(m_sql));
    MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
    return status;
}

int SqlCursor::Statement(LPCTSTR sql) {
    // Dropped before anything can fail, so that after an error the cursor does not still run the
    // previous statement.
    Drop();
    m_sql = sql;
    if (!m_connection || !m_connection->IsOpen())
        return Fail(SQLITE_MISUSE, "statement: no open connection");
    // Rewritten for both engines. Messages go on quoting m_sql, the text as the caller gave it.
    const CString prepared = RewriteSequences(m_sql);
    if (zvr::sql::PgSession* server = m_connection->Server()) {
        // The server sees the statement on its first execution, which answers for it.
        m_pg = std::make_unique<zvr::sql::PgStatement>(*server);
        // A syntax error therefore comes from Execute on a server, but from this method on a file.
        m_pg->Prepare(prepared);
        return 0;
    }
    // The cache is asked for the rewritten text, the same that is prepared below when it has none.
    m_stmt = SqlStatementCache::Take(m_connection->Handle(), prepared);
    if (m_stmt)
        return 0;
    const char* tail = nullptr;
    const int status = sqlite3_prepare_v2(m_connection->Handle(), prepared, -1, &m_stmt, &tail);
    if (status != SQLITE_OK)
        return Fail(status, "statement");
    if (!m_stmt) // nothing but white space or comments
        return Fail(SQLITE_MISUSE, "statement: empty");
    // A closing semicolon and blanks are harmless: "DELETE FROM a; " passes, while "DELETE FROM a;
    // DELETE FROM b" is refused.
    while (tail && (*tail == ';' || *tail == ' ' || *tail == '\t' || *tail == '\r' || *tail == '\n'))
        ++tail;
    if (tail && *tail) { // one statement per cursor: a second one would be dropped silently
        // Finalized here rather than left to Drop, which would put the refused statement into the
        // cache.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return Fail(SQLITE_MISUSE, "statement: more than one statement");
    }
    return 0;
}

// Records where a parameter's value will be found and does not read it yet. Since BindInputs and
// ExecuteOnServer read the variables at each Execute, a caller can change them and execute again
// without binding.
int SqlCursor::AddInput(LPCTSTR name, InPtr value, const int* isNull) {
    if (!Prepared())
        return Fail(SQLITE_MISUSE, "invar: no statement");
    if (!name || std::visit([](auto p) { return p == nullptr; }, value))
        return Fail(SQLITE_MISUSE, "invar: no variable");
    CString key = name;
    // A bare name gets the colon that the statement's parameter carries: "id" looks for ":id",
    // while "@id" is left alone.
    if (key.IsEmpty() || (key[0] != ':' && key[0] != '@' && key[0] != '$'))
        key = ":" + key;
    // Parameters count from 1 on both engines, and 0 means that the statement has none of that
    // name.
    const int index = m_pg ? m_pg->ParameterIndex(key) : sqlite3_bind_parameter_index(m_stmt, key);
    if (index == 0)
        return Fail(SQLITE_RANGE, "invar: no variable " + key);
    auto same = [index](const Input& in) { return in.index == index; };
    // Binding a parameter again replaces the earlier variable, so that no two inputs compete for
    // one index.
    m_inputs.erase(std::remove_if(m_inputs.begin(), m_inputs.end(), same), m_inputs.end());
    m_inputs.push_back(Input{index, value, isNull});
    return 0;
}

// The overloads differ only in the pointer type, which becomes the alternative held in InPtr and
// later selects the conversion.
int SqlCursor::Invar(LPCTSTR name, const int* value, const int* isNull) {
    return AddInput(name, value, isNull);
}
int SqlCursor::Invar(LPCTSTR name, const UINT* value, const int* isNull) {
    return AddInput(name, value, isNull);
}
int SqlCursor::Invar(LPCTSTR name, const short* value, const int* isNull) {
    return AddInput(name, value, isNull);
}
int SqlCursor::Invar(LPCTSTR name, const double* value, const int* isNull) {
    return AddInput(name, value, isNull);
}
int SqlCursor::Invar(LPCTSTR name, const float* value, const int* isNull) {
    return AddInput(name, value, isNull);
}
int SqlCursor::Invar(LPCTSTR name, const CString* value, const int* isNull) {
    return AddInput(name, value, isNull);
}
int SqlCursor::Invar(LPCTSTR name, const OraDate* value, const int* isNull) {
    return AddInput(name, value, isNull);
}
int SqlCursor::Invar(LPCTSTR name, const std::vector<BYTE>* value, const int* isNull) {
    return AddInput(name, value, isNull);
}

int SqlCursor::AddOutput(int position, OutPtr value, int* isNull) {
    if (!Prepared())
        return Fail(SQLITE_MISUSE, "outvar: no statement");
    // Callers count columns from 1, as in the select list; from here on they count from 0.
    if (position < 1 || !HasColumn(position - 1))
        return Fail(SQLITE_RANGE, "outvar: no such column");
    // A text buffer needs room for at least the terminating zero, hence a size of 1 or more.
    const bool missing = std::visit(Overloaded{[](TextBuffer b) { return b.data == nullptr || b.size < 1; },
                                               [](auto p) { return p == nullptr; }},
                                    value);
    if (missing)
        return Fail(SQLITE_MISUSE, "outvar: no variable");
    const int column = position - 1;
    auto same = [column](const Output& out) { return out.column == column; };
    // The last variable bound to a column wins; the earlier one is no longer written.
    m_outputs.erase(std::remove_if(m_outputs.begin(), m_outputs.end(), same), m_outputs.end());
    m_outputs.push_back(Output{column, value, isNull});
    return 0;
}

bool SqlCursor::HasColumn(int column) const {
    // Until the server has described the statement its columns are unknown and every position is
    // accepted; ExecuteOnServer checks them again afterwards.
    if (m_pg)
        return !m_pg->Described() || column < m_pg->Columns();
    return column < sqlite3_column_count(m_stmt);
}

int SqlCursor::Outvar(int position, int* value, int* isNull) {
    return AddOutput(position, value, isNull);
}
int SqlCursor::Outvar(int position, UINT* value, int* isNull) {
    return AddOutput(position, value, isNull);
}
int SqlCursor::Outvar(int position, short* value, int* isNull) {
    return AddOutput(position, value, isNull);
}
int SqlCursor::Outvar(int position, double* value, int* isNull) {
    return AddOutput(position, value, isNull);
}
int SqlCursor::Outvar(int position, float* value, int* isNull) {
    return AddOutput(position, value, isNull);
}
int SqlCursor::Outvar(int position, CString* value, int* isNull) {
    return AddOutput(position, value, isNull);
}
int SqlCursor::Outvar(int position, char* buffer, int size, int* isNull) {
    // Address and size travel as one value, so that the variant can hold them like any single
    // pointer.
    return AddOutput(position, TextBuffer{buffer, size}, isNull);
}
int SqlCursor::Outvar(int position, OraDate* value, int* isNull) {
    return AddOutput(position, value, isNull);
}
int SqlCursor::Outvar(int position, std::vector<BYTE>* value, int* isNull) {
    return AddOutput(position, value, isNull);
}

int SqlCursor::BindInputs() {
    // Bindings survive a reset. Without clearing them, a parameter that has no variable would keep
    // the value of an earlier run instead of being NULL.
    sqlite3_clear_bindings(m_stmt);
    for (const Input& in : m_inputs) {
        const int i = in.index;
        int status = SQLITE_OK;
        if (in.isNull && *in.isNull) {
            status = sqlite3_bind_null(m_stmt, i);
        } else {
            // Integers are widened to 64 bits, so an unsigned 4000000000 stays positive.
            status = std::visit(
                Overloaded{[&](const int* v) { return sqlite3_bind_int64(m_stmt, i, *v); },
                           [&](const UINT* v) { return sqlite3_bind_int64(m_stmt, i, *v); },
                           [&](const short* v) { return sqlite3_bind_int64(m_stmt, i, *v); },
                           [&](const double* v) { return sqlite3_bind_double(m_stmt, i, *v); },
                           [&](const float* v) { return sqlite3_bind_double(m_stmt, i, *v); },
                           [&](const CString* v) {
                               // SQLite is told to copy the text, because the rows are stepped
                               // later, in Fetch, when the variable may have changed.
                               return sqlite3_bind_text(m_stmt, i, *v, v->GetLength(), SQLITE_TRANSIENT);
                           },
                           [&](const OraDate* v) {
                               // Format returns a temporary that is gone when the lambda returns,
                               // so the copy is needed here in any case.
                               return sqlite3_bind_text(m_stmt, i, v->Format(), -1, SQLITE_TRANSIENT);
                           },
                           [&](const std::vector<BYTE>* v) {
                               // An empty value is no value's absence: it stays an empty BLOB.
                               return v->empty() ? sqlite3_bind_zeroblob(m_stmt, i, 0)
                                                 : sqlite3_bind_blob64(m_stmt, i, v->data(), v->size(),
                                                                       SQLITE_TRANSIENT);
                           }},
                in.value);
        }
        if (status != SQLITE_OK)
            return Fail(status, "bind");
    }
    return 0;
}

// The inputs as the server's parameters: a number as its exact text, a date as the text SQLite
// stores, bytes as they are; a parameter without a variable is NULL, as on SQLite.
int SqlCursor::ExecuteOnServer() {
    using Parameter = zvr::sql::PgStatement::Parameter;
    std::vector<Parameter> parameters(static_cast<size_t>(m_pg->Parameters()));
    for (const Input& in : m_inputs) {
        // Parameter indexes start at 1, the vector at 0.
        Parameter& p = parameters[static_cast<size_t>(in.index - 1)];
        p.null = in.isNull && *in.isNull;
        if (p.null)
            continue;
        std::visit(Overloaded{[&](const int* v) { p.text = std::to_string(*v); },
                              [&](const UINT* v) { p.text = std::to_string(*v); },
                              [&](const short* v) { p.text = std::to_string(*v); },
                              [&](const double* v) { p.text = NumberText(*v); },
                              [&](const float* v) { p.text = NumberText(*v); },
                              [&](const CString* v) { p.text = v->str(); },
                              [&](const OraDate* v) { p.text = v->Format().str(); },
                              [&](const std::vector<BYTE>* v) {
                                  // Static, so that the address still holds when the statement is
                                  // executed. A pointer that is not null with a length of 0 stands
                                  // for the empty value.
                                  static const BYTE kNone = 0; // an empty value, not NULL
                                  p.binary = true;
                                  // Only the address is handed on, so the caller's bytes must stay
                                  // in place during Execute.
                                  p.data = v->empty() ? &kNone : v->data();
                                  p.length = static_cast<int>(v->size());
                              }},
                   in.value);
    }
    // Noted before the transaction begins, so that a failure below undoes only one that this call
    // began and never the caller's earlier work.
    const bool begins = m_pg->NeedsTransaction() && !m_connection->InTransaction();
    if (begins)
        if (const int status = m_connection->BeginIfNeeded())
            return status;
    if (const std::string error = m_pg->Execute(parameters); !error.empty()) {
        // A statement still undescribed after the failure was refused as such; one that was
        // described failed while running, and its transaction is left to the caller.
        const bool refused = !m_pg->Described();
        const int status = Fail(SQLITE_ERROR, refused ? "statement" : "execute", error);
        if (refused && begins) // a statement refused begins no transaction, as on a file
            m_connection->Rollback();
        return status;
    }
    for (const Output& out : m_outputs) // bound before the server described the statement
        if (!HasColumn(out.column))
            return Fail(SQLITE_RANGE, "outvar: no such column");
    m_executed = true;
    // Without columns there is nothing to fetch and the count of changes is final; with columns it
    // stays 0 and Fetch delivers the rows.
    m_done = m_pg->Columns() == 0;
    m_changes = m_done ? m_pg->Changes() : 0;
    return 0;
}

int SqlCursor::Execute() {
    if (!Prepared())
        return Fail(SQLITE_MISUSE, "execute: no statement");
    // Cleared first, so that after a failed bind or BEGIN a Fetch is refused instead of going on
    // with the previous run.
    m_executed = false;
    m_done = false;
    m_changes = 0;
    if (m_pg)
        return ExecuteOnServer();
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    sqlite3_reset(m_stmt);
    if (const int status = BindInputs())
        return status;
    // A statement that only reads begins no transaction, so a plain query leaves nothing to
    // commit.
    if (!sqlite3_stmt_readonly(m_stmt))
        if (const int status = m_connection->BeginIfNeeded())
            return status;
    m_executed = true;
    // Left for Fetch to step. An INSERT with RETURNING has columns too, so on a file it does its
    // work at the first Fetch.
    if (sqlite3_column_count(m_stmt) > 0)
        return 0;
    int status = sqlite3_step(m_stmt);
    while (status == SQLITE_ROW)
        status = sqlite3_step(m_stmt);
    // Set even when the step failed: the statement is over either way.
    m_done = true;
    if (status != SQLITE_DONE)
        return Fail(status, "execute");
    // Read at once, because the count belongs to the connection and the next writing statement
    // replaces it.
    m_changes = sqlite3_changes(m_connection->Handle());
    return 0;
}

int SqlCursor::Fetch() {
    if (!Prepared() || !m_executed)
        return Fail(SQLITE_MISUSE, "fetch: not executed");
    // Past the end the answer stays SqlNoData. Another step could make SQLite start the statement
    // over and deliver the first row again.
    if (m_done)
        return SqlNoData;
    if (m_pg) {
        if (m_pg->Next()) {
            StoreOutputs(*m_pg);
            return 0;
        }
        m_done = true;
        return SqlNoData;
    }
    const int status = sqlite3_step(m_stmt);
    if (status == SQLITE_ROW) {
        StoreOutputs(SqliteRow(m_stmt));
        return 0;
    }
    // An error ends the rows as well: this call reports it, and the next one answers SqlNoData.
    m_done = true;
    if (status == SQLITE_DONE)
        return SqlNoData;
    return Fail(status, "fetch");
}

// Copies the current row into the bound variables. Columns without a variable are skipped, and a
// value that does not fit its number type is cast without a message.
void SqlCursor::StoreOutputs(const SqlRow& row) {
    std::vector<int> notNumbers;
    for (const Output& out : m_outputs) {
        const int c = out.column;
        const bool number =
            std::holds_alternative<int*>(out.value) || std::holds_alternative<UINT*>(out.value) ||
            std::holds_alternative<short*>(out.value) || std::holds_alternative<double*>(out.value) ||
            std::holds_alternative<float*>(out.value);
        // A value read as a number that is none is no value: missing, as NULL would be; so is an
        // infinity or NaN that a server's real holds.
        const bool stored = !row.IsNull(c);
        // IsNumber is asked before Real, whose conversion could change the type that it looks at.
        const bool none = number && stored && (!row.IsNumber(c) || !std::isfinite(row.Real(c)));
        // For an integer variable this flag is the only sign of a missing value, since just the
        // real types receive kMissing. Without a flag the caller cannot tell it from a number.
        if (out.isNull)
            *out.isNull = stored && !none ? 0 : 1;
        if (none)
            notNumbers.push_back(c);
        std::visit(Overloaded{[&](int* v) { *v = static_cast<int>(row.Int(c)); },
                              [&](UINT* v) { *v = static_cast<UINT>(row.Int(c)); },
                              [&](short* v) { *v = static_cast<short>(row.Int(c)); },
                              [&](double* v) { *v = none ? kMissing : row.Real(c); },
                              [&](float* v) { *v = static_cast<float>(none ? kMissing : row.Real(c)); },
                              [&](CString* v) { *v = row.Text(c); },
                              [&](TextBuffer b) {
                                  const CString t = row.Text(c);
                                  // Keeps one byte for the terminator: a buffer of 8 takes 7 bytes
                                  // of a text of 10, and the cut is not reported.
                                  const int n = std::min(t.GetLength(), b.size - 1);
                                  std::memcpy(b.data, static_cast<LPCTSTR>(t), static_cast<size_t>(n));
                                  b.data[n] = '\0';
                              },
                              [&](OraDate* v) {
                                  *v = OraDate();
                                  // NULL leaves the date as just default-constructed, so that no
                                  // value of the previous row remains.
                                  if (stored)
                                      v->Parse(row.Text(c));
                              },
                              [&](std::vector<BYTE>* v) {
                                  const std::span<const BYTE> bytes = row.Bytes(c);
                                  // NULL and an empty value both leave the vector empty; the flag
                                  // tells them apart.
                                  v->assign(bytes.begin(), bytes.end());
                              }},
                   out.value);
    }
    // Told once the whole row is read, so that what names the row may read any of it.
    for (int c : notNumbers)
        NotANumber(row, c);
}

void SqlCursor::DescribeValues(Describe describe) {
    // Drop does not clear it, so it goes on serving later statements of this cursor.
    m_describe = std::move(describe);
}

// Posts a message about a value that StoreOutputs took as missing. Fetch still returns 0 for the
// row, so the caller learns of it from the flag or from kMissing.
void SqlCursor::NotANumber(const SqlRow& row, int column) {
    const char* name = m_stmt ? sqlite3_column_name(m_stmt, column)
                       : m_pg ? m_pg->ColumnName(column)
                              : nullptr;
    const CString field = name ? name : "";
    CString text;
    // The function gets the column counted from 1, as Outvar does, and the message shows at most
    // 40 bytes of the value.
    if (m_describe)
        text.Format("%s holds '%.40s', not a number: it is read as missing",
                    static_cast<LPCTSTR>(m_describe(row, column + 1, field)),
                    static_cast<LPCTSTR>(row.Text(column)));
    else
        text.Format("fetch: column %s holds '%.40s', not a number (read as missing), in \"%s\"",
                    static_cast<LPCTSTR>(field), static_cast<LPCTSTR>(row.Text(column)),
                    static_cast<LPCTSTR>(m_sql));
    MsgBoard::Post(MsgBoard::Error, MsgBoard::Database, 0, text);
}

int SqlCursor::Commit() {
    // Commits all that the connection has pending, the work of its other cursors included.
    return m_connection ? m_connection->Commit() : Fail(SQLITE_MISUSE, "commit: no connection");
}

int SqlCursor::Rollback() {
    return m_connection ? m_connection->Rollback() : Fail(SQLITE_MISUSE, "rollback: no connection");
}
