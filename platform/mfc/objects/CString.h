// CString: a narrow, UTF-8 string with the classic MFC interface. Indexes and lengths
// count bytes. Format uses the printf rules of the C library.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdarg>
#include <string>
#include <type_traits>

class CString;

namespace zvr::detail {
// Arguments of Format: a CString passes as its character pointer, as it did when
// CString was one pointer wide; numbers and pointers pass unchanged. Anything else would
// reach printf as raw bytes, so it does not compile.
inline const char* FormatArg(const CString& s);
template <typename T> inline const T& FormatArg(const T& v) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> ||
                      std::is_array_v<T> || std::is_null_pointer_v<T>,
                  "Format takes numbers, pointers and CStrings");
    return v;
}
} // namespace zvr::detail

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCTSTR psz);              // null gives an empty string
    CString(LPCTSTR pch, int nLength); // first nLength bytes
    explicit CString(TCHAR ch, int nRepeat = 1);
    explicit CString(const std::string& s) : m_str(s) {}
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCTSTR psz);
    CString& operator=(TCHAR ch);

    // Access
    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    TCHAR GetAt(int nIndex) const;
    TCHAR operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, TCHAR ch);
    operator LPCTSTR() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    // Concatenation
    CString& operator+=(const CString& s);
    CString& operator+=(LPCTSTR psz);
    CString& operator+=(TCHAR ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCTSTR b);
    friend CString operator+(LPCTSTR a, const CString& b);
    friend CString operator+(const CString& a, TCHAR b);
    friend CString operator+(TCHAR a, const CString& b);

    // Comparison: Compare is byte-wise, CompareNoCase folds ASCII letters.
    int Compare(LPCTSTR psz) const;
    int CompareNoCase(LPCTSTR psz) const;

    // Extraction: out-of-range counts and positions are clamped to the string.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    // Changes
    void MakeUpper();
    void MakeLower();
    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR pszOld, LPCTSTR pszNew);
    int Remove(TCHAR ch);
    int Insert(int nIndex, TCHAR ch);
    int Insert(int nIndex, LPCTSTR psz);
    int Delete(int nIndex, int nCount = 1);

    // Trimming: without an argument, white space (space, tab, CR, LF, VT, FF).
    void TrimLeft();
    void TrimLeft(TCHAR chTarget);
    void TrimLeft(LPCTSTR pszTargets);
    void TrimRight();
    void TrimRight(TCHAR chTarget);
    void TrimRight(LPCTSTR pszTargets);

    // Searching: -1 when not found.
    int Find(TCHAR ch) const { return Find(ch, 0); }
    int Find(TCHAR ch, int nStart) const;
    int Find(LPCTSTR pszSub) const { return Find(pszSub, 0); }
    int Find(LPCTSTR pszSub, int nStart) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR pszCharSet) const;

    // Formatting. The format may be a string or the id of a string resource.
    template <typename... Args> void Format(LPCTSTR pszFormat, const Args&... args) {
        FormatArgs(pszFormat, zvr::detail::FormatArg(args)...);
    }
    template <typename... Args> void Format(UINT nFormatID, const Args&... args) {
        CString format;
        format.LoadString(nFormatID);
        FormatArgs(format, zvr::detail::FormatArg(args)...);
    }
    void FormatV(LPCTSTR pszFormat, va_list args);

    // Loads a string by id through the resource chain; FALSE (and empty) when absent.
    BOOL LoadString(UINT nID);

    // Buffer access
    LPTSTR GetBuffer(int nMinBufLength);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    void FormatArgs(LPCTSTR pszFormat, ...);

    std::string m_str;
};

inline const char* zvr::detail::FormatArg(const CString& s) {
    return s;
}

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCTSTR b);
bool operator==(LPCTSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCTSTR b);
bool operator!=(LPCTSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCTSTR b);
bool operator<(LPCTSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCTSTR b);
bool operator>(LPCTSTR a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, LPCTSTR b);
bool operator<=(LPCTSTR a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, LPCTSTR b);
bool operator>=(LPCTSTR a, const CString& b);
