#include "platform/framework/database/server/PgSecrets.h"

#include "platform/framework/database/server/PgConnectAhead.h"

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

// Whether a key names a secret: the password or the password of the client's key, in any case
// and with blanks around it (the client library takes neither, but a user who wrote it so meant
// one just the same).
bool NamesSecret(std::string_view key) {
    while (!key.empty() && IsConnBlank(key.front()))
        key.remove_prefix(1);
    while (!key.empty() && IsConnBlank(key.back()))
        key.remove_suffix(1);
    const auto named = [key](std::string_view name) {
        return key.size() == name.size() &&
               std::equal(key.begin(), key.end(), name.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    return named("password") || named("sslpassword");
}

// Where the key of a URI's parameter at `key` ends (before `end`): at its '=', raw or escaped
// (%3D, which the client library does not take as one, but a user meant); the length of the
// separator in `length`. `end` when there is none.
size_t KeyEnd(const std::string& uri, size_t key, size_t end, size_t& length) {
    for (size_t at = key; at < end; ++at) {
        if (uri[at] == '=') {
            length = 1;
            return at;
        }
        if (uri[at] == '%' && at + 2 < end && uri[at + 1] == '3' &&
            (uri[at + 2] == 'd' || uri[at + 2] == 'D')) {
            length = 3;
            return at;
        }
    }
    return end;
}

// The secret parameters of a URI after `from` (their keys read with escapes decoded): a key
// begins after any '?', '&' or '#' (a fragment, which the client library reads as part of the
// value before it), and a secret's value runs up to the next '&', as the library reads it.
void QuerySecrets(const std::string& uri, size_t from, std::vector<SecretSpan>& spans) {
    for (size_t at = uri.find_first_of("?&#", from); at != std::string::npos;
         at = uri.find_first_of("?&#", at + 1)) {
        const size_t key = at + 1;
        const size_t next = std::min(uri.find_first_of("?&#", key), uri.size());
        size_t length = 0;
        const size_t separator = KeyEnd(uri, key, next, length);
        if (separator < next && NamesSecret(PercentDecoded(uri.substr(key, separator - key))))
            spans.emplace_back(separator + length, std::min(uri.find('&', key), uri.size()));
    }
}

// The values of the secret keys of a key=value string, read as the client library reads them:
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
        if (NamesSecret(name))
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

// The parameters of a URI's query (from its '?' at `query`) that name where the server and the
// database are, as written: host, hostaddr, port and dbname.
std::string PlaceParameters(const std::string& uri, size_t query) {
    std::string kept;
    for (size_t at = query; at < uri.size();) {
        const size_t end = std::min(uri.find_first_of("&#", at + 1), uri.size());
        const std::string parameter = uri.substr(at + 1, end - at - 1);
        const std::string key = PercentDecoded(parameter.substr(0, parameter.find('=')));
        if (key == "host" || key == "hostaddr" || key == "port" || key == "dbname")
            kept += (kept.empty() ? "?" : "&") + parameter;
        at = end < uri.size() && uri[end] == '&' ? end : uri.size(); // a fragment ends the query
    }
    return kept;
}

} // namespace

std::string ServerName(const std::string& conninfo) {
    if (!IsServerDatabase(conninfo.c_str()))
        return MaskedConnection(conninfo);
    // Read from the masked string, so that no secret comes along with a part misread.
    const std::string masked = MaskedConnection(conninfo);
    const size_t start = masked.find("://") + 3;
    const size_t authorityEnd = std::min(masked.find_first_of("/?#", start), masked.size());
    const size_t user = masked.rfind('@', authorityEnd);
    const size_t host = user != std::string::npos && user >= start ? user + 1 : start;
    std::string shown = masked.substr(0, start) + masked.substr(host, authorityEnd - host) + "/";
    size_t query = authorityEnd;
    if (authorityEnd < masked.size() && masked[authorityEnd] == '/') {
        query = std::min(masked.find_first_of("?#", authorityEnd), masked.size());
        shown += masked.substr(authorityEnd + 1, query - authorityEnd - 1);
    }
    if (query < masked.size() && masked[query] == '?')
        shown += PlaceParameters(masked, query);
    return shown;
}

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
