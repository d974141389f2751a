#include "platform/framework/database/server/PgSecrets.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

namespace zvr::sql {

namespace {

// The characters that end a part of a URI.
constexpr const char* kUriDelimiters = "/?@:&=#";

// A stretch [first, second) of a connection string that holds a secret.
using SecretSpan = std::pair<size_t, size_t>;

bool IsConnBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

int SecretHexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// `text` with its %XX escapes decoded; a '%' not followed by two hexadecimal digits stays.
std::string PercentDecoded(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? SecretHexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? SecretHexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Whether a key names the password, in any case (the client library takes only "password", but
// a user who wrote it otherwise meant one just the same).
bool NamesPassword(std::string_view key) {
    constexpr std::string_view kPassword = "password";
    return key.size() == kPassword.size() &&
           std::equal(key.begin(), key.end(), kPassword.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The password parameters of a URI's query (their keys read with escapes decoded): each value up
// to the next '&'.
void QuerySecrets(const std::string& uri, size_t from, std::vector<SecretSpan>& spans) {
    for (size_t at = uri.find_first_of("?&", from); at != std::string::npos;
         at = uri.find_first_of("?&", at)) {
        const size_t key = at + 1;
        const size_t end = std::min(uri.find('&', key), uri.size());
        const size_t equals = uri.find('=', key);
        at = end;
        if (equals < end && NamesPassword(PercentDecoded(uri.substr(key, equals - key))))
            spans.emplace_back(equals + 1, end);
    }
}

// The values of the password keys of a key=value string, read as the client library reads them:
// blanks around '=', a value quoted with '...' (a backslash escapes the next character) or up
// to the next blank.
void KeywordSecrets(const std::string& text, std::vector<SecretSpan>& spans) {
    size_t at = 0;
    const size_t size = text.size();
    while (at < size) {
        while (at < size && IsConnBlank(text[at]))
            ++at;
        const size_t key = at;
        while (at < size && text[at] != '=' && !IsConnBlank(text[at]))
            ++at;
        const std::string_view name(text.data() + key, at - key);
        while (at < size && IsConnBlank(text[at]))
            ++at;
        if (at >= size || text[at] != '=')
            return; // not a key=value string (a file path)
        ++at;
        while (at < size && IsConnBlank(text[at]))
            ++at;
        const bool quoted = at < size && text[at] == '\'';
        const size_t value = quoted ? ++at : at;
        while (at < size && (quoted ? text[at] != '\'' : !IsConnBlank(text[at])))
            at += text[at] == '\\' && at + 1 < size ? 2 : 1;
        if (NamesPassword(name))
            spans.emplace_back(value, at);
        at += quoted ? 1 : 0;
    }
}

// Where the secrets of a connection string stand, in order, none overlapping.
std::vector<SecretSpan> SecretSpans(const std::string& conninfo) {
    std::vector<SecretSpan> spans;
    if (const size_t scheme = conninfo.find("://"); scheme != std::string::npos) {
        // A password may hold a raw '/', '?' or '@' that the library reads as part of it or
        // misreads: all up to the last '@' is taken for the user's part.
        const size_t userStart = scheme + 3;
        const size_t at = conninfo.rfind('@');
        const size_t colon = conninfo.find(':', userStart);
        size_t after = userStart;
        if (at != std::string::npos && at > userStart && colon < at) {
            spans.emplace_back(colon + 1, at);
            after = at;
        }
        QuerySecrets(conninfo, after, spans);
    } else {
        KeywordSecrets(conninfo, spans);
    }
    std::sort(spans.begin(), spans.end());
    std::vector<SecretSpan> merged;
    for (const SecretSpan& span : spans) {
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

} // namespace

std::string MaskedConnection(const std::string& conninfo) {
    std::string masked = conninfo;
    const std::vector<SecretSpan> spans = SecretSpans(conninfo);
    for (auto span = spans.rbegin(); span != spans.rend(); ++span)
        masked.replace(span->first, span->second - span->first, "***");
    return masked;
}

std::string HideSecrets(std::string text, const std::string& conninfo) {
    // The secret as written, decoded, and the pieces of it that a library which misread the
    // string (at a raw '/', '?' or ':') may quote alone; the longest first.
    std::vector<std::string> forms;
    for (const SecretSpan& span : SecretSpans(conninfo)) {
        const std::string secret = conninfo.substr(span.first, span.second - span.first);
        forms.push_back(secret);
        forms.push_back(PercentDecoded(secret));
        for (size_t at = 0; at < secret.size();) {
            const size_t end = std::min(secret.find_first_of(kUriDelimiters, at), secret.size());
            forms.push_back(secret.substr(at, end - at));
            at = end + 1;
        }
    }
    std::sort(forms.begin(), forms.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& form : forms)
        for (size_t at = 0; !form.empty() && (at = text.find(form, at)) != std::string::npos; at += 3)
            text.replace(at, form.size(), "***");
    return text;
}

} // namespace zvr::sql
