/*
 * Moves one field's value between an object and a dialog control, in the direction
 * m_bSaveAndValidate gives: false loads the control, true stores into the object. The field
 * converts and checks text; the code here talks to the control and reports a refusal. Check boxes,
 * edits and combo boxes each take their own path. A spin writes only to its buddy edit, so a
 * stepped value reaches the object with the next saving exchange.
 */
#include "platform/framework/ui/FieldExchange.h"
#include "platform/framework/types/Missing.h"

#include "platform/framework/fields/EnumDefs.h"
#include "platform/mfc/dialogs/CtrlWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

void ExchangeCheck(CDataExchange* pDX, int nIDC, const FieldDef& field, void* object) {
    int value = 0;
    if (!pDX->m_bSaveAndValidate) {
        field.Get(object, value);
        // A value other than 1, such as 2, loads as unchecked, so DDX_Check never gets its third
        // state.
        value = value == 1 ? 1 : 0;
    }
    DDX_Check(pDX, nIDC, value);
    if (pDX->m_bSaveAndValidate)
        field.Set(object, value ? 1 : 0);
}

// What the user calls a box: the text of the label before it (a static control, its mnemonic and colon
// taken off), or else the field's caption.
CString BoxName(HWND box, const FieldDef& field) {
    // The previous sibling in window order, so a label counts only when it stands directly before
    // its box.
    HWND label = ::GetWindow(box, GW_HWNDPREV);
    // Stays empty without a label, which fails the class test below and leaves the caption as the
    // name.
    char className[16] = "";
    if (label)
        ::GetClassName(label, className, sizeof className);
    CString name;
    if (CString(className).CompareNoCase("Static") == 0) {
        char text[256] = "";
        ::GetWindowText(label, text, sizeof text);
        name = text;
        name.Remove('&');
        // Blanks go first so that the colon is last: "&Width: " becomes "Width".
        name.TrimRight();
        name.TrimRight(':');
    }
    return name.IsEmpty() ? field.GetCaption() : name;
}

void ExchangeText(CDataExchange* pDX, int nIDC, const FieldDef& field, void* object, int validate) {
    CString text;
    if (!pDX->m_bSaveAndValidate) {
        field.Get(object, text);
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, text);
        return;
    }
    // Notes the edit as the control in hand, to which Fail returns the focus.
    pDX->PrepareEditCtrl(nIDC);
    pDX->m_pDlgWnd->GetDlgItemText(nIDC, text);
    CString error;
    // Any result but 0 is a refusal; its reason, if the field gives one, arrives in the error
    // text.
    if (field.Set(object, text, validate, &error) != 0) {
        const CString name = BoxName(::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC), field);
        const CString reason = error.IsEmpty() ? CString("The value is not valid.") : error;
        AfxMessageBox(name.IsEmpty() ? reason : name + ": " + reason, MB_OK | MB_ICONEXCLAMATION);
        // Fail leaves by an exception in MFC, so the message has to be shown before it.
        pDX->Fail();
    }
}

// The spin of one field: it answers its own delta notices (reflected by its dialog) by writing the next
// value into its buddy, and refuses them, so that its own position never moves.
class FieldSpinCtrl : public CSpinButtonCtrl {
public:
    FieldSpinCtrl(const FieldDef& field, double step) : m_field(field), m_step(step) {}

protected:
    void OnDeltaPos(NMHDR* nmhdr, LRESULT* result) {
        *result = 1;
        // The buddy is asked for at each notice, and a notice without a live one changes nothing.
        HWND buddy = (HWND)SendMessage(UDM_GETBUDDY);
        if (!::IsWindow(buddy))
            return;
        char text[64] = "";
        ::GetWindowText(buddy, text, sizeof text);
        // Only the sign of iDelta counts, so an accelerated spin still moves one step per notice.
        const int direction = ((NMUPDOWN*)nmhdr)->iDelta > 0 ? 1 : -1;
        ::SetWindowText(buddy, Format(Next(text, direction)));
    }
    // The window owns this object and frees it with its last message, so it must come from new and
    // must not be deleted once subclassing has succeeded.
    void PostNcDestroy() override { delete this; }

private:
    // Steps, then clamps to the limits that are set: with range 0 to 10 and step 0.25, "9.9"
    // upwards gives 10.15 and so 10. An empty box gives the low limit, or 0 without one, whichever
    // arrow was pressed.
    double Next(const char* text, int direction) const {
        const double low = m_field.GetLow(), high = m_field.GetHigh();
        char* end = nullptr;
        double value = std::strtod(text, &end);
        if (end == text || !std::isfinite(value)) // nothing to step from: start at the range's low end
            return low != kMissing ? low : 0.0;
        value += direction * m_step;
        if (low != kMissing)
            value = std::max(value, low);
        if (high != kMissing)
            value = std::min(value, high);
        return value;
    }
    // Types other than Float and Double are rounded to a whole number, 2.5 to "3"; a negative
    // precision counts as 0.
    CString Format(double value) const {
        CString text;
        if (m_field.Type() == FieldDef::Float || m_field.Type() == FieldDef::Double)
            text.Format("%.*f", std::max(m_field.GetPrecision(), 0), value);
        else
            text.Format("%lld", std::llround(value));
        return text;
    }

    // A copy, so the spin does not depend on how long the caller's definition lives.
    FieldDef m_field;
    double m_step;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FieldSpinCtrl, CSpinButtonCtrl)
ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
END_MESSAGE_MAP()

} // namespace

void DDX_Field(CDataExchange* pDX, int nIDC, const FieldDef* field, void* object, int, int validate) {
    if (!field || !object || !pDX->m_pDlgWnd->GetDlgItem(nIDC))
        return;
    if (field->Type() == FieldDef::Boolean)
        ExchangeCheck(pDX, nIDC, *field, object);
    else
        ExchangeText(pDX, nIDC, *field, object, validate);
}

void DDX_CBField(CDataExchange* pDX, int nIDC, const FieldDef* field, void* object) {
    HWND combo = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (!field || !object || !combo)
        return;
    const auto send = [combo](UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessage(combo, message, wParam, lParam);
    };
    // With an enumeration the item data carries the value, so positions in the box need not follow
    // the order of the enumeration.
    const EnumDefs* enums = field->GetEnumDefs();
    if (pDX->m_bSaveAndValidate) {
        const int index = (int)send(CB_GETCURSEL);
        // CB_GETCURSEL answers -1 when nothing is selected; the field then keeps its value.
        if (index >= 0)
            field->Set(object, enums ? (int)send(CB_GETITEMDATA, (WPARAM)index) : index);
        return;
    }
    // Only an empty box is filled, so loading again adds no duplicates.
    if (enums && send(CB_GETCOUNT) == 0)
        for (int i = 0; i < enums->GetSize(); ++i) {
            // A sorted box may insert the text anywhere, so the value is attached at the index
            // returned here and not at i.
            const LRESULT item = send(CB_ADDSTRING, 0, (LPARAM)(LPCTSTR)enums->GetAt(i).m_text);
            send(CB_SETITEMDATA, (WPARAM)item, (LPARAM)enums->GetAt(i).m_value);
        }
    int value = 0;
    field->Get(object, value);
    // With values 10, 20 and 30, a field value of 20 selects index 1, while 99 matches nothing and
    // leaves -1, which clears the selection.
    int selected = enums ? -1 : value;
    for (int i = 0; enums && i < (int)send(CB_GETCOUNT); ++i)
        if ((int)send(CB_GETITEMDATA, (WPARAM)i) == value)
            selected = i;
    send(CB_SETCURSEL, (WPARAM)selected);
}

void ZvrDDX_Combo(CDataExchange* pDX, int nIDC, CString& value) {
    HWND combo = pDX->PrepareCtrl(nIDC);
    if (!combo)
        return;
    if (!pDX->m_bSaveAndValidate) {
        // Start index -1 searches the whole list from the top; the match ignores case.
        LRESULT index = ::SendMessage(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
        ::SendMessage(combo, CB_SETCURSEL, (WPARAM)index, 0);
        // Selecting CB_ERR clears the box's edit, so the text is written after it.
        if (index == CB_ERR)
            ::SetWindowText(combo, value);
        return;
    }
    LRESULT index = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (index != CB_ERR) {
        LRESULT length = ::SendMessage(combo, CB_GETLBTEXTLEN, (WPARAM)index, 0);
        // The length leaves out the terminating null, hence one byte more: "Bar" needs 4. An error
        // answer of -1 counts as length 0.
        std::string text((size_t)std::max<LRESULT>(0, length) + 1, 0);
        ::SendMessage(combo, CB_GETLBTEXT, (WPARAM)index, (LPARAM)text.data());
        value = text.c_str();
    } else if ((::GetWindowLong(combo, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) {
        // CBS_DROPDOWNLIST is 3 and shares its bits with CBS_SIMPLE (1) and CBS_DROPDOWN (2), so
        // the test above compares both bits; only a box with an edit gets here.
        CWnd::FromHandle(combo)->GetWindowText(value);
    }
}

BOOL FieldSpin(UINT spinId, CWnd* dialog, const FieldDef* field, double step) {
    HWND spin = dialog && field ? ::GetDlgItem(dialog->m_hWnd, (int)spinId) : nullptr;
    // A spin that already has a permanent C++ object is left alone, so a second call for it
    // answers FALSE.
    if (!spin || CWnd::FromHandlePermanent(spin))
        return FALSE;
    HWND buddy = (HWND)::SendMessage(spin, UDM_GETBUDDY, 0, 0);
    if (!buddy)
        buddy = ::GetWindow(spin, GW_HWNDPREV);
    if (!buddy)
        return FALSE;
    ::SendMessage(spin, UDM_SETBUDDY, (WPARAM)buddy, 0);
    ::SendMessage(spin, UDM_SETRANGE32, 0, 100); // upwards, so that the up arrow proposes +1
    auto* control = new FieldSpinCtrl(*field, step);
    // Until the window is attached no PostNcDestroy will come, so a failure has to delete the
    // object here.
    if (!control->SubclassWindow(spin)) {
        delete control;
        return FALSE;
    }
    return TRUE;
}
