#include "host/demo/DemoWriter.h"

#include "platform/datamodel/storage/schema/SchemaInstaller.h"

#include <bit>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>

namespace zvr::demo {

namespace {

template <typename Bits> void AppendLE(std::string& out, Bits bits) {
    for (size_t i = 0; i < sizeof(Bits); ++i) {
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
}

} // namespace

namespace {

template <typename Bits, typename Value> Blob Encode(const std::vector<Value>& values) {
    Blob b;
    b.bytes.reserve(values.size() * sizeof(Bits));
    for (Value v : values) {
        AppendLE(b.bytes, std::bit_cast<Bits>(v));
    }
    return b;
}

} // namespace

Blob Blob::Floats(const std::vector<float>& values) {
    return Encode<uint32_t>(values);
}

Blob Blob::Doubles(const std::vector<double>& values) {
    return Encode<uint64_t>(values);
}

DemoWriter::~DemoWriter() {
    for (auto& [sql, stmt] : m_statements) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(m_db);
}

void DemoWriter::Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + (m_db ? sqlite3_errmsg(m_db) : "no database"));
}

void DemoWriter::Create(const std::string& path) {
    const std::string zelvar = schema::ZelvarPathFor(path);
    for (const std::string& file : {path, zelvar}) {
        if (std::filesystem::exists(file)) {
            throw std::runtime_error(file + " exists already; the demo database is only made anew");
        }
    }
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Fail("cannot create " + path);
    }
    sqlite3_stmt* attach = Prepared("ATTACH DATABASE ? AS zelvar");
    sqlite3_bind_text(attach, 1, zelvar.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(attach) != SQLITE_DONE) {
        Fail("cannot attach " + zelvar);
    }
    if (std::string error = schema::Install(m_db); !error.empty()) {
        throw std::runtime_error(error);
    }
}

void DemoWriter::Exec(const std::string& sql) {
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(sql);
    }
}

sqlite3_stmt* DemoWriter::Prepared(const std::string& sql) {
    auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        Fail(sql);
    }
    m_statements.emplace(sql, stmt);
    return stmt;
}

int64_t DemoWriter::Insert(const std::string& sql, std::initializer_list<Value> values) {
    sqlite3_stmt* stmt = Prepared(sql);
    int index = 1;
    for (const Value& v : values) {
        if (const auto* i = std::get_if<int64_t>(&v)) {
            sqlite3_bind_int64(stmt, index, *i);
        } else if (const auto* d = std::get_if<double>(&v)) {
            sqlite3_bind_double(stmt, index, *d);
        } else if (const auto* s = std::get_if<std::string>(&v)) {
            sqlite3_bind_text(stmt, index, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        } else if (const auto* b = std::get_if<Blob>(&v)) {
            sqlite3_bind_blob(stmt, index, b->bytes.data(), static_cast<int>(b->bytes.size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(stmt, index);
        }
        ++index;
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        Fail(sql);
    }
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace zvr::demo
