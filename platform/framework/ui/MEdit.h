// MEdit: an edit control bound to a field: it refuses typed characters that can never be
// part of a value of the field (letters in a number, a text longer than the field holds)
// with a beep, and passes the rest on.
#pragma once

#include "platform/framework/fields/FieldDef.h"
#include "platform/mfc/dialogs/CtrlWnd.h"

#include <memory>

class MEdit : public CEdit {
    DECLARE_DYNAMIC(MEdit)
public:
    MEdit() = default;
    // Binds a copy of the field; null lets every character through.
    void SetFieldDef(const FieldDef* field);
    const FieldDef* GetFieldDef() const { return m_field.get(); }

    // Whether `ch` may be typed into a value of the field (control characters always may).
    BOOL Accepts(UINT ch) const;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<FieldDef> m_field;
};
