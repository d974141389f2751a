#include "sheets/MPreviewPage.h"

#include "platform/framework/database/ProjectContext.h"
#include "platform/framework/fields/EnumDefs.h"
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

// The sheet relabels its Cancel button once every page has taken the apply; a page that did so here would
// relabel it even when a later page refuses.
void MPreviewPage::OnOK() {
    SetModified(FALSE);
}

BOOL MPreviewPage::OnWizardFinish() {
    OnOK();
    return UpdateData(TRUE);
}

BOOL MPreviewPage::ActivateWithButtons(DWORD buttons) {
    if (!MPropertyPage::OnSetActive())
        return FALSE;
    if (CWnd* sheet = GetParent())
        sheet->PostMessage(PSM_SETWIZBUTTONS, 0, (LPARAM)buttons);
    return TRUE;
}

void DDX_RadioChoice(CDataExchange* pDX, int firstButton, int& choice) {
    int checked = choice;
    DDX_Radio(pDX, firstButton, checked);
    if (checked >= 0)
        choice = checked;
}

void FillComboLines(CWnd* page, int combo, UINT lines) {
    CWnd* box = page->GetDlgItem(combo);
    if (!box || box->SendMessage(CB_GETCOUNT) > 0)
        return;
    EnumDefs texts;
    texts.LoadFromResource(lines);
    for (int i = 0; i < texts.GetSize(); ++i)
        box->SendMessage(CB_ADDSTRING, 0, (LPARAM)(LPCTSTR)texts.GetAt(i).m_text);
}

void EnableDlgItem(CWnd* page, int id, BOOL enable) {
    if (CWnd* item = page->GetDlgItem(id))
        item->EnableWindow(enable);
}

void ShowDlgItem(CWnd* page, int id, BOOL show) {
    if (CWnd* item = page->GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
