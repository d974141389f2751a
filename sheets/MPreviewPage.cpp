/*
 * Carries out the steps that definition pages share: reporting a change, refreshing the preview,
 * setting wizard buttons and refusing a bad value. A change sets the modified state, then either
 * repaints the preview through the parent sheet or flags the definition's data. The helpers that
 * enable, show or fill controls look them up by id and skip those a template lacks, so callers
 * need not test for them.
 */
#include "sheets/MPreviewPage.h"

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/mfc/dialogs/CColorDialog.h"
#include "sheets/MPreviewSheet.h"

IMPLEMENT_DYNCREATE(MPreviewPage, MPropertyPage)

MPreviewPage::MPreviewPage() : MPropertyPage(0, 0, 0) {}

MPreviewPage::MPreviewPage(DrawDef* def, UINT templateId, int flag)
    : MPropertyPage(templateId, 0, 0), m_pDef(def), m_nFlag(flag) {}

MPreviewPage::~MPreviewPage() = default;

BOOL MPreviewPage::ProjectHasOption(int option) {
    const auto* project = dynamic_cast<const ProjectContext*>(SqlConnection::Current());
    return project && project->HasOption(option);
}

void MPreviewPage::UpdatePreview() {
    if (auto* sheet = DYNAMIC_DOWNCAST(MPreviewSheet, GetParent()))
        sheet->UpdatePreview();
}

BOOL MPreviewPage::PickColor(COLORREF& color, DWORD flags) {
    CColorDialog dialog(color, flags, this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    color = dialog.GetColor();
    return TRUE;
}

void MPreviewPage::RedrawControl(int id) {
    if (CWnd* control = GetDlgItem(id))
        control->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CString MPreviewPage::LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

BOOL MPreviewPage::NamedAs(UINT id) const {
    CString name = LoadText(id);
    // The empty test keeps an unnamed definition from matching a string that could not be loaded.
    return m_pDef && !name.IsEmpty() && m_pDef->m_name == name;
}

void MPreviewPage::OnModifiedLook() {
    SetModified(TRUE);
    UpdatePreview();
}

void MPreviewPage::OnModifiedData() {
    SetModified(TRUE);
    SetDataChanged();
}

void MPreviewPage::SetDataChanged() {
    if (m_pDef)
        m_pDef->m_changed = 1;
}

// Cancel becomes Close in the sheet's own Apply, once every page has let it through: a page that refuses
// after this one has been committed must leave Cancel as it is.
void MPreviewPage::OnOK() {
    SetModified(FALSE);
}

void MPreviewPage::PostWizardButtons(DWORD buttons) {
    if (CWnd* sheet = GetParent())
        sheet->PostMessage(PSM_SETWIZBUTTONS, 0, (LPARAM)buttons);
}

BOOL MPreviewPage::SetActiveWith(DWORD buttons) {
    const BOOL active = MPropertyPage::OnSetActive();
    PostWizardButtons(buttons);
    return active;
}

BOOL MPreviewPage::OnWizardFinish() {
    OnOK();
    // A failed exchange returns FALSE, which keeps the wizard open.
    return UpdateData(TRUE);
}

BOOL MPreviewPage::Refuse(UINT messageId, int controlId, UINT type) {
    AfxMessageBox(messageId, type);
    // Unlike a plain SetFocus, this message also updates the default button and selects an edit
    // control's text.
    if (CWnd* control = GetDlgItem(controlId))
        SendMessage(WM_NEXTDLGCTL, (WPARAM)control->m_hWnd, TRUE);
    return FALSE;
}

void DDX_RadioChoice(CDataExchange* pDX, int firstButton, int& choice) {
    // DDX_Radio writes -1 on saving when no button is checked, so it works on a copy and only a
    // real choice is stored back.
    int checked = choice;
    DDX_Radio(pDX, firstButton, checked);
    if (checked >= 0)
        choice = checked;
}

void FillComboLines(CWnd* page, int combo, UINT lines) {
    CWnd* box = page->GetDlgItem(combo);
    // A box that already has lines is left alone, so repeated calls do not add them twice.
    if (!box || box->SendMessage(CB_GETCOUNT) > 0)
        return;
    EnumDefs texts;
    texts.LoadFromResource(lines);
    // Line k lands at index k only in a combo that does not sort its strings.
    for (int i = 0; i < texts.GetSize(); ++i)
        box->SendMessage(CB_ADDSTRING, 0, (LPARAM)(LPCTSTR)texts.GetAt(i).m_text);
}

// A missing control is skipped, but the page itself must not be null.
void EnableDlgItem(CWnd* page, int id, BOOL enable) {
    if (CWnd* item = page->GetDlgItem(id))
        item->EnableWindow(enable);
}

void ShowDlgItem(CWnd* page, int id, BOOL show) {
    if (CWnd* item = page->GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnableItems(CWnd& window, std::initializer_list<UINT> ids, BOOL enable) {
    for (UINT id : ids)
        EnableDlgItem(&window, (int)id, enable);
}

void ShowItems(CWnd& window, std::initializer_list<UINT> ids, BOOL show) {
    for (UINT id : ids)
        ShowDlgItem(&window, (int)id, show);
}
