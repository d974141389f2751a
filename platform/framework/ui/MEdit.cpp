/*
 * Filters what enters an edit by the type of its bound field. Typed characters pass through
 * Accepts before the base control sees them, while a paste is taken over whole, made into one line
 * and inserted at the selection. Without a bound field typing is unrestricted, but pasted text is
 * still cleaned.
 */
#include "platform/framework/ui/MEdit.h"

#include "platform/win32/kernel/Kernel.h"

#include <cstring>
#include <string>
#include <string_view>

IMPLEMENT_DYNAMIC(MEdit, CEdit)

BEGIN_MESSAGE_MAP(MEdit, CEdit)
ON_WM_CHAR()
ON_MESSAGE(WM_PASTE, OnPaste)
END_MESSAGE_MAP()

namespace {

// Characters of a number besides the digits, by kind.
constexpr char kIntegerSigns[] = "+-";
constexpr char kFloatingMarks[] = "+-.,eE";
constexpr char kDateMarks[] = "/-.: ";

// The bound keeps strchr from cutting a larger code down to a char: 0x12B would otherwise match
// '+' (0x2B).
bool OneOf(UINT ch, const char* set) {
    return ch < 0x80 && std::strchr(set, static_cast<int>(ch)) != nullptr;
}

bool IsDigit(UINT ch) {
    return ch >= '0' && ch <= '9';
}

// The text the clipboard holds; empty when it holds none.
CString ClipboardLine(HWND owner) {
    CString text;
    if (!::OpenClipboard(owner))
        return text;
    // The handle belongs to the clipboard, so it is unlocked but not freed. The block may be
    // larger than its text, so the length is bounded by both the null and the block's size.
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(::GlobalLock(data))) {
            text = CString(bytes, static_cast<int>(strnlen(bytes, ::GlobalSize(data))));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return MEdit::OneLine(text);
}

} // namespace

BOOL MEdit::SubclassEdit(UINT id, CWnd* parent, const FieldDef* field) {
    SetFieldDef(field);
    return parent && SubclassDlgItem(id, parent);
}

BOOL MEdit::IsNameValid(LPCTSTR name, DWORD) {
    const size_t length = name ? std::strlen(name) : 0;
    if (length == 0 || length > kMaxName)
        return FALSE;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and fail as
    // control characters.
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(name[i]) < 0x20 || name[i] == 0x7F)
            return FALSE;
    return TRUE;
}

BOOL RemoveSpaces(CString& text, int) {
    const int before = text.GetLength();
    text.TrimLeft();
    text.TrimRight();
    return text.GetLength() != before;
}

void MEdit::SetFieldDef(const FieldDef* field) {
    // The copy is made before the old field is freed, so passing this edit's own GetFieldDef()
    // works.
    m_field.reset(field ? field->Clone() : nullptr);
}

BOOL MEdit::Accepts(UINT ch) const {
    // Codes below 0x20 include Backspace and the Ctrl shortcuts, which the edit must receive
    // whatever the field's type.
    if (!m_field || ch < 0x20) {
        return TRUE;
    }
    switch (m_field->Type()) {
    case FieldDef::Id: return IsDigit(ch);
    case FieldDef::Short:
    case FieldDef::Long: return IsDigit(ch) || OneOf(ch, kIntegerSigns);
    case FieldDef::Float:
    case FieldDef::Double: return IsDigit(ch) || OneOf(ch, kFloatingMarks);
    case FieldDef::DateTime:
    case FieldDef::Date: return IsDigit(ch) || OneOf(ch, kDateMarks);
    case FieldDef::Text:
    case FieldDef::String: {
        // Typing over a selection replaces it.
        const int most = m_field->TextLimit();
        int start = 0, end = 0;
        GetSel(start, end);
        return most == 0 || GetWindowTextLength() - (end - start) < most;
    }
    default: return TRUE;
    }
}

void MEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!Accepts(nChar)) {
        MessageBeep(MB_OK);
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT MEdit::OnPaste(WPARAM, LPARAM) {
    // ReplaceSel would change even a read-only edit, so the style is checked here.
    if (GetStyle() & ES_READONLY)
        return 0;
    // An empty result is not inserted, since that would delete the selection.
    if (const CString text = ClipboardLine(m_hWnd); !text.IsEmpty())
        ReplaceSel(text, TRUE);
    return 0;
}

CString MEdit::OneLine(const CString& text) {
    std::string line;
    std::string_view from((LPCTSTR)text, static_cast<size_t>(text.GetLength()));
    // The line breaks that end a copied line end it; they stand between no lines.
    while (!from.empty() && (from.back() == '\n' || from.back() == '\r'))
        from.remove_suffix(1);
    for (size_t i = 0; i < from.size(); ++i) {
        const auto c = static_cast<unsigned char>(from[i]);
        // At the last byte next is 0, which matches none of the pairs below. "a", CR LF, "b", tab,
        // "c" comes out as "a b c"; the bytes C2 85 are dropped together, while C2 B0, a degree
        // sign, is kept.
        const auto next = i + 1 < from.size() ? static_cast<unsigned char>(from[i + 1]) : 0u;
        if (c == '\r' && next == '\n')
            continue; // the LF that follows stands for both
        if (c == '\t' || c == '\r' || c == '\n')
            line += ' ';
        else if (c == 0xC2 && next >= 0x80 && next <= 0x9F)
            ++i; // a Latin-1 control character, in UTF-8
        else if (c >= 0x20 && c != 0x7F)
            line += static_cast<char>(c);
    }
    return CString(line);
}
