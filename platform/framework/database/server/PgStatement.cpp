/*
 * Runs one SQL statement at a time on a session and hands out the rows of its answer. Prepare
 * turns the variables into numbered parameters, Run sends the text with its values and keeps the
 * first result, Next moves the row index, and the typed getters decode a cell of the current row
 * from the server's big-endian binary form. m_result, m_row and m_rows describe the answer on hand
 * until Release drops it. In row-by-row mode the session's answer stays open between calls of
 * Next, and m_rowByRow records that it still has to be ended.
 */
#include "platform/framework/database/server/PgStatement.h"

#include "platform/framework/database/SqlDialect.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <strings.h>
#include <type_traits>
#include <utility>

namespace zvr::sql {

namespace {

// The server's type numbers of the values the schema stores or queries compute.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
};

// Numeric values: base-10000 digits and their sign word.
constexpr double kNumericBase = 10000.0;
constexpr uint16_t kNumericNegative = 0x4000;
constexpr uint16_t kNumericNaN = 0xC000;

// Gathers the bytes in an unsigned type and lets the last cast restore the sign: for int16_t the
// bytes FF FE make 0xFFFE, which is -2. It reads sizeof(T) bytes without a check, so the caller
// must know that the value is that long.
template <class T> T BigEndian(const char* p) {
    using Bits = std::make_unsigned_t<T>;
    Bits bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits = static_cast<Bits>((bits << 8) | static_cast<unsigned char>(p[i]));
    return static_cast<T>(bits);
}

// Four 16-bit words (digit count, weight, sign, display scale) precede the digits, and the first
// digit counts 10000 to the power of the weight. With weight 1 and digits 1, 2345, 6000 the sum is
// 10000 + 2345 + 0.6 = 12345.6. The scale at offset 6 does not affect the value and is skipped.
double Numeric(const char* p, int length) {
    if (length < 8)
        return 0.0;
    const int digits = BigEndian<int16_t>(p);
    const int weight = BigEndian<int16_t>(p + 2);
    const uint16_t sign = BigEndian<uint16_t>(p + 4);
    if (sign == kNumericNaN)
        return std::nan("");
    double value = 0.0;
    // The second condition stops at the bytes that arrived, whatever digit count the header gives.
    for (int i = 0; i < digits && 8 + 2 * i + 2 <= length; ++i)
        value += BigEndian<int16_t>(p + 8 + 2 * i) * std::pow(kNumericBase, weight - i);
    return sign == kNumericNegative ? -value : value;
}

double DecodeReal(const char* p, Oid type, int length) {
    switch (type) {
    case kFloat4: return std::bit_cast<float>(BigEndian<uint32_t>(p));
    case kFloat8: return std::bit_cast<double>(BigEndian<uint64_t>(p));
    case kNumeric: return Numeric(p, length);
    default: return 0.0;
    }
}

// A real number as SQLite writes it: 15 significant digits, ".0" after a whole number.
CString RealText(double value) {
    // The longest output of %.15g, such as -1.23456789012345e-308, has 22 characters, so there is
    // room for the ".0" as well.
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    // Only a text made of nothing but digits and minus signs gets the ending: 3 becomes 3.0, while
    // 2.5 and nan contain other characters and stay.
    if (std::strspn(text, "-0123456789") == std::strlen(text))
        std::strcat(text, ".0");
    return CString(text);
}

// Whether `sql` starts with `words`, separated by white space.
bool StartsWithWords(const std::string& sql, std::initializer_list<const char*> words) {
    size_t i = 0;
    for (const char* word : words) {
        // An opening parenthesis is skipped like white space, so "(select 1) union (select 2)"
        // still starts with select.
        i = sql.find_first_not_of(" \t\r\n(", i);
        const size_t n = std::strlen(word);
        // The character after the word must not continue a name, or "selection" would pass for
        // "select".
        if (i == std::string::npos || strncasecmp(sql.c_str() + i, word, n) != 0 ||
            (i + n < sql.size() && SqlDialect::IsNameChar(sql[i + n])))
            return false;
        i += n;
    }
    return true;
}

bool StartsWithWord(const std::string& sql, const char* word) {
    return StartsWithWords(sql, {word});
}

} // namespace

// Copies the text in one pass and replaces variables on the way: "a = :x and b = @x and c = :y"
// becomes "a = $1 and b = $1 and c = $2", with names holding ":x" and ":y". Entries already in
// `names` keep their numbers, so the caller clears it for a new statement.
std::string NumberParameters(const std::string& sql, std::vector<std::string>& names) {
    std::string out;
    out.reserve(sql.size() + 8);
    auto number = [&names](const std::string& name) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return i + 1;
        names.push_back(name);
        return names.size();
    };
    for (size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        // A doubled quote needs no case of its own: 'it''s' is copied as two quoted pieces back to
        // back. A quote that is never closed takes the rest of the text.
        if (c == '\'' || c == '"') {
            const size_t end = sql.find(c, i + 1);
            const size_t stop = end == std::string::npos ? sql.size() : end + 1;
            out.append(sql, i, stop - i);
            i = stop;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const size_t end = sql.find('\n', i);
            const size_t stop = end == std::string::npos ? sql.size() : end;
            out.append(sql, i, stop - i);
            i = stop;
        } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            // Both colons are consumed together; otherwise the second one in x::int would start a
            // variable ":int".
            out += "::"; // a cast
            i += 2;
        } else if ((c == ':' || c == '@' || c == '?') &&
                   (i + 1 < sql.size() && SqlDialect::IsNameChar(sql[i + 1]))) {
            size_t end = i + 1;
            while (end < sql.size() && SqlDialect::IsNameChar(sql[end]))
                ++end;
            std::string name = sql.substr(i, end - i);
            // Storing "@x" as ":x" gives both spellings the same number. A "?NNN" variable keeps
            // its question mark.
            if (c != '?')
                name[0] = ':';
            out += "$" + std::to_string(number(name));
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

PgStatement::~PgStatement() {
    Release();
}

// Returns to the state before a first row; m_row is -1 so that the following Next lands on row 0.
// The parameter names, the column count and m_changes survive, so the statement can be run again
// without another Prepare.
void PgStatement::Release() {
    m_session.Pq().clear(m_result);
    if (m_rowByRow) // the rows left unread, before the session runs anything else
        m_session.EndResults();
    m_rowByRow = false;
    m_result = nullptr;
    m_row = -1;
    m_rows = 0;
}

void PgStatement::Prepare(const char* sql) {
    Release();
    m_names.clear();
    m_sql = NumberParameters(sql, m_names);
    // Only the opening words decide. Whatever is not recognised counts as writing, so a query that
    // opens with "with" gets a transaction too.
    m_needsTransaction = !StartsWithWord(m_sql, "select") && !StartsWithWord(m_sql, "values") &&
                         !StartsWithWords(m_sql, {"create", "database"}) &&
                         !StartsWithWords(m_sql, {"drop", "database"}) &&
                         !StartsWithWords(m_sql, {"alter", "database"});
    // A statement the session already knows has its columns at once; otherwise m_prepared stays
    // empty, and Described false, until Run fills it in.
    const PgSession::Prepared* prepared = m_session.Find(m_sql);
    m_prepared = prepared ? *prepared : PgSession::Prepared{};
}

// Compares with the stored spelling, so a variable written "@x" in the statement is found as ":x".
int PgStatement::ParameterIndex(const char* name) const {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            return static_cast<int>(i + 1);
    return 0;
}

std::string PgStatement::Run(const std::vector<Parameter>& parameters, bool rowByRow) {
    Release();
    m_changes = 0;
    const size_t n = parameters.size();
    std::vector<const char*> values(n);
    std::vector<int> lengths(n), formats(n);
    for (size_t i = 0; i < n; ++i) {
        const Parameter& p = parameters[i];
        // libpq takes a null pointer as SQL NULL. Lengths matter for binary values only, since
        // texts are passed zero-terminated. The pointers borrow from `parameters`; nothing is
        // copied here.
        values[i] = p.null ? nullptr : p.binary ? reinterpret_cast<const char*>(p.data) : p.text.c_str();
        lengths[i] = p.binary ? p.length : 0;
        formats[i] = p.binary ? 1 : 0;
    }
    if (std::string error = m_session.BeginStatement(); !error.empty())
        return error;
    std::string error;
    const PgSession::Arguments arguments{static_cast<int>(n), values.data(), lengths.data(), formats.data()};
    const PgSession::Prepared* prepared = m_session.Send(m_sql, arguments, rowByRow, error);
    if (!prepared) {
        m_session.UndoStatement();
        return error;
    }
    // Kept as a copy, so that Columns and Described answer from this statement itself.
    m_prepared = *prepared;
    const PgLibrary& pq = m_session.Pq();
    PGresult* result = m_session.NextResult();
    const ExecStatusType status = result ? pq.resultStatus(result) : PGRES_FATAL_ERROR;
    // The first row is already in hand while m_row is still -1, so the first Next merely steps
    // onto it. The answer is left open for Next or Release to end. A row-by-row run that finds no
    // rows arrives as PGRES_TUPLES_OK and takes the path further down.
    if (status == PGRES_SINGLE_TUPLE) {
        m_rowByRow = true;
        m_result = result;
        m_rows = 1;
        return {};
    }
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        m_session.EndResults(); // a connection the server ends is known as lost by then
        // The message is taken from the result, so this must come before the clear.
        error = m_session.ErrorOf(result);
        pq.clear(result);
        m_session.UndoStatement();
        return error;
    }
    m_session.EndResults(); // only the end of the answer follows
    m_result = result;
    m_rows = pq.ntuples(result);
    // The count comes as text, empty for a statement such as create table, which atoi turns into
    // 0.
    m_changes = std::atoi(pq.cmdTuples(result));
    return {};
}

std::string PgStatement::Execute(const std::vector<Parameter>& parameters) {
    return Run(parameters, false);
}

std::string PgStatement::ExecuteRowByRow(const std::vector<Parameter>& parameters) {
    return Run(parameters, true);
}

bool PgStatement::Next(std::string* error) {
    if (m_rowByRow && m_row == 0) { // the row read before is done with: on to the next
        const PgLibrary& pq = m_session.Pq();
        pq.clear(m_result);
        m_result = m_session.NextResult();
        const ExecStatusType status = m_result ? pq.resultStatus(m_result) : PGRES_FATAL_ERROR;
        // m_row stays 0, because in this mode each result holds a single row.
        if (status == PGRES_SINGLE_TUPLE)
            return true;
        m_session.EndResults(); // a connection the server ends is known as lost by then
        // Reset before Release, which would otherwise end the answer a second time.
        m_rowByRow = false;
        // PGRES_TUPLES_OK marks the regular end of the rows. A caller that passes no `error`
        // cannot tell a failure from that end. The text has to be fetched before Release clears
        // the result.
        if (status != PGRES_TUPLES_OK && error)
            *error = m_session.ErrorOf(m_result);
        Release();
        m_session.UndoStatement();
        return false;
    }
    // Three rows are walked as 0, 1, 2. At the end the index is not moved, so the last row of a
    // complete result can still be read.
    if (!m_result || m_row + 1 >= m_rows)
        return false;
    ++m_row;
    return true;
}

// Points into m_result, so it is valid only until that result is cleared by Release or by a
// row-by-row Next.
const char* PgStatement::Value(int column) const {
    return m_session.Pq().getvalue(m_result, m_row, column);
}

int PgStatement::Length(int column) const {
    return m_session.Pq().getlength(m_result, m_row, column);
}

const char* PgStatement::ColumnName(int column) const {
    return m_result ? m_session.Pq().fname(m_result, column) : nullptr;
}

Oid PgStatement::Type(int column) const {
    return m_session.Pq().ftype(m_result, column);
}

bool PgStatement::IsNull(int column) const {
    return !m_result || m_session.Pq().getisnull(m_result, m_row, column);
}

int64_t PgStatement::Int(int column) const {
    if (IsNull(column))
        return 0;
    const char* p = Value(column);
    switch (Type(column)) {
    case kBool: return *p ? 1 : 0;
    case kInt2: return BigEndian<int16_t>(p);
    case kInt4: return BigEndian<int32_t>(p);
    case kOid: return BigEndian<uint32_t>(p);
    case kInt8: return BigEndian<int64_t>(p);
    case kFloat4:
    case kFloat8:
    // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    case kNumeric: return static_cast<int64_t>(Real(column));
    default: return std::strtoll(Text(column), nullptr, 10);
    }
}

// Int and Real call each other without going round in a circle: Int passes on only the real types,
// Real only bool and the whole-number types. Other types are parsed from their leading characters.
double PgStatement::Real(int column) const {
    if (IsNull(column))
        return 0.0;
    const Oid type = Type(column);
    switch (type) {
    case kFloat4:
    case kFloat8:
    case kNumeric: return DecodeReal(Value(column), type, Length(column));
    case kBool:
    case kInt2:
    case kInt4:
    case kOid:
    case kInt8: return static_cast<double>(Int(column));
    default: return std::strtod(Text(column), nullptr);
    }
}

CString PgStatement::Text(int column) const {
    if (IsNull(column))
        return CString();
    switch (Type(column)) {
    case kBool:
    case kInt2:
    case kInt4:
    case kOid:
    case kInt8: return CString(std::to_string(Int(column)).c_str());
    case kFloat4:
    case kFloat8:
    case kNumeric: return RealText(Real(column));
    default: // text, names and bytes as they are
        // The length is given explicitly because bytes may contain zeros.
        return CString(Value(column), Length(column));
    }
}

std::span<const BYTE> PgStatement::Bytes(int column) const {
    if (IsNull(column))
        return {};
    switch (Type(column)) {
    case kBool:
    case kInt2:
    case kInt4:
    case kOid:
    case kInt8:
    case kFloat4:
    case kFloat8:
    case kNumeric:
        // m_scratch owns the digits the span refers to, so the next call for a number, in
        // whichever column, invalidates this span. Spans of the default case refer to the result
        // and end with it.
        m_scratch = Text(column);
        return {reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(m_scratch)),
                static_cast<size_t>(m_scratch.GetLength())};
    default: return {reinterpret_cast<const BYTE*>(Value(column)), static_cast<size_t>(Length(column))};
    }
}

} // namespace zvr::sql
