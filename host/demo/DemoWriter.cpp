/*
 * Writes rows into a new database inside one transaction. Create opens the database, begins the
 * transaction and installs the schema; Insert, Run and Exec then write, and Finish commits. Insert
 * and Run share Execute, which takes its cursor from a cache of prepared statements. Failures are
 * thrown as std::runtime_error, and a writer destroyed before Finish has committed rolls its work
 * back.
 */
#include "host/demo/DemoWriter.h"

#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/framework/database/SqlDialect.h"
#include "platform/framework/ui/MsgBoard.h"

#include <bit>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace zvr::demo {

namespace {

// Low byte first whatever the host's byte order: the float 1.0, bits 0x3F800000, becomes 00 00 80
// 3F.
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

DemoWriter::DemoWriter(std::function<bool()> cancelled) : m_cancelled(std::move(cancelled)) {}

DemoWriter::~DemoWriter() {
    // The cursors were made with a pointer to m_db, so they go before it is closed.
    m_statements.clear();
    m_db.Rollback(); // what was not committed is not kept
    m_db.Close();
}

// Adds the last message on the board, if there is one, in parentheses. It never returns, and
// callers rely on that by going on without a check.
void DemoWriter::Fail(const std::string& what) {
    const std::vector<MsgBoard::Message> said = MsgBoard::Messages();
    throw std::runtime_error(said.empty() ? what : what + " (" + std::string(said.back().text) + ")");
}

void DemoWriter::Create(const std::string& database) {
    const bool server = SqlConnection::NamesServer(database.c_str());
    const std::string zelvar = schema::ZelvarPathFor(database);
    // Only a file database can be checked by its files; a server database is checked after
    // opening, by its schema version.
    for (const std::string& file :
         server ? std::vector<std::string>{} : std::vector<std::string>{database, zelvar}) {
        if (std::filesystem::exists(file)) {
            throw std::runtime_error(file + " exists already; the demo database is only made anew");
        }
    }
    SqlConnection* current = SqlConnection::Current();
    const int opened = m_db.Open(database.c_str());
    SqlConnection::SetCurrent(current); // the writer's connection is its own
    if (opened != 0) {
        Fail("cannot open " + std::string(m_db.DisplayName()));
    }
    if (server && schema::InstalledVersion(m_db) > 0) {
        Fail(std::string(m_db.DisplayName()) + " has a schema already; the demo database is only made anew");
    }
    // Begun before the schema is installed, so a failed build undoes the tables along with the
    // rows.
    if (m_db.BeginWhole() != 0) {
        Fail("cannot begin the demo database");
    }
    if (std::string error = schema::Install(m_db); !error.empty()) {
        Fail(error);
    }
}

void DemoWriter::Exec(const std::string& sql) {
    std::string error;
    if (m_db.ExecuteScript(sql.c_str(), &error) != 0) {
        Fail(sql + ": " + error);
    }
}

void DemoWriter::Finish(const std::function<std::string()>& last) {
    if (last) {
        SqlConnection* current = SqlConnection::Current();
        SqlConnection::SetCurrent(&m_db);
        const std::string error = last();
        // Put back before the error is looked at, so a last step that reports a failure still
        // leaves the caller's connection current.
        SqlConnection::SetCurrent(current);
        if (!error.empty()) {
            Fail(error);
        }
    }
    if (m_cancelled && m_cancelled()) {
        throw std::runtime_error("cancelled");
    }
    if (m_db.EndWhole(true) != 0) {
        Fail("cannot commit the demo database");
    }
}

std::string DemoWriter::Fixed(const std::string& expression, int decimals) const {
    return SqlDialect::Fixed(expression, decimals, m_db);
}

// The cache is keyed by the SQL as the caller wrote it, so varying values belong in binds: written
// into the text, they would prepare a new statement for each row. The cursors are held by pointer,
// so a returned reference survives later additions to the cache.
SqlCursor& DemoWriter::Prepared(const std::string& sql) {
    auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        return *found->second;
    }
    // Positional binds become named ones, ":1", ":2" ..., as the cursor binds by name.
    std::string named;
    int count = 0;
    for (char c : sql) {
        // "VALUES (?, ?)" becomes "VALUES (:1, :2)". Every question mark counts, even one inside a
        // quoted literal, so such text must be bound as a value.
        named += c == '?' ? ":" + std::to_string(++count) : std::string(1, c);
    }
    auto cursor = std::make_unique<SqlCursor>(&m_db);
    if (cursor->Statement(named.c_str()) != 0) {
        Fail("cannot prepare " + sql);
    }
    return *m_statements.emplace(sql, std::move(cursor)).first->second;
}

int64_t DemoWriter::Execute(const std::string& sql, std::initializer_list<Value> values, bool returnsId) {
    if (m_cancelled && m_cancelled())
        throw std::runtime_error("cancelled");
    SqlCursor& cursor = Prepared(returnsId ? sql + " RETURNING id" : sql);
    // The cursor reads its variables when it runs: they live until then.
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<CString> texts;
    std::vector<std::vector<BYTE>> bytes;
    // Invar is given addresses into these vectors. Each has room for all the values, so
    // emplace_back never moves an element already bound.
    ints.reserve(values.size());
    doubles.reserve(values.size());
    texts.reserve(values.size());
    bytes.reserve(values.size());
    const int null = 1;
    int index = 0;
    int status = 0;
    for (const Value& v : values) {
        const CString name = (":" + std::to_string(++index)).c_str();
        if (const auto* i = std::get_if<int64_t>(&v)) {
            status |= cursor.Invar(name, &ints.emplace_back(static_cast<int>(*i)));
        } else if (const auto* d = std::get_if<double>(&v)) {
            status |= cursor.Invar(name, &doubles.emplace_back(*d));
        } else if (const auto* s = std::get_if<std::string>(&v)) {
            status |= cursor.Invar(name, &texts.emplace_back(s->c_str(), static_cast<int>(s->size())));
        } else if (const auto* b = std::get_if<Blob>(&v)) {
            status |= cursor.Invar(name, &bytes.emplace_back(b->bytes.begin(), b->bytes.end()));
        } else {
            // A null is bound as a placeholder int with its indicator set to 1.
            status |= cursor.Invar(name, &ints.emplace_back(0), &null);
        }
    }
    int id = 0;
    if (returnsId) {
        status |= cursor.Outvar(1, &id);
    }
    // The results of the binds are gathered in status and tested first, so a statement with a
    // failed bind is not executed.
    if (status != 0 || cursor.Execute() != 0 || (returnsId && cursor.Fetch() != 0)) {
        Fail("cannot run " + sql);
    }
    if (returnsId) {
        cursor.Fetch(); // the statement ends
    }
    return id;
}

int64_t DemoWriter::Insert(const std::string& sql, std::initializer_list<Value> values) {
    return Execute(sql, values, true);
}

void DemoWriter::Run(const std::string& sql, std::initializer_list<Value> values) {
    Execute(sql, values, false);
}

} // namespace zvr::demo
