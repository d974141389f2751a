#include "sheets/MPreviewPage.h"

#include "platform/framework/database/ProjectContext.h"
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
