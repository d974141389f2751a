// Writes rows of the demo database through prepared statements.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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
    DemoWriter() = default;
    ~DemoWriter();
    DemoWriter(const DemoWriter&) = delete;
    DemoWriter& operator=(const DemoWriter&) = delete;

    // Opens a new database file with its zelvar file and installs the schema.
    // Throws std::runtime_error with the reason when that fails.
    void Create(const std::string& path);
    // Runs one statement with positional binds; returns the new row id.
    int64_t Insert(const std::string& sql, std::initializer_list<Value> values);
    void Exec(const std::string& sql);

private:
    sqlite3_stmt* Prepared(const std::string& sql);
    [[noreturn]] void Fail(const std::string& what);

    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
};

} // namespace zvr::demo
