/*
 * Joins several PDF documents into one by copying their objects as text under new object numbers,
 * then adding a new page list and cross-reference table. Each input is parsed into a Part, and a
 * Renumbering per part draws numbers from one shared counter, so the parts have to be numbered in
 * turn before references can be resolved. Pages made of several pieces are planned next, because
 * they decide what some content streams gain, and only then does Output receive bytes. A problem
 * found on the way is thrown as JoinError, which the public Write turns into a false return and a
 * message.
 */
#include "platform/pdfwriter/PdfJoin.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zvr::pdf {

namespace {

constexpr std::size_t kXrefEntry = 20;             // "oooooooooo ggggg n" and a two-byte end of line
constexpr std::size_t kTailWindow = 1024;          // "startxref" is looked for this far from the end
constexpr std::size_t kOutputChunk = 64 * 1024;    // bytes gathered before they are written
constexpr std::size_t kPassedEvery = 4 << 20;      // bytes of a part read between two Passed calls
constexpr std::size_t kComposedBetweenPasses = 64; // pages composed between two Passed calls

// Why a part cannot be joined; caught in Write.
struct JoinError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets functions that return a value end in a call to it. The throw unwinds out
// of whatever helper met the problem, so callers need no error checks of their own.
[[noreturn]] void Fail(const std::string& what) {
    throw JoinError(what);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// These bytes end a name, number or keyword without white space between, so "/Kids[5" gives the
// three tokens "/Kids", "[" and "5".
bool IsDelimiter(char c) {
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%': return true;
    default: return false;
    }
}

// A token holds offsets into the lexed text and no characters, so it is only meaningful together
// with that same text. Open and Close stand for every bracket kind; code that needs "<<" in
// particular compares the text.
struct Token {
    enum Kind { Integer, Word, Name, String, Open, Close };
    Kind kind;
    std::size_t begin;
    std::size_t end;
};

// PDF tokens from a position on; comments and white space are stepped over.
class Lexer {
public:
    Lexer(std::string_view text, std::size_t pos) : m_text(text), m_pos(pos) {}

    std::size_t Position() const { return m_pos; }

    // Returns nothing at the end of the text and throws on malformed input. The two-character
    // brackets are tried before the single ones, otherwise "<<" would be taken for the start of a
    // hex string.
    std::optional<Token> Next() {
        SkipSpace();
        if (m_pos >= m_text.size())
            return std::nullopt;
        const std::size_t begin = m_pos;
        const char c = m_text[m_pos];
        if (c == '(')
            return Make(Token::String, begin, StringEnd(begin));
        if (c == '<' && At(begin + 1) == '<')
            return Make(Token::Open, begin, begin + 2);
        if (c == '>' && At(begin + 1) == '>')
            return Make(Token::Close, begin, begin + 2);
        if (c == '<') {
            const std::size_t close = m_text.find('>', begin);
            if (close == std::string_view::npos)
                Fail("unterminated hex string");
            return Make(Token::String, begin, close + 1);
        }
        if (c == '[' || c == '{')
            return Make(Token::Open, begin, begin + 1);
        if (c == ']' || c == '}')
            return Make(Token::Close, begin, begin + 1);
        // A ">" that arrives here is not half of ">>" and closes no hex string, since those are
        // consumed whole above.
        if (c == ')' || c == '>')
            Fail("stray delimiter");
        // The first byte is taken unexamined, which lets the "/" of a name through although it is
        // a delimiter, and guarantees that each call moves forward.
        std::size_t end = begin + 1;
        while (end < m_text.size() && !IsSpace(m_text[end]) && !IsDelimiter(m_text[end]))
            ++end;
        if (c == '/')
            return Make(Token::Name, begin, end);
        // Only unsigned whole numbers count as Integer: "612" does, while "-3" and "0.5" become
        // Word. They are copied as text, so their value is never needed.
        const bool digits = std::all_of(m_text.begin() + begin, m_text.begin() + end,
                                        [](char d) { return d >= '0' && d <= '9'; });
        return Make(digits ? Token::Integer : Token::Word, begin, end);
    }

private:
    // Gives a zero byte past the end, so looking one byte ahead at the last character needs no
    // bounds check.
    char At(std::size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }

    // The one place where a token moves the position on, so Position() is just past the last token
    // returned.
    Token Make(Token::Kind kind, std::size_t begin, std::size_t end) {
        m_pos = end;
        return Token{kind, begin, end};
    }

    // A comment is skipped up to its line end, and the line end is then taken as white space on
    // the next round, so runs of comments and blanks are stepped over together.
    void SkipSpace() {
        while (m_pos < m_text.size()) {
            if (IsSpace(m_text[m_pos])) {
                ++m_pos;
            } else if (m_text[m_pos] == '%') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_text[m_pos] != '\r')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    // A literal string's end: balanced parentheses, a backslash escapes the next byte.
    std::size_t StringEnd(std::size_t begin) const {
        // For "(a(b)c)" the depth goes 1, 2, 1, 0, and the end is one past the last parenthesis.
        // An escaped "\)" is jumped over and leaves the depth alone.
        int depth = 0;
        for (std::size_t i = begin; i < m_text.size(); ++i) {
            if (m_text[i] == '\\')
                ++i;
            else if (m_text[i] == '(')
                ++depth;
            else if (m_text[i] == ')' && --depth == 0)
                return i + 1;
        }
        Fail("unterminated string");
    }

    std::string_view m_text;
    std::size_t m_pos;
};

std::string_view Text(std::string_view text, const Token& t) {
    return text.substr(t.begin, t.end - t.begin);
}

// Accepts an Integer token only, so the result is never negative. A run of digits too long for
// long long makes from_chars report an error and fails the join rather than wrapping.
long long ToNumber(std::string_view text, const Token& t) {
    long long value = 0;
    const std::string_view s = Text(text, t);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (t.kind != Token::Integer || error != std::errc() || end != s.data() + s.size())
        Fail("a number was expected");
    return value;
}

// Takes the next token and insists on its kind and, if `word` is given, on its exact text. `text`
// has to be the text the lexer runs over, because the token's offsets are looked up in it.
Token Expect(Lexer& lexer, Token::Kind kind, std::string_view text, std::string_view word = {}) {
    const std::optional<Token> t = lexer.Next();
    if (!t || t->kind != kind || (!word.empty() && Text(text, *t) != word))
        Fail(word.empty() ? "unexpected token" : "\"" + std::string(word) + "\" was expected");
    return *t;
}

// A reference is three tokens, as in "5 0 R". The bounds test comes first, so any index may be
// asked about. The generation is not looked at here; ReferenceIn insists on 0.
bool IsReference(std::string_view text, const std::vector<Token>& t, std::size_t i) {
    return i + 2 < t.size() && t[i].kind == Token::Integer && t[i + 1].kind == Token::Integer &&
           t[i + 2].kind == Token::Word && Text(text, t[i + 2]) == "R";
}

// Where the value starting at token i ends (one past its last token).
std::size_t ValueEnd(std::string_view text, const std::vector<Token>& t, std::size_t i) {
    // A closing bracket here means a key with no value after it.
    if (i >= t.size() || t[i].kind == Token::Close)
        Fail("a value was expected");
    // Has to come before the single-token case: "5 0 R" would otherwise end after the "5" and
    // leave "0" to be read as the next key.
    if (IsReference(text, t, i))
        return i + 3;
    if (t[i].kind != Token::Open)
        return i + 1;
    // Nested arrays and dictionaries are counted together. For "[ 5 0 R ]" from token 0 the depth
    // is 1 until the bracket at token 4 closes it, so the result is 5.
    int depth = 0;
    for (std::size_t j = i; j < t.size(); ++j) {
        depth += t[j].kind == Token::Open ? 1 : t[j].kind == Token::Close ? -1 : 0;
        if (depth == 0)
            return j + 1;
    }
    Fail("unbalanced brackets");
}

using Span = std::pair<std::size_t, std::size_t>; // token indices [first, last)

// The keys of the dictionary the tokens hold, each with its value.
std::vector<std::pair<std::string_view, Span>> DictEntries(std::string_view text,
                                                           const std::vector<Token>& t) {
    // Requiring the value to end at the last token rejects anything after the closing ">>". It
    // also means a Span from here always lies inside the token list.
    if (t.empty() || t[0].kind != Token::Open || Text(text, t[0]) != "<<" || ValueEnd(text, t, 0) != t.size())
        Fail("a dictionary was expected");
    std::vector<std::pair<std::string_view, Span>> entries;
    // In "<< /Size 5 /Root 1 0 R >>" the loop starts at token 1, yields /Size with span [2, 3) and
    // /Root with [4, 7), and stops at the closing token 7. The keys are views into the text.
    for (std::size_t i = 1; i + 1 < t.size();) {
        if (t[i].kind != Token::Name)
            Fail("a dictionary key was expected");
        const std::size_t end = ValueEnd(text, t, i + 1);
        entries.emplace_back(Text(text, t[i]), Span{i + 1, end});
        i = end;
    }
    return entries;
}

// Parses the whole dictionary on each call and so also throws when the tokens are not one. If a
// key is repeated, the first one counts.
std::optional<Span> DictValue(std::string_view text, const std::vector<Token>& t, std::string_view key) {
    for (const auto& [name, span] : DictEntries(text, t))
        if (name == key)
            return span;
    return std::nullopt;
}

// The span has to be exactly one reference of generation 0; an array or a direct value fails.
// Number 0 gets through here and is turned away by Part::Read.
int ReferenceIn(std::string_view text, const std::vector<Token>& t, Span span) {
    if (span.second != span.first + 3 || !IsReference(text, t, span.first) ||
        ToNumber(text, t[span.first + 1]) != 0)
        Fail("a reference was expected");
    const long long number = ToNumber(text, t[span.first]);
    // The largest value an int of 32 bits holds, so the cast below keeps the number.
    if (number > 0x7fffffff)
        Fail("object number out of range");
    return static_cast<int>(number);
}

// Refuses a dictionary with a key outside the list, so that content the join would not carry over
// stops it instead of vanishing.
void OnlyKeys(std::string_view text, const std::vector<Token>& t,
              std::initializer_list<std::string_view> keys, const char* what) {
    for (const auto& entry : DictEntries(text, t))
        if (std::find(keys.begin(), keys.end(), entry.first) == keys.end())
            Fail(std::string(what) + " has an unexpected " + std::string(entry.first));
}

bool OnlySpace(std::string_view text, std::size_t begin, std::size_t end) {
    return std::all_of(text.begin() + begin, text.begin() + end, IsSpace);
}

// One object as it stands in a part.
struct Object {
    // For a stream these are the tokens of its dictionary alone; the data is never lexed.
    std::vector<Token> value; // between "N 0 obj" and the keyword that ends the value
    std::size_t valueBegin;   // just past "obj"
    std::size_t keyword;      // where "stream" or "endobj" begins
    bool stream;
};

// A part: its cross-reference table, its extents and its page tree.
class Part {
public:
    // The order matters: extents are worked out from the offsets and the table's position, and
    // reading the tree calls Read, which needs both. Only a view is kept, so the bytes have to
    // outlive the Part.
    explicit Part(std::string_view text) : m_text(text) {
        ReadXref();
        ReadExtents();
        ReadTree();
    }

    std::string_view Text() const { return m_text; }
    // Counts entry 0 as well, so object numbers run from 1 to Size() - 1.
    int Size() const { return static_cast<int>(m_offsets.size()); }
    int Root() const { return m_root; }
    int Catalog() const { return m_catalog; }
    // 0 when the trailer names no info dictionary.
    int Info() const { return m_info; }
    const std::vector<int>& Kids() const { return m_kids; }
    bool IsKid(int number) const { return m_isKid[static_cast<std::size_t>(number)]; }
    // Object numbers in use, in the order they stand in the part.
    const std::vector<int>& FileOrder() const { return m_order; }
    // The order is never empty, since ReadXref demands at least one object besides the free-list
    // head. What lies before this offset is the header.
    std::size_t FirstObject() const { return m_offsets[static_cast<std::size_t>(m_order.front())]; }
    std::size_t End(int number) const { return m_ends[static_cast<std::size_t>(number)]; }

    // Parses "N 0 obj" and the value after it, stopping at the keyword that ends the value. What
    // follows the keyword is left to CheckTail.
    Object Read(int number) const {
        if (number <= 0 || number >= Size())
            Fail("reference to a missing object");
        const std::size_t at = m_offsets[static_cast<std::size_t>(number)];
        Lexer lexer(m_text, at);
        const Token head = Expect(lexer, Token::Integer, m_text);
        // The lexer steps over white space, so comparing the token's start with the offset is what
        // catches an offset that points a little before the number.
        if (head.begin != at || ToNumber(m_text, head) != number)
            Fail("object " + std::to_string(number) + " is not at its offset");
        Expect(lexer, Token::Integer, m_text, "0");
        Object object{{}, Expect(lexer, Token::Word, m_text, "obj").end, 0, false};
        while (true) {
            const std::optional<Token> t = lexer.Next();
            // Keeps a value without its end keyword from running on into the next object.
            if (!t || t->end > End(number))
                Fail("object " + std::to_string(number) + " has no end");
            const std::string_view word = zvr::pdf::Text(m_text, *t);
            if (t->kind == Token::Word && (word == "stream" || word == "endobj")) {
                object.keyword = t->begin;
                object.stream = word == "stream";
                return object;
            }
            object.value.push_back(*t);
        }
    }

    // Checks what follows the value: stream data of its /Length, "endstream", "endobj", then only
    // white space up to the next object.
    void CheckTail(int number, const Object& object) const {
        // The tail is checked because WriteObject copies everything up to the object's end without
        // a further look.
        std::size_t pos = object.keyword;
        if (object.stream) {
            pos += std::strlen("stream");
            // The line end after "stream" is CR LF or a lone LF and is not part of the data. A CR
            // on its own is not skipped and would count as the first data byte.
            pos += m_text.compare(pos, 2, "\r\n") == 0 ? 2 : m_text.compare(pos, 1, "\n") == 0 ? 1 : 0;
            pos += StreamLength(object);
            if (pos > End(number))
                Fail("stream runs past its object");
            // Line ends between the data and "endstream" are not included in /Length, so they are
            // skipped before the keyword is expected.
            while (pos < End(number) && (m_text[pos] == '\r' || m_text[pos] == '\n'))
                ++pos;
            Lexer lexer(m_text, pos);
            Expect(lexer, Token::Word, m_text, "endstream");
            pos = lexer.Position();
        }
        // Without a stream, pos still stands on the keyword itself, which then has to be "endobj";
        // with one, it is just past "endstream".
        Lexer lexer(m_text, pos);
        Expect(lexer, Token::Word, m_text, "endobj");
        if (lexer.Position() > End(number) || !OnlySpace(m_text, lexer.Position(), End(number)))
            Fail("object " + std::to_string(number) + " is followed by more than white space");
    }

private:
    // The length may be direct, one token, or a reference such as "7 0 R" to an object holding
    // nothing but a number, which is common when a writer learns the length only after the data.
    std::size_t StreamLength(const Object& object) const {
        const std::optional<Span> span = DictValue(m_text, object.value, "/Length");
        if (!span)
            Fail("stream without /Length");
        if (span->second == span->first + 1)
            return static_cast<std::size_t>(ToNumber(m_text, object.value[span->first]));
        const Object length = Read(ReferenceIn(m_text, object.value, *span));
        if (length.stream || length.value.size() != 1)
            Fail("a stream length object holds more than a number");
        return static_cast<std::size_t>(ToNumber(m_text, length.value[0]));
    }

    void ReadXref() {
        const std::size_t tail = m_text.size() > kTailWindow ? m_text.size() - kTailWindow : 0;
        // Searches backwards for the last occurrence, which then has to begin within the tail
        // window. A document shorter than the window is accepted from its start.
        const std::size_t start = m_text.rfind("startxref");
        if (start == std::string_view::npos || start < tail)
            Fail("no startxref");
        Lexer startLexer(m_text, start + std::strlen("startxref"));
        m_xref = static_cast<std::size_t>(ToNumber(m_text, Expect(startLexer, Token::Integer, m_text)));
        if (m_xref >= start)
            Fail("cross-reference table out of place");

        Lexer lexer(m_text, m_xref);
        Expect(lexer, Token::Word, m_text, "xref");
        Expect(lexer, Token::Integer, m_text, "0");
        const long long count = ToNumber(m_text, Expect(lexer, Token::Integer, m_text));
        // Entries are read at fixed distances of 20 bytes, so pos has to stand exactly on the
        // first digit of entry 0.
        std::size_t pos = lexer.Position();
        while (pos < m_text.size() && IsSpace(m_text[pos]))
            ++pos;
        // There has to be an entry besides entry 0. The upper bound is reached by division so that
        // a huge count cannot overflow a product, and it holds before any memory is taken: with
        // 100 bytes left, at most 5 entries are believed.
        if (count < 2 || static_cast<unsigned long long>(count) > (start - pos) / kXrefEntry)
            Fail("cross-reference table of a wrong size");
        m_offsets.assign(static_cast<std::size_t>(count), 0);
        for (std::size_t i = 0; i < m_offsets.size(); ++i, pos += kXrefEntry)
            m_offsets[i] = XrefEntry(m_text.substr(pos, kXrefEntry), i == 0);
        ReadTrailer(pos, count);
    }

    // The offset an entry gives; entry 0 is the free-list head, all others are in use.
    std::size_t XrefEntry(std::string_view e, bool head) const {
        // Fixed columns: offset in 0 to 9, a blank, generation in 11 to 15, a blank, the letter in
        // 17 and two line-end bytes. "0000000017 00000 n" with its line end gives 17.
        auto digits = [&](std::size_t from, std::size_t n) {
            return std::all_of(e.begin() + from, e.begin() + from + n,
                               [](char c) { return c >= '0' && c <= '9'; });
        };
        if (!digits(0, 10) || e[10] != ' ' || !digits(11, 5) || e[16] != ' ' || !IsSpace(e[18]) ||
            !IsSpace(e[19]))
            Fail("malformed cross-reference entry");
        // The conditional splits into two rules: the head has to be "f" with any generation, every
        // other entry "n" with generation 0. A part with freed or reused object numbers is thus
        // refused.
        if (head ? e[17] != 'f' : e[17] != 'n' || e.substr(11, 5) != "00000")
            Fail("cross-reference entry not in use");
        std::size_t offset = 0;
        std::from_chars(e.data(), e.data() + 10, offset);
        return offset;
    }

    void ReadTrailer(std::size_t pos, long long count) {
        Lexer lexer(m_text, pos);
        Expect(lexer, Token::Word, m_text, "trailer");
        std::vector<Token> t;
        for (std::optional<Token> token = lexer.Next();
             token && !(token->kind == Token::Word && zvr::pdf::Text(m_text, *token) == "startxref");
             token = lexer.Next())
            t.push_back(*token);
        // With no other keys allowed, a part that has an earlier table (/Prev) or is encrypted
        // (/Encrypt) is refused. The /ID is accepted but not carried into the joined trailer.
        OnlyKeys(m_text, t, {"/Size", "/Root", "/Info", "/ID"}, "trailer");
        const std::optional<Span> size = DictValue(m_text, t, "/Size");
        const std::optional<Span> root = DictValue(m_text, t, "/Root");
        const std::optional<Span> info = DictValue(m_text, t, "/Info");
        if (!size || size->second != size->first + 1 || ToNumber(m_text, t[size->first]) != count || !root)
            Fail("trailer without its /Size or /Root");
        m_catalog = ReferenceIn(m_text, t, *root);
        m_info = info ? ReferenceIn(m_text, t, *info) : 0;
    }

    // The table gives only where objects begin, so an object is taken to reach to the next one in
    // file order, and the last to the table. With offsets 15, 200 and 90 for objects 1 to 3 and
    // the table at 300, the order is 1, 3, 2 and the ends are 90, 300 and 200.
    void ReadExtents() {
        for (int n = 1; n < Size(); ++n)
            m_order.push_back(n);
        std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            return m_offsets[static_cast<std::size_t>(a)] < m_offsets[static_cast<std::size_t>(b)];
        });
        m_ends.assign(m_offsets.size(), 0);
        for (std::size_t i = 0; i < m_order.size(); ++i) {
            const std::size_t begin = m_offsets[static_cast<std::size_t>(m_order[i])];
            const std::size_t end =
                i + 1 < m_order.size() ? m_offsets[static_cast<std::size_t>(m_order[i + 1])] : m_xref;
            // Also catches two entries with the same offset and an offset at or past the table.
            if (begin == 0 || begin >= end)
                Fail("objects overlap");
            m_ends[static_cast<std::size_t>(m_order[i])] = end;
        }
    }

    // Accepts only a flat tree. The catalog and root may hold little else because a later part's
    // are dropped and the first part's root is written anew; extra keys, such as a /MediaBox for
    // pages to inherit, would be lost.
    void ReadTree() {
        const Object catalog = Read(m_catalog);
        OnlyKeys(m_text, catalog.value, {"/Type", "/Pages"}, "catalog");
        const std::optional<Span> pages = DictValue(m_text, catalog.value, "/Pages");
        if (!pages)
            Fail("catalog without /Pages");
        m_root = ReferenceIn(m_text, catalog.value, *pages);

        const Object root = Read(m_root);
        OnlyKeys(m_text, root.value, {"/Type", "/Kids", "/Count"}, "page-tree root");
        const std::optional<Span> kids = DictValue(m_text, root.value, "/Kids");
        const std::optional<Span> count = DictValue(m_text, root.value, "/Count");
        if (!kids || !count || root.value[kids->first].kind != Token::Open ||
            count->second != count->first + 1)
            Fail("page-tree root without /Kids or /Count");
        m_isKid.assign(m_offsets.size(), false);
        // Starts past the opening bracket and stops before the closing one. Kids keep the order of
        // the array, which is the page numbering that pieces refer to.
        for (std::size_t i = kids->first + 1; i + 1 < kids->second;) {
            const std::size_t end = ValueEnd(m_text, root.value, i);
            const int kid = ReferenceIn(m_text, root.value, Span{i, end});
            // The range test stands before the lookup, as m_isKid has one slot per object number.
            if (kid <= 0 || kid >= Size() || m_isKid[static_cast<std::size_t>(kid)])
                Fail("page-tree root lists a page twice or a missing one");
            m_isKid[static_cast<std::size_t>(kid)] = true;
            m_kids.push_back(kid);
            i = end;
        }
        // A nested tree would usually count more pages than the root has kids. That each kid
        // really is a page is verified later, when it is written or composed.
        if (ToNumber(m_text, root.value[count->first]) != static_cast<long long>(m_kids.size()))
            Fail("page-tree root's /Count is not its number of kids");
        // Each of these objects is kept, dropped or replaced by its role, so one object must not
        // play two of them.
        if (m_root == m_catalog || m_root == m_info || m_catalog == m_info ||
            m_isKid[static_cast<std::size_t>(m_root)])
            Fail("catalog, page-tree root and info are not distinct");
    }

    std::string_view m_text;
    std::size_t m_xref = 0;
    std::vector<std::size_t> m_offsets; // by object number; [0] is the free-list head
    std::vector<std::size_t> m_ends;    // where each object's extent ends
    std::vector<int> m_order;
    std::vector<int> m_kids;
    std::vector<bool> m_isKid;
    int m_catalog = 0;
    int m_info = 0;
    int m_root = 0;
};

// The joined document's byte stream, counting what was written; the first failed write sticks.
// The many small pieces of an object are gathered and written a chunk at a time; a piece of a
// chunk or more (a page's content) goes straight to the file.
class Output {
public:
    explicit Output(std::FILE* file) : m_file(file) {}
    // The offset grows at once, even while bytes are only held, which keeps the cross-reference
    // offsets right. Held bytes go out before anything larger to keep the order: with 60000 held,
    // a piece of 10000 exceeds 65536, so the 60000 are written and the 10000 held.
    void Put(std::string_view s) {
        m_offset += s.size();
        if (m_held.size() + s.size() > kOutputChunk) {
            Flush();
            if (s.size() >= kOutputChunk) {
                Write(s);
                return;
            }
        }
        m_held += s;
    }
    // 24 characters are enough for any 64-bit number with its sign.
    void Put(long long n) {
        char digits[24];
        Put(std::string_view(
            digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits)));
    }
    // Counted from the first Put rather than asked of the file; this is where the next byte will
    // stand.
    std::size_t Offset() const { return m_offset; }
    // Writes what is held; whether every write succeeded.
    bool Finish() {
        Flush();
        return m_ok;
    }
    // The system's error number of the first failed write.
    int Error() const { return m_error; }

private:
    // The held bytes are cleared even when the write failed, so memory stays bounded while the
    // remaining output is discarded.
    void Flush() {
        Write(m_held);
        m_held.clear();
    }
    void Write(std::string_view s) {
        // After a failure nothing more is tried, which keeps m_error at the first cause.
        if (m_ok && !s.empty()) {
            m_ok = std::fwrite(s.data(), 1, s.size(), m_file) == s.size();
            m_error = m_ok ? 0 : errno;
        }
    }

    std::FILE* m_file;
    std::string m_held;
    std::size_t m_offset = 0;
    bool m_ok = true;
    int m_error = 0;
};

// New numbers of one part's objects; 0 for one that is dropped.
class Renumbering {
public:
    // Every object a part keeps takes the next number, in the order of its own numbers; the first
    // part's numbers start at 1, so they stay as they are where it drops nothing. A later part drops
    // its catalog, info and page-tree root, whose references go to the first part's root; any part
    // drops the pages in `dropped` (a piece's page).
    Renumbering(const Part& part, bool first, const std::vector<bool>& dropped, int& next)
        : m_numbers(static_cast<std::size_t>(part.Size()), 0), m_dropped(dropped) {
        // Info() is 0 when a part has none, hence the test. The first part keeps all three, and
        // its catalog and info serve the joined document.
        if (!first)
            for (const int n : {part.Catalog(), part.Info(), part.Root()})
                if (n > 0)
                    m_dropped[static_cast<std::size_t>(n)] = true;
        // The counter is shared, so the parts' ranges follow one another. If the first part has
        // objects 1 to 5 and drops none, a second part with objects 1 to 4, of which 1 and 2 are
        // catalog and root, has its 3 and 4 numbered 6 and 7.
        for (int n = 1; n < part.Size(); ++n)
            if (!m_dropped[static_cast<std::size_t>(n)])
                m_numbers[static_cast<std::size_t>(n)] = next++;
    }

    // A later part's root stands for the first part's.
    void SetRoot(int n, int root) { m_numbers[static_cast<std::size_t>(n)] = root; }

    bool Dropped(int n) const { return m_dropped[static_cast<std::size_t>(n)]; }

    // Throws for a dropped object instead of writing a dangling number, so a reference to, say, a
    // page that was merged into a composed one stops the join. The number is compared as long
    // long, before any narrowing.
    int operator()(long long n) const {
        if (n <= 0 || n >= static_cast<long long>(m_numbers.size()) ||
            m_numbers[static_cast<std::size_t>(n)] == 0)
            Fail("reference to an object that is not joined");
        return m_numbers[static_cast<std::size_t>(n)];
    }

private:
    std::vector<int> m_numbers;
    std::vector<bool> m_dropped;
};

// Passes on the text from `from` to `to` that tokens [first, last) of a value stand in, the number of
// each reference renumbered, piece by piece to put(std::string_view).
template <class Put>
void Renumber(std::string_view text, const std::vector<Token>& t, std::size_t first, std::size_t last,
              std::size_t from, std::size_t to, const Renumbering& numbers, Put put) {
    // With 5 becoming 17, "[ 5 0 R 12 ]" is passed on as "[ ", "17" and " 0 R 12 ]". The plain 12
    // stays, because only the first token of a reference is replaced.
    for (std::size_t i = first; i < last; ++i) {
        if (!IsReference(text, t, i))
            continue;
        put(text.substr(from, t[i].begin - from));
        char digits[16];
        const char* end = std::to_chars(digits, digits + sizeof digits, numbers(ToNumber(text, t[i]))).ptr;
        put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
        from = t[i].end;
        // Together with the loop's own step this moves past all three tokens of the reference.
        i += 2;
    }
    // `to` may lie far beyond the last token: WriteObject uses this to copy stream data and
    // "endobj" along with the value.
    put(text.substr(from, to - from));
}

// The text of a dictionary entry's value, its references renumbered.
std::string Renumbered(const Part& part, const Object& object, Span span, const Renumbering& numbers) {
    std::string value;
    Renumber(part.Text(), object.value, span.first, span.second, object.value[span.first].begin,
             object.value[span.second - 1].end, numbers, [&](std::string_view s) { value += s; });
    return value;
}

// Writes object n of a part as its new number, its references renumbered, the rest as it stands;
// `form` goes just inside the opening of its dictionary.
void WriteObject(Output& out, const Part& part, int n, const Renumbering& numbers,
                 std::string_view form = {}) {
    // Reading and checking come before the first Put, so a malformed object is not written in
    // part, though earlier objects may already be in the file.
    const Object object = part.Read(n);
    part.CheckTail(n, object);
    if (part.IsKid(n)) {
        const std::optional<Span> type = DictValue(part.Text(), object.value, "/Type");
        if (!type || Text(part.Text(), object.value[type->first]) != "/Page")
            Fail("a kid of the page-tree root is not a page");
    }
    const std::string_view text = part.Text();
    out.Put(numbers(n));
    out.Put(" 0 obj");
    std::size_t from = object.valueBegin;
    // The gain goes straight after "<<", leaving the stream's own entries such as /Length and
    // /Filter in place. Renumbering then resumes behind the bracket, before which no reference can
    // stand.
    if (!form.empty()) {
        if (object.value.empty() || Text(text, object.value[0]) != "<<" || !object.stream)
            Fail("a piece's content is not a stream");
        out.Put(text.substr(from, object.value[0].end - from));
        out.Put(form);
        from = object.value[0].end;
    }
    // Stream bytes are copied unchanged, so the /Length stays true.
    Renumber(text, object.value, 0, object.value.size(), from, part.End(n), numbers,
             [&](std::string_view piece) { out.Put(piece); });
}

// `kids` are new numbers in the final page order. The tree is flat, so their number is also the
// page count.
void WriteRoot(Output& out, int root, const std::vector<int>& kids) {
    out.Put(root);
    out.Put(" 0 obj\n<< /Type /Pages\n   /Kids [");
    for (const int kid : kids) {
        out.Put(" ");
        out.Put(kid);
        out.Put(" 0 R");
    }
    out.Put(" ]\n   /Count ");
    out.Put(static_cast<long long>(kids.size()));
    out.Put("\n>>\nendobj\n");
}

void WriteXrefAndTrailer(Output& out, const std::vector<std::size_t>& offsets, int catalog, int info) {
    // Taken before "xref" is put, because this is the position that "startxref" has to name.
    const std::size_t xref = out.Offset();
    out.Put("xref\n0 ");
    out.Put(static_cast<long long>(offsets.size()));
    out.Put("\n0000000000 65535 f \n");
    for (std::size_t n = 1; n < offsets.size(); ++n) {
        // One byte more than an entry for the terminating zero of snprintf, which is not written
        // out. The blank before the line feed brings the entry to its 20 bytes.
        char entry[kXrefEntry + 1];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[n]);
        out.Put(std::string_view(entry, kXrefEntry));
    }
    out.Put("trailer\n<< /Size ");
    out.Put(static_cast<long long>(offsets.size()));
    out.Put("\n   /Root ");
    out.Put(catalog);
    out.Put(" 0 R\n");
    if (info) {
        out.Put("   /Info ");
        out.Put(info);
        out.Put(" 0 R\n");
    }
    out.Put(">>\nstartxref\n");
    out.Put(static_cast<long long>(xref));
    out.Put("\n%%EOF\n");
}

// A page made of pieces: its number, its content's, and the forms it draws.
struct ComposedPage {
    // mediaBox and group are ready to write, with references already renumbered; an empty group
    // means none. The forms are in drawing order.
    int page = 0;
    int content = 0;
    std::string mediaBox, group;
    std::vector<int> forms;
};

// Two forms numbered 12 and 15 give the content "/p0 Do /p1 Do" and the resources "/p0 12 0 R /p1
// 15 0 R". No matrix is set, so each piece is drawn in its own page coordinates, later ones over
// earlier ones.
void WriteComposedPage(Output& out, std::vector<std::size_t>& offsets, int root, const ComposedPage& page) {
    std::string content;
    std::string resources;
    for (std::size_t i = 0; i < page.forms.size(); ++i) {
        const std::string name = "/p" + std::to_string(i);
        content += (i ? " " : "") + name + " Do";
        resources += " " + name + " " + std::to_string(page.forms[i]) + " 0 R";
    }
    content += "\n";
    offsets[static_cast<std::size_t>(page.page)] = out.Offset();
    out.Put(page.page);
    out.Put(" 0 obj\n<< /Type /Page\n   /Parent ");
    out.Put(root);
    out.Put(" 0 R\n   /MediaBox ");
    out.Put(page.mediaBox);
    out.Put("\n   /Contents ");
    out.Put(page.content);
    out.Put(" 0 R\n");
    if (!page.group.empty()) {
        out.Put("   /Group ");
        out.Put(page.group);
        out.Put("\n");
    }
    out.Put("   /Resources << /XObject <<");
    out.Put(resources);
    out.Put(" >> >>\n>>\nendobj\n");
    offsets[static_cast<std::size_t>(page.content)] = out.Offset();
    out.Put(page.content);
    out.Put(" 0 obj\n<< /Length ");
    // The line feed at the end of the content is counted, so two forms give 14, and "endstream"
    // still starts on a line of its own.
    out.Put(static_cast<long long>(content.size()));
    out.Put(" >>\nstream\n");
    out.Put(content);
    out.Put("endstream\nendobj\n");
}

// The value of a key of a piece's page, its references renumbered.
std::string PageValue(const Part& part, const Object& page, std::string_view key, const Renumbering& numbers,
                      bool required = true) {
    // The page's own dictionary is enough to search: the page-tree root may not carry any
    // inheritable key, so a missing one has no value elsewhere.
    const std::optional<Span> span = DictValue(part.Text(), page.value, key);
    if (!span) {
        if (required)
            Fail("a piece's page has no " + std::string(key));
        return {};
    }
    return Renumbered(part, page, *span, numbers);
}

// The kid of a part's page-tree root a piece names.
int KidOf(const std::vector<Part>& parts, const PdfJoin::Piece& piece) {
    // piece.page is an index among the part's pages, not an object number. The signs are tested
    // before the converted values are compared, as a negative one would turn into a huge index.
    const auto part = static_cast<std::size_t>(piece.part);
    if (piece.part < 0 || part >= parts.size() || piece.page < 0 ||
        static_cast<std::size_t>(piece.page) >= parts[part].Kids().size())
        Fail("page order does not match the parts");
    return parts[part].Kids()[static_cast<std::size_t>(piece.page)];
}

// Checks that the pages take every kid of every part once; by part and object number, the kids
// dropped as pieces of a page made with others.
std::vector<std::vector<bool>> DroppedKids(const std::vector<Part>& parts,
                                           const std::vector<std::vector<PdfJoin::Piece>>& pages) {
    // The two are indexed differently: `taken` by position among the kids, `dropped` by object
    // number, which is what Renumbering works with.
    std::vector<std::vector<bool>> taken, dropped;
    for (const Part& part : parts) {
        taken.emplace_back(part.Kids().size(), false);
        dropped.emplace_back(static_cast<std::size_t>(part.Size()), false);
    }
    for (const auto& page : pages) {
        if (page.empty())
            Fail("a page without pieces");
        for (const PdfJoin::Piece& piece : page) {
            const int kid = KidOf(parts, piece);
            // An element of vector<bool> is a proxy object, so auto&& is needed to bind to it and
            // still write through to the vector.
            auto&& once = taken[static_cast<std::size_t>(piece.part)][static_cast<std::size_t>(piece.page)];
            if (once)
                Fail("page order does not match the parts");
            once = true;
            // A page with a single piece keeps its page object and is merely listed in a new
            // place; with more, a newly made page takes its place.
            if (page.size() > 1)
                dropped[static_cast<std::size_t>(piece.part)][static_cast<std::size_t>(kid)] = true;
        }
    }
    for (const auto& kids : taken)
        if (std::find(kids.begin(), kids.end(), false) != kids.end())
            Fail("a part has pages the order does not take");
    return dropped;
}

// A page of several pieces, numbered from next on: each piece's content stream becomes a form
// (`forms` takes, by part and object, what its dictionary gains) with its page's resources.
ComposedPage Compose(const std::vector<Part>& parts, const std::vector<Renumbering>& numbers,
                     const std::vector<PdfJoin::Piece>& page, std::vector<std::vector<std::string>>& forms,
                     int& next) {
    ComposedPage made;
    // With next at 20 the page is 20, its content 21, and the following page starts at 22. The
    // parts' numbers have been given out by then, so these come after them.
    made.page = next++;
    made.content = next++;
    for (const PdfJoin::Piece& piece : page) {
        const auto p = static_cast<std::size_t>(piece.part);
        const Object object = parts[p].Read(KidOf(parts, piece));
        // Dropped pages never reach WriteObject, so their type has to be verified here.
        if (PageValue(parts[p], object, "/Type", numbers[p]) != "/Page")
            Fail("a kid of the page-tree root is not a page");
        const std::optional<Span> contents = DictValue(parts[p].Text(), object.value, "/Contents");
        if (!contents)
            Fail("a piece's page has no /Contents");
        // Fails for an array of content streams, since a form is exactly one stream.
        const int content = ReferenceIn(parts[p].Text(), object.value, *contents);
        std::string& form = forms[p][static_cast<std::size_t>(content)];
        // A filled entry means another piece already uses this stream. One form dictionary has
        // room for a single /BBox and /Resources, so the stream cannot serve two pages.
        if (!form.empty() || numbers[p].Dropped(content))
            Fail("a piece's content is not its own");
        const std::string mediaBox = PageValue(parts[p], object, "/MediaBox", numbers[p]);
        form = "\n   /Type /XObject\n   /Subtype /Form\n   /BBox " + mediaBox + "\n   /Resources " +
               PageValue(parts[p], object, "/Resources", numbers[p]);
        // The first piece sets the page's size and transparency group. Later pieces keep their own
        // box as /BBox, but their /Group is not carried over.
        if (made.forms.empty()) {
            made.mediaBox = mediaBox;
            made.group = PageValue(parts[p], object, "/Group", numbers[p], false);
        }
        made.forms.push_back(numbers[p](content));
    }
    return made;
}

} // namespace

// Each mention of a part takes that part's next page: {0, 1, 0} becomes page 0 of part 0, page 0
// of part 1, page 1 of part 0. An unknown part is passed on as it is, so that it is reported as an
// error by the overload below.
bool PdfJoin::Write(const std::vector<int>& partOfPage, std::FILE* out) {
    std::vector<std::vector<Piece>> pages;
    std::vector<int> taken(m_parts.size(), 0);
    for (const int p : partOfPage) {
        const bool known = p >= 0 && static_cast<std::size_t>(p) < m_parts.size();
        pages.push_back({Piece{p, known ? taken[static_cast<std::size_t>(p)]++ : 0}});
    }
    return Write(pages, out);
}

// Parsing, page order and composition are settled before the first byte goes out, but an object's
// tail is examined only when it is written. A false return can therefore leave an incomplete file
// behind.
bool PdfJoin::Write(const std::vector<std::vector<Piece>>& pages, std::FILE* out) {
    try {
        if (m_parts.empty())
            Fail("no parts");
        std::vector<Part> parts;
        for (const std::string_view text : m_parts)
            parts.emplace_back(text);
        // Has to precede the numbering, because dropped pages take no number.
        const std::vector<std::vector<bool>> dropped = DroppedKids(parts, pages);

        int next = 1;
        std::vector<Renumbering> numbers;
        for (std::size_t p = 0; p < parts.size(); ++p)
            numbers.emplace_back(parts[p], p == 0, dropped[p], next);
        // The first part's root is never dropped, being neither a kid nor removed by role, so it
        // has a number that the other parts' roots can be pointed to.
        const int root = numbers[0](parts[0].Root());
        for (std::size_t p = 1; p < parts.size(); ++p)
            numbers[p].SetRoot(parts[p].Root(), root);

        // An empty string means the object gains nothing. These are filled before any part is
        // written, since a content stream may stand anywhere in its part.
        std::vector<std::vector<std::string>> forms;
        for (const Part& part : parts)
            forms.emplace_back(static_cast<std::size_t>(part.Size()));
        // The pages composed read their parts here and there: all they read may go every few pages.
        const auto passWhole = [&] {
            for (std::size_t p = 0; p < parts.size(); ++p)
                Pass(p, parts[p].Text().size());
        };
        std::vector<int> kids;
        std::vector<ComposedPage> composed;
        for (const auto& page : pages) {
            if (page.size() == 1) {
                // The page object stays where it is; only its place in the list of kids decides
                // where the page appears.
                kids.push_back(numbers[static_cast<std::size_t>(page[0].part)](KidOf(parts, page[0])));
                continue;
            }
            composed.push_back(Compose(parts, numbers, page, forms, next));
            kids.push_back(composed.back().page);
            if (composed.size() % kComposedBetweenPasses == 0)
                passWhole();
        }
        // Also covers the reading done while the parts were parsed. The parts are read again
        // below, so whatever a Passed callback releases has to remain readable, and the offsets it
        // is given start over.
        passWhole();

        Output output(out);
        // No more numbers are given out after this, so next is one past the last and matches the
        // /Size of the trailer.
        std::vector<std::size_t> offsets(static_cast<std::size_t>(next), 0);
        output.Put(parts[0].Text().substr(0, parts[0].FirstObject())); // header and binary comment
        // Then each part is read in the order its objects stand in it.
        for (std::size_t p = 0; p < parts.size(); ++p) {
            std::size_t passed = 0;
            for (const int n : parts[p].FileOrder()) {
                // The offset is recorded under the new number just before the object is put. The
                // first part's root is written anew in its old place, because its list of kids has
                // changed.
                if (!numbers[p].Dropped(n)) {
                    offsets[static_cast<std::size_t>(numbers[p](n))] = output.Offset();
                    if (p == 0 && n == parts[0].Root())
                        WriteRoot(output, root, kids);
                    else
                        WriteObject(output, parts[p], n, numbers[p], forms[p][static_cast<std::size_t>(n)]);
                }
                // The assignment in the argument remembers the reported offset, so calls come at
                // object ends at least 4 MiB apart.
                if (parts[p].End(n) >= passed + kPassedEvery)
                    Pass(p, passed = parts[p].End(n));
            }
            Pass(p, parts[p].Text().size());
        }
        for (const ComposedPage& page : composed)
            WriteComposedPage(output, offsets, root, page);
        // The joined document takes its catalog and info from the first part alone; without info
        // there, 0 leaves /Info out.
        WriteXrefAndTrailer(output, offsets, numbers[0](parts[0].Catalog()),
                            parts[0].Info() ? numbers[0](parts[0].Info()) : 0);
        // A failed write shows up only here, as Output swallows what follows it. m_writeError is
        // set for this case alone, while other failures leave just the message.
        if (!output.Finish()) {
            m_writeError = output.Error();
            Fail("writing failed");
        }
    } catch (const JoinError& e) {
        m_error = e.what();
        return false;
    }
    return true;
}

// Reports that a part has been read up to the offset; does nothing if no callback is set.
void PdfJoin::Pass(std::size_t part, std::size_t offset) const {
    if (m_passed)
        m_passed(part, offset);
}

} // namespace zvr::pdf
