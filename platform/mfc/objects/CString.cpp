/*
 * Implements the string over one std::string, turning the lenient rules of the MFC interface into
 * calls that the standard class accepts. Null text passes through Safe and counts as empty, and
 * positions and counts are brought into range before they become size_t, where a negative number
 * would turn huge. Searches translate npos to -1. The ordering operators read the sign of Compare.
 * Callers may also write into the string directly through GetBuffer, after which ReleaseBuffer
 * sets the length again.
 */
#include "platform/mfc/objects/CString.h"

#include "platform/mfc/app/AfxResource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char* Safe(LPCTSTR psz) {
    return psz ? psz : "";
}

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares as unsigned bytes, so UTF-8 bytes above 0x7F sort after ASCII. Folding goes to lower
// case, which decides where '_' (0x5F) falls: it sorts before "A", compared as 'a' (0x61). The
// loop ends at the first difference or at the shared terminator.
int CompareFolded(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(FoldCase(*a));
        unsigned char cb = static_cast<unsigned char>(FoldCase(*b));
        if (ca != cb || ca == 0)
            return ca < cb ? -1 : ca > cb ? 1 : 0;
    }
}

int Sign(int n) {
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

bool IsTrimSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

CString::CString(LPCTSTR psz) : m_str(Safe(psz)) {}

// Copies exactly nLength bytes without looking for a terminator, so zero bytes inside are kept and
// the source must be that long. Null or a length of zero or less leaves the string empty.
CString::CString(LPCTSTR pch, int nLength) {
    if (pch && nLength > 0)
        m_str.assign(pch, static_cast<size_t>(nLength));
}

CString::CString(TCHAR ch, int nRepeat) : m_str(static_cast<size_t>(std::max(nRepeat, 0)), ch) {}

CString& CString::operator=(LPCTSTR psz) {
    m_str = Safe(psz); // safe when psz points into this string
    return *this;
}

CString& CString::operator=(TCHAR ch) {
    m_str.assign(1, ch);
    return *this;
}

// Outside the string reads the terminator and writes nothing.
TCHAR CString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetLength())
        return '\0';
    return m_str[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, TCHAR ch) {
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& s) {
    m_str += s.m_str;
    return *this;
}

CString& CString::operator+=(LPCTSTR psz) {
    m_str += Safe(psz);
    return *this;
}

CString& CString::operator+=(TCHAR ch) {
    m_str += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    return CString(a.m_str + b.m_str);
}
CString operator+(const CString& a, LPCTSTR b) {
    return CString(a.m_str + Safe(b));
}
CString operator+(LPCTSTR a, const CString& b) {
    return CString(Safe(a) + b.m_str);
}
CString operator+(const CString& a, TCHAR b) {
    return CString(a.m_str + b);
}
CString operator+(TCHAR a, const CString& b) {
    return CString(a + b.m_str);
}

int CString::Compare(LPCTSTR psz) const {
    return Sign(strcmp(m_str.c_str(), Safe(psz)));
}
int CString::CompareNoCase(LPCTSTR psz) const {
    return CompareFolded(m_str.c_str(), Safe(psz));
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const {
    int length = GetLength();
    // The position is limited first, since the room left for the count depends on it and must not
    // be negative. On "hello", Mid(3, 10) takes a count of 2 and gives "lo".
    nFirst = std::clamp(nFirst, 0, length);
    nCount = std::clamp(nCount, 0, length - nFirst);
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

void CString::MakeUpper() {
    for (char& c : m_str)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

void CString::MakeLower() {
    for (char& c : m_str)
        c = FoldCase(c);
}

int CString::Replace(TCHAR chOld, TCHAR chNew) {
    int count = 0;
    for (char& c : m_str)
        if (c == chOld) {
            c = chNew;
            ++count;
        }
    return count;
}

// Goes from left to right and resumes after each match, so matches do not overlap and inserted
// text is not searched again: "aa" to "b" in "aaa" gives "ba" and returns 1.
int CString::Replace(LPCTSTR pszOld, LPCTSTR pszNew) {
    std::string_view from = Safe(pszOld);
    // An empty pattern matches without advancing pos, so the loop would not end.
    if (from.empty())
        return 0;
    std::string_view to = Safe(pszNew);
    std::string result;
    int count = 0;
    size_t pos = 0;
    for (size_t hit; (hit = m_str.find(from, pos)) != std::string::npos; pos = hit + from.size(), ++count) {
        result.append(m_str, pos, hit - pos);
        result.append(to);
    }
    if (count > 0) {
        // Adds the tail after the last match. Both views may point into m_str, so it is replaced
        // only now, after their last use.
        result.append(m_str, pos);
        m_str = std::move(result);
    }
    return count;
}

int CString::Remove(TCHAR ch) {
    size_t before = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, TCHAR ch) {
    // The temporary supplies a terminated text and lives until the call returns. For a zero
    // character that text is empty, so nothing is inserted.
    return Insert(nIndex, CString(ch).m_str.c_str());
}

int CString::Insert(int nIndex, LPCTSTR psz) {
    nIndex = std::clamp(nIndex, 0, GetLength());
    // The std::string copy lets psz point into this string, which the insertion shifts.
    m_str.insert(static_cast<size_t>(nIndex), std::string(Safe(psz)));
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    nIndex = std::max(nIndex, 0);
    if (nCount > 0 && nIndex < GetLength())
        m_str.erase(static_cast<size_t>(nIndex), static_cast<size_t>(nCount));
    return GetLength();
}

void CString::TrimLeft() {
    auto first = std::find_if_not(m_str.begin(), m_str.end(), IsTrimSpace);
    m_str.erase(m_str.begin(), first);
}

void CString::TrimLeft(TCHAR chTarget) {
    m_str.erase(0, m_str.find_first_not_of(chTarget));
}

void CString::TrimLeft(LPCTSTR pszTargets) {
    m_str.erase(0, m_str.find_first_not_of(Safe(pszTargets)));
}

void CString::TrimRight() {
    auto last = std::find_if_not(m_str.rbegin(), m_str.rend(), IsTrimSpace);
    m_str.erase(last.base(), m_str.end());
}

// npos + 1 wraps to 0, which empties a string made only of targets.
void CString::TrimRight(TCHAR chTarget) {
    m_str.erase(m_str.find_last_not_of(chTarget) + 1);
}

void CString::TrimRight(LPCTSTR pszTargets) {
    m_str.erase(m_str.find_last_not_of(Safe(pszTargets)) + 1);
}

int CString::Find(TCHAR ch, int nStart) const {
    if (nStart >= GetLength())
        return -1;
    size_t hit = m_str.find(ch, static_cast<size_t>(std::max(nStart, 0)));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(LPCTSTR pszSub, int nStart) const {
    // Unlike the character search, a start equal to the length is allowed: an empty pattern is
    // found there.
    if (nStart > GetLength())
        return -1;
    size_t hit = m_str.find(Safe(pszSub), static_cast<size_t>(std::max(nStart, 0)));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(TCHAR ch) const {
    size_t hit = m_str.rfind(ch);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(LPCTSTR pszCharSet) const {
    size_t hit = m_str.find_first_of(Safe(pszCharSet));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

void CString::FormatArgs(LPCTSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR pszFormat, va_list args) {
    // Formats into a buffer of its own first, so that arguments may point into this string. A short
    // text (the usual number) is formatted once, on the stack; a longer one again at its length.
    char shortText[256];
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    // Returns the length the full text needs, without the terminator, even when it was cut. 255
    // bytes still fit in the array; 256 take the second pass.
    const int length = vsnprintf(shortText, sizeof shortText, Safe(pszFormat), args);
    if (length < 0) {
        m_str.clear();
    } else if (static_cast<size_t>(length) < sizeof shortText) {
        m_str.assign(shortText, static_cast<size_t>(length));
    } else {
        std::string result(static_cast<size_t>(length), '\0');
        vsnprintf(result.data(), result.size() + 1, Safe(pszFormat), again);
        m_str = std::move(result);
    }
    va_end(again);
}

BOOL CString::LoadString(UINT nID) {
    const std::string* text = nullptr;
    // MAKEINTRESOURCE keeps 16 bits, so a larger id would name another string: 65537 would look up
    // 1.
    if (nID <= 0xFFFF)
        if (ResourceModule* module =
                ResourceGetModule(AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_STRING)))
            text = module->FindString(nID);
    m_str = text ? *text : std::string();
    return text != nullptr;
}

// Growing pads with zero bytes, and GetLength reports the larger size until ReleaseBuffer. After
// GetBuffer(10) on "abc", ReleaseBuffer() finds the terminator and returns to 3. The pointer holds
// until the string is next changed.
LPTSTR CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufLength));
    return m_str.data();
}

LPTSTR CString::GetBufferSetLength(int nNewLength) {
    m_str.resize(static_cast<size_t>(std::max(nNewLength, 0)));
    return m_str.data();
}

// A negative length means up to the first zero byte. The result is limited to the present size, so
// this call shortens but does not extend.
void CString::ReleaseBuffer(int nNewLength) {
    size_t length = nNewLength < 0 ? strlen(m_str.c_str()) : static_cast<size_t>(nNewLength);
    m_str.resize(std::min(length, m_str.size()));
}

// Compares whole contents, zero bytes included, while the overloads that go through Compare stop
// at the first zero byte.
bool operator==(const CString& a, const CString& b) {
    return a.str() == b.str();
}
bool operator==(const CString& a, LPCTSTR b) {
    return a.Compare(b) == 0;
}
bool operator==(LPCTSTR a, const CString& b) {
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
bool operator!=(const CString& a, LPCTSTR b) {
    return !(a == b);
}
bool operator!=(LPCTSTR a, const CString& b) {
    return !(a == b);
}
bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
}
bool operator<(const CString& a, LPCTSTR b) {
    return a.Compare(b) < 0;
}
bool operator<(LPCTSTR a, const CString& b) {
    return b.Compare(a) > 0;
}
bool operator>(const CString& a, const CString& b) {
    return a.Compare(b) > 0;
}
bool operator>(const CString& a, LPCTSTR b) {
    return a.Compare(b) > 0;
}
bool operator>(LPCTSTR a, const CString& b) {
    return b.Compare(a) < 0;
}
bool operator<=(const CString& a, const CString& b) {
    return a.Compare(b) <= 0;
}
bool operator<=(const CString& a, LPCTSTR b) {
    return a.Compare(b) <= 0;
}
bool operator<=(LPCTSTR a, const CString& b) {
    return b.Compare(a) >= 0;
}
bool operator>=(const CString& a, const CString& b) {
    return a.Compare(b) >= 0;
}
bool operator>=(const CString& a, LPCTSTR b) {
    return a.Compare(b) >= 0;
}
bool operator>=(LPCTSTR a, const CString& b) {
    return b.Compare(a) <= 0;
}
