// PgStatement: one statement of a cursor on a PostgreSQL server. Its ":name" variables become
// the server's numbered parameters; it runs as a statement prepared in the session (on the way
// to its first execution, when the session has not prepared it before), its results come in
// the binary format, and its rows are read one at a time out of the result the server
// sent, without copying them first.
#pragma once

#include "platform/framework/database/SqlRow.h"
#include "platform/framework/database/server/PgSession.h"

#include <string>
#include <vector>

namespace zvr::sql {

class PgStatement final : public SqlRow {
public:
    // A parameter's value: NULL, a text the server reads as the parameter's type, or bytes.
    struct Parameter {
        bool null = true;
        bool binary = false;
        std::string text;
        const BYTE* data = nullptr;
        int length = 0;
    };

    explicit PgStatement(PgSession& session) : m_session(session) {}
    ~PgStatement() override;
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    // Takes `sql` to run; the server sees it when it first runs in the session.
    void Prepare(const char* sql);
    // Whether the server has accepted the statement, so that its result columns are known.
    bool Described() const { return !m_prepared.name.empty(); }
    // The number (from 1) of the variable `name` (":name"); 0 when the statement has none.
    int ParameterIndex(const char* name) const;
    int Parameters() const { return static_cast<int>(m_names.size()); }
    // Whether the statement writes, so runs in a transaction; queries and the statements that
    // make or drop whole databases (which cannot run in one) do not.
    bool NeedsTransaction() const { return m_needsTransaction; }

    // Runs the statement with one value per parameter, in order; empty on success.
    std::string Execute(const std::vector<Parameter>& parameters);
    // The same with the rows received one at a time, as Next asks for them, rather than all
    // held at once: for long values read once. Other statements of the session wait until the
    // last row is read or this statement is gone.
    std::string ExecuteRowByRow(const std::vector<Parameter>& parameters);
    // Moves to the next row of the result; false when none is left. Row by row, `error` (when
    // given) says why the rows ended early.
    bool Next(std::string* error = nullptr);
    // Rows changed by a statement without result columns.
    int Changes() const { return m_changes; }

    int Columns() const override { return m_prepared.columns; }
    // The name of a result column (from 0), as the server gives it; null before a result.
    const char* ColumnName(int column) const;
    bool IsNull(int column) const override;
    int64_t Int(int column) const override;
    double Real(int column) const override;
    CString Text(int column) const override;
    std::span<const BYTE> Bytes(int column) const override;

private:
    void Release();
    // Runs the statement; the result or the failure.
    std::string Run(const std::vector<Parameter>& parameters, bool rowByRow);
    const char* Value(int column) const;
    int Length(int column) const;
    Oid Type(int column) const;

    PgSession& m_session;
    std::string m_sql;
    std::vector<std::string> m_names;
    PgSession::Prepared m_prepared;
    bool m_needsTransaction = true;
    PGresult* m_result = nullptr;
    int m_row = -1;
    int m_rows = 0;
    int m_changes = 0;
    bool m_rowByRow = false;
    mutable CString m_scratch;
};

// `sql` with its ":name", "@name" and "?NNN" variables (outside quotes and comments) numbered
// "$1", "$2" ... in order of first use; `names` gets each number's variable.
std::string NumberParameters(const std::string& sql, std::vector<std::string>& names);

} // namespace zvr::sql
