#include "platform/framework/ui/MDialog.h"

IMPLEMENT_DYNAMIC(MDialog, CDialog)

namespace {

void ExchangeBoolean(CDataExchange* pDX, const MFieldMap& entry, void* object, const FieldDef& field) {
    int value = 0;
    if (!pDX->m_bSaveAndValidate) {
        field.Get(object, value);
        value = value == 1 ? 1 : 0;
    }
    DDX_Check(pDX, static_cast<int>(entry.controlId), value);
    if (pDX->m_bSaveAndValidate) {
        field.Set(object, value ? 1 : 0);
    }
}

void ExchangeText(CDataExchange* pDX, const MFieldMap& entry, void* object, const FieldDef& field) {
    const int id = static_cast<int>(entry.controlId);
    CString text;
    if (!pDX->m_bSaveAndValidate) {
        field.Get(object, text);
        pDX->m_pDlgWnd->SetDlgItemText(id, text);
        return;
    }
    pDX->PrepareEditCtrl(id);
    pDX->m_pDlgWnd->GetDlgItemText(id, text);
    CString error;
    if (field.Set(object, text, 1, &error) != 0) {
        AfxMessageBox(error.IsEmpty() ? CString("The value is not valid.") : error, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

} // namespace

void DDX_Fields(CDataExchange* pDX, const MFieldMap* map, int count, void* object, const FieldDefs& fields) {
    for (int i = 0; map && i < count; ++i) {
        const FieldDef* field = fields.GetDef(map[i].fieldId);
        if (!field || !pDX->m_pDlgWnd->GetDlgItem(static_cast<int>(map[i].controlId))) {
            continue;
        }
        if (field->Type() == FieldDef::Boolean) {
            ExchangeBoolean(pDX, map[i], object, *field);
        } else {
            ExchangeText(pDX, map[i], object, *field);
        }
    }
}

void FieldsEnable(CWnd* dialog, const MFieldMap* map, int count, BOOL enable) {
    for (int i = 0; dialog && map && i < count; ++i) {
        if (CWnd* control = dialog->GetDlgItem(static_cast<int>(map[i].controlId))) {
            control->EnableWindow(enable);
        }
    }
}
