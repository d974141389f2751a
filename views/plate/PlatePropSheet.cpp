/*
 * Hands the edited display definition to the interactor on Apply, once ApplyPages succeeds, and
 * notes the active page before the sheet goes.
 */
#include "views/plate/PlatePropSheet.h"

#include "views/plate/PlateInteractor.h"

IMPLEMENT_DYNAMIC(PlatePropSheet, MPreviewSheet)

BEGIN_MESSAGE_MAP(PlatePropSheet, MPreviewSheet)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
ON_WM_DESTROY()
END_MESSAGE_MAP()

PlatePropSheet::PlatePropSheet(DrawDef* def, UINT captionId, PlateInteractor* interactor, CWnd* owner)
    : MPreviewSheet(captionId, owner, def, 1, nullptr), m_def(def), m_interactor(interactor) {}

void PlatePropSheet::OnApplyNow() {
    if (ApplyPages() && m_interactor)
        m_interactor->UpdateProperties(m_def);
}

void PlatePropSheet::OnDestroy() {
    // Read before the base handler runs, while the sheet's window still exists.
    m_activePage = GetActiveIndex();
    MPreviewSheet::OnDestroy();
}
