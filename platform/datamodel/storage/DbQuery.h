// DbQuery: one statement on the current connection, with its inputs bound by name and
// its outputs taken in column order. Failures reach the message board through the cursor.
#pragma once

#include "platform/framework/database/SqlCursor.h"

#include <deque>
#include <utility>
#include <variant>

class DbQuery {
public:
    explicit DbQuery(LPCTSTR sql) { m_status = m_cursor.Statement(sql); }

    // Binds a copy of `value`, so a temporary may be passed.
    template <typename T> DbQuery& In(LPCTSTR name, const T& value) {
        const T& kept = std::get<T>(m_inputs.emplace_back(value));
        m_status = m_status ? m_status : m_cursor.Invar(name, &kept);
        return *this;
    }
    // The next output column; `isNull` tells whether the column was NULL.
    template <typename T> DbQuery& Out(T& value, int* isNull = nullptr) {
        m_status = m_status ? m_status : m_cursor.Outvar(++m_columns, &value, isNull);
        return *this;
    }
    // What a value of the row read is, for the message that tells it holds no number
    // (SqlCursor::DescribeValues).
    DbQuery& Describe(SqlCursor::Describe describe) {
        m_cursor.DescribeValues(std::move(describe));
        return *this;
    }
    // Runs the statement; false when it failed.
    bool Run() {
        m_status = m_status ? m_status : m_cursor.Execute();
        return m_status == 0;
    }
    // The next row into the outputs; false when there is none (or the statement failed).
    bool Next() { return m_status == 0 && m_cursor.Fetch() == 0; }
    // Runs and fetches the first row.
    bool First() { return Run() && Next(); }

    // The integer of the first column of `sql` for :id; 0 without a row.
    static int LookUp(LPCTSTR sql, int id);
    // A column of the rows above an object: `from` joins the object's table to the
    // injection (alias i), to which the vial (v) and sample set (s) are joined; `key` is
    // the object's id column. 0 without a row.
    static UINT LookUpAbove(LPCTSTR column, LPCTSTR from, LPCTSTR key, UINT id);

private:
    SqlCursor m_cursor;
    std::deque<std::variant<int, UINT, double, CString, OraDate, std::vector<BYTE>>> m_inputs;
    int m_status = 0;
    int m_columns = 0;
};
