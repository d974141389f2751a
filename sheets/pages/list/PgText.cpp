#include "sheets/pages/list/PgText.h"

#include "platform/datamodel/definitions/DefText.h"

IMPLEMENT_PREVIEW_PAGE(PgText, 16544)

namespace {

constexpr int kText = 16548;
// The alignment's radio group: left, centred, right.
constexpr int kLeft = 16552;
constexpr int kCentre = 16556;
constexpr int kRight = 16563;

} // namespace

BEGIN_MESSAGE_MAP(PgText, MPreviewPage)
ON_EN_CHANGE(kText, OnDataChanged)
ON_BN_CLICKED(kLeft, OnDataChanged)
ON_BN_CLICKED(kCentre, OnDataChanged)
ON_BN_CLICKED(kRight, OnDataChanged)
END_MESSAGE_MAP()

void PgText::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    if (auto* def = DYNAMIC_DOWNCAST(DefText, m_pDef)) {
        DDX_Text(pDX, kText, def->m_text);
        DDX_RadioChoice(pDX, kLeft, def->m_align);
    }
}

BOOL PgText::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

LRESULT PgText::OnWizardBack() {
    PostWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return MPreviewPage::OnWizardBack();
}

// The text reaches the definition when the page's data is exchanged (leaving, Apply, OK).
void PgText::OnDataChanged() {
    SetModified(TRUE);
}
