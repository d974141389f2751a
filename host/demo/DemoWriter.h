// Writes rows of the demo database through the framework's connection, on a database file or
// a server alike.
#pragma once

#include "platform/framework/database/SqlConnection.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class SqlCursor;

namespace zvr::demo {

// Little-endian bytes of a curve or grid.
struct Blob {
    std::string bytes;
    static Blob Floats(const std::vector<float>& values);
    static Blob Doubles(const std::vector<double>& values);
};

struct Null {};
using Value = std::variant<Null, int64_t, double, std::string, Blob>;

class DemoWriter {
public:
    // `cancelled`, when given, is asked before each statement: once it says so, the statement
    // throws std::runtime_error("cancelled").
    explicit DemoWriter(std::function<bool()> cancelled = {});
    ~DemoWriter();
    DemoWriter(const DemoWriter&) = delete;
    DemoWriter& operator=(const DemoWriter&) = delete;

    // Opens a new database (a file, made with its zelvar file beside it, or a server database
    // without a schema) and installs the schema, in the transaction that holds all that the
    // writer writes until Finish: a writer that fails, is cancelled or killed before leaves no
    // schema or row behind. Throws std::runtime_error with the reason when that fails.
    void Create(const std::string& database);
    // Runs an INSERT with positional binds ("?") and returns the id of the new row.
    int64_t Insert(const std::string& sql, std::initializer_list<Value> values);
    // Runs one statement with positional binds.
    void Run(const std::string& sql, std::initializer_list<Value> values);
    // Runs statements without binds.
    void Exec(const std::string& sql);
    // Runs `last` (when given) with the database as the current connection, for what it adds in
    // the same transaction (the reason when that fails, else empty), then commits all at once.
    void Finish(const std::function<std::string()>& last);
    // The text of the number `expression` with `decimals` decimals, in the database's dialect.
    std::string Fixed(const std::string& expression, int decimals) const;

private:
    SqlCursor& Prepared(const std::string& sql);
    int64_t Execute(const std::string& sql, std::initializer_list<Value> values, bool returnsId);
    [[noreturn]] void Fail(const std::string& what);

    std::function<bool()> m_cancelled;
    SqlConnection m_db;
    std::map<std::string, std::unique_ptr<SqlCursor>> m_statements;
};

} // namespace zvr::demo
