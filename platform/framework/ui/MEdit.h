// MEdit: an edit control bound to a field: it refuses typed characters that can never be
// part of a value of the field (letters in a number, a text longer than the field holds)
// with a beep, and passes the rest on. What is pasted into it comes as one line without
// control characters, as a value of a field is. Names of stored objects follow one rule: one
// to kMaxName characters, none of them a control character.
#pragma once

#include "platform/framework/fields/FieldDef.h"
#include "platform/mfc/dialogs/CtrlWnd.h"

#include <memory>

class MEdit : public CEdit {
    DECLARE_DYNAMIC(MEdit)
public:
    enum { kMaxName = 30 }; // the longest name a stored object may have

    MEdit() = default;
    // Takes over the dialog item `id` of `parent`, bound to a copy of the field.
    BOOL SubclassEdit(UINT id, CWnd* parent, const FieldDef* field);
    // Flags of the framework's own that callers pass back to IsNameValid.
    void SetFlags(DWORD flags) { m_flags = flags; }
    DWORD GetFlags() const { return m_flags; }
    // Whether `name` may name a stored object.
    static BOOL IsNameValid(LPCTSTR name, DWORD flags);
    // Binds a copy of the field; null lets every character through.
    void SetFieldDef(const FieldDef* field);
    const FieldDef* GetFieldDef() const { return m_field.get(); }

    // Whether `ch` may be typed into a value of the field (control characters always may).
    BOOL Accepts(UINT ch) const;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Pastes the clipboard's text as OneLine makes it.
    LRESULT OnPaste(WPARAM, LPARAM);

    // `text` as one line of a value: a tab or a line break (CR, LF or CR LF) becomes a space,
    // but for the line breaks that end the text, and every other control character (in UTF-8,
    // Latin-1's too) is left out.
    static CString OneLine(const CString& text);

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<FieldDef> m_field;
    DWORD m_flags = 0;
};

// Removes the blanks before and after the text; TRUE when there were any.
BOOL RemoveSpaces(CString& text, int flags);
