#include "platform/framework/ui/MEdit.h"

#include <cstring>

IMPLEMENT_DYNAMIC(MEdit, CEdit)

BEGIN_MESSAGE_MAP(MEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

// Characters of a number besides the digits, by kind.
constexpr char kIntegerSigns[] = "+-";
constexpr char kFloatingMarks[] = "+-.,eE";
constexpr char kDateMarks[] = "/-.: ";

bool OneOf(UINT ch, const char* set) {
    return ch < 0x80 && std::strchr(set, static_cast<int>(ch)) != nullptr;
}

bool IsDigit(UINT ch) {
    return ch >= '0' && ch <= '9';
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
    m_field.reset(field ? field->Clone() : nullptr);
}

BOOL MEdit::Accepts(UINT ch) const {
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
    case FieldDef::Text: {
        // The field keeps Size() - 1 characters and its terminator; typing over a selection
        // replaces it.
        int start = 0, end = 0;
        GetSel(start, end);
        return GetWindowTextLength() - (end - start) < m_field->Size() - 1;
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
