#include "sheets/MPreviewPage.h"

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/framework/database/ProjectContext.h"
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
    return m_pDef && !name.IsEmpty() && m_pDef->m_name == name;
}

void MPreviewPage::EnableItems(std::initializer_list<UINT> ids, BOOL enable) {
    for (UINT id : ids)
        if (CWnd* control = GetDlgItem((int)id))
            control->EnableWindow(enable);
}

void MPreviewPage::ShowItems(std::initializer_list<UINT> ids, BOOL show) {
    for (UINT id : ids)
        if (CWnd* control = GetDlgItem((int)id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
