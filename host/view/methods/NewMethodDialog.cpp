/*
 * Turns a row of the template list and a typed name into a stored report method. The method is
 * created while the dialog is still up, so a failure leaves the input in place for another try,
 * and success alone closes it with IDOK.
 */
#include "host/view/methods/NewMethodDialog.h"

#include "host/sheets/StoredMethod.h"
#include "platform/mfc/dialogs/CtrlWnd.h"

namespace {

constexpr UINT kTemplate = 20100;
constexpr UINT kTemplateList = 1001;
constexpr UINT kNameEdit = 1002;

// The templates by their numbers.
const char* const kTemplateNames[] = {"Individual runs",
                                      "Summary of all runs",
                                      "Blank",
                                      "System suitability summary plot",
                                      "Photodiode array",
                                      "Mass spectra",
                                      "GPC",
                                      "GPC with viscometry",
                                      "Dissolution",
                                      "Pattern match",
                                      "Light scattering"};

} // namespace

NewMethodDialog::NewMethodDialog(int projectId, CWnd* parent)
    : CDialog(kTemplate, parent), m_projectId(projectId) {}

BOOL NewMethodDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_templates.SubclassDlgItem(kTemplateList, this);
    // OnOK casts the chosen row straight to PgFactory::TemplateType, so the names must stand in
    // that enum's order and the list box must not sort them: row 2, "Blank", is created as type 2.
    for (const char* name : kTemplateNames)
        m_templates.AddString(name);
    m_templates.SetCurSel(0);
    return TRUE;
}

void NewMethodDialog::OnOK() {
    const int chosen = m_templates.GetCurSel();
    CString name;
    GetDlgItemText(kNameEdit, name);
    name.TrimLeft();
    name.TrimRight();
    // With no row selected the index is -1, which must not reach the cast or kTemplateNames below.
    if (chosen < 0) {
        AfxMessageBox("Choose the template of the new report method.", MB_ICONEXCLAMATION);
        return;
    }
    zvr::host::StoredMethod method;
    std::string error;
    if (!method.Create(static_cast<PgFactory::TemplateType>(chosen), (LPCTSTR)name, m_projectId, error)) {
        const std::string message = std::string("Cannot make a report method from the template \"") +
                                    kTemplateNames[chosen] + "\": " + error + ".";
        AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
        return;
    }
    // Set after Create has succeeded, so Name() stays empty when the user cancels.
    m_name = (LPCTSTR)name;
    CDialog::OnOK();
}
