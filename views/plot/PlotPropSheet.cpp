/*
 * Apply passes the definition to the interactor only after ApplyPages succeeds; a sheet made by
 * the default constructor has no interactor, so nothing is passed on.
 */
#include "views/plot/PlotPropSheet.h"

#include "views/plot/PlotInteractor2D.h"

IMPLEMENT_DYNCREATE(PlotPropSheet, MPreviewSheet)

BEGIN_MESSAGE_MAP(PlotPropSheet, MPreviewSheet)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
END_MESSAGE_MAP()

PlotPropSheet::PlotPropSheet(UINT captionId, DrawDef* def, PlotInteractor2D* interactor, CWnd* parent)
    : MPreviewSheet(captionId, parent, def, 1, nullptr), m_def(def), m_interactor(interactor) {}

void PlotPropSheet::OnApplyNow() {
    if (ApplyPages() && m_interactor)
        m_interactor->UpdateProperties(m_def);
}
