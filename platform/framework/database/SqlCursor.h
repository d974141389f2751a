// A cursor on a connection: one statement at a time. Input variables are bound by name
// (":name") to the caller's variables, read when the statement executes, so a loop may
// change them between executions. Output variables are bound by column position (from 1)
// and filled by every Fetch. Every call answers 0 on success; Fetch answers SqlNoData
// when no row is left. Failures reach the message board.
#pragma once

#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/types/OraDate.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3_stmt;
class SqlRow;
namespace zvr::sql {
class PgStatement;
}

class SqlCursor {
public:
    enum { SqlNoData = 100 };

    // A cursor on `connection`, or on the current connection when it is null.
    explicit SqlCursor(SqlConnection* connection = nullptr);
    SqlCursor(const SqlCursor&) = delete;
    SqlCursor& operator=(const SqlCursor&) = delete;
    ~SqlCursor();

    // Prepares a statement; drops the previous statement and its variables. On a server the
    // statement goes with its first execution, so a statement the server refuses fails there.
    int Statement(LPCTSTR sql);

    // Input variables; a nonzero *isNull binds NULL instead of the value.
    int Invar(LPCTSTR name, const int* value, const int* isNull = nullptr);
    int Invar(LPCTSTR name, const UINT* value, const int* isNull = nullptr);
    int Invar(LPCTSTR name, const short* value, const int* isNull = nullptr);
    int Invar(LPCTSTR name, const double* value, const int* isNull = nullptr);
    int Invar(LPCTSTR name, const float* value, const int* isNull = nullptr);
    int Invar(LPCTSTR name, const CString* value, const int* isNull = nullptr);
    int Invar(LPCTSTR name, const OraDate* value, const int* isNull = nullptr);
    int Invar(LPCTSTR name, const std::vector<BYTE>* value, const int* isNull = nullptr);

    // Output variables; *isNull, when given, tells whether the column was NULL (the value
    // is then 0, empty or the null date).
    int Outvar(int position, int* value, int* isNull = nullptr);
    int Outvar(int position, UINT* value, int* isNull = nullptr);
    int Outvar(int position, short* value, int* isNull = nullptr);
    int Outvar(int position, double* value, int* isNull = nullptr);
    int Outvar(int position, float* value, int* isNull = nullptr);
    int Outvar(int position, CString* value, int* isNull = nullptr);
    // A text into a buffer of `size` bytes, cut to fit and always terminated.
    int Outvar(int position, char* buffer, int size, int* isNull = nullptr);
    int Outvar(int position, OraDate* value, int* isNull = nullptr);
    int Outvar(int position, std::vector<BYTE>* value, int* isNull = nullptr);

    // Runs the statement with the current values of the input variables. A statement
    // without result columns runs to its end; a query is then read by Fetch.
    int Execute();
    // The next row into the output variables: 0, or SqlNoData when none is left.
    int Fetch();
    // Rows changed by the last statement without result columns.
    int RowsProcessed() const { return m_changes; }

    int Commit();
    int Rollback();

    SqlConnection* Connection() const { return m_connection; }

    // A value read as a number that is none (a text such as 'n/a' or 'inf', or a real that is no
    // finite number) is read as missing: a double or float as kMissing, any number with its isNull
    // set. The message that tells it names the column and the statement, or with `describe` what
    // the value is: given the row read, the column's position (from 1, as Outvar's) and name, it
    // says whose field it is ("the area of peak 3 of result 1"), from the row's outputs or from
    // columns of the row that no output takes, which are read only then.
    using Describe = std::function<CString(const SqlRow& row, int position, const CString& column)>;
    void DescribeValues(Describe describe);

private:
    using InPtr = std::variant<const int*, const UINT*, const short*, const double*, const float*,
                               const CString*, const OraDate*, const std::vector<BYTE>*>;
    struct Input {
        int index;
        InPtr value;
        const int* isNull;
    };
    struct TextBuffer {
        char* data;
        int size;
    };
    using OutPtr = std::variant<int*, UINT*, short*, double*, float*, CString*, TextBuffer, OraDate*,
                                std::vector<BYTE>*>;
    struct Output {
        int column;
        OutPtr value;
        int* isNull;
    };

    int AddInput(LPCTSTR name, InPtr value, const int* isNull);
    int AddOutput(int position, OutPtr value, int* isNull);
    // Whether the statement has the result column `column` (from 0), or may have it: on a server,
    // a statement's columns are known from its first execution on.
    bool HasColumn(int column) const;
    int BindInputs();
    int ExecuteOnServer();
    void StoreOutputs(const SqlRow& row);
    // Tells of a value read as a number that is none.
    void NotANumber(const SqlRow& row, int column);
    int Fail(int status, LPCTSTR what, const std::string& detail = {});
    void Drop();
    bool Prepared() const { return m_stmt != nullptr || m_pg != nullptr; }

    SqlConnection* m_connection;
    sqlite3_stmt* m_stmt = nullptr;
    std::unique_ptr<zvr::sql::PgStatement> m_pg;
    CString m_sql;
    std::vector<Input> m_inputs;
    std::vector<Output> m_outputs;
    bool m_executed = false;
    bool m_done = false;
    int m_changes = 0;
    Describe m_describe;
};
