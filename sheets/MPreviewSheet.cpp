#include "sheets/MPreviewSheet.h"

#include "sheets/MPreviewPage.h"
#include "sheets/PgFactory.h"

IMPLEMENT_DYNCREATE(MPreviewSheet, MPropertySheet)

BEGIN_MESSAGE_MAP(MPreviewSheet, MPropertySheet)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
ON_WM_DESTROY()
END_MESSAGE_MAP()

MPreviewSheet::MPreviewSheet() = default;

MPreviewSheet::MPreviewSheet(UINT captionId, CWnd* owner, DrawDef* def, int flag, MDrawable* drawable)
    : MPropertySheet(captionId, nullptr, 0), m_pDef(def), m_pOwner(owner), m_pDrawable(drawable) {
    AddPages(flag);
}

MPreviewSheet::MPreviewSheet(LPCTSTR caption, CWnd* owner, DrawDef* def, int flag, MDrawable* drawable)
    : MPropertySheet(caption, nullptr, 0), m_pDef(def), m_pOwner(owner), m_pDrawable(drawable) {
    AddPages(flag);
}

// The window goes first, so that no page is shown or notified once page objects are being deleted.
MPreviewSheet::~MPreviewSheet() {
    if (m_hWnd)
        DestroyWindow();
    while (GetPageCount() > 0) {
        delete GetPage(0);
        RemovePage(0);
    }
}

void MPreviewSheet::AddPages(int flag) {
    CTypedPtrArray<CObArray, CPropertyPage*> pages;
    PgFactory::GetPropertyPages(&pages, m_pDef, flag);
    for (INT_PTR i = 0; i < pages.GetSize(); ++i)
        AddPage(pages[i]);
}

// The tabs get their captions before the base lays the sheet out, so that the rows of tabs are counted
// with the texts they show.
BOOL MPreviewSheet::OnInitDialog() {
    SetTabCaptions();
    const BOOL result = MPropertySheet::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    if (PgFactory::HasPreviewWindow(m_pDef))
        CenterWindow();
    return result;
}

void MPreviewSheet::SetTabCaptions() {
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = dynamic_cast<MPreviewPage*>(GetPage(i)); page && page->m_nTabCaptionId)
            page->m_nIDCaption = page->m_nTabCaptionId;
}

// Every page that was shown must take the apply, not only the active one: the first that refuses stops
// it, and the owner hears of nothing that was not applied.
void MPreviewSheet::OnApplyNow() {
    if (!ApplyPages())
        return;
    SendToOwner(kApplied, m_pDef);
    SendMessage(PSM_CANCELTOCLOSE);
}

BOOL MPreviewSheet::ApplyPages() {
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnApply())
        return FALSE;
    return SendMessage(PSM_APPLY) != 0;
}

void MPreviewSheet::OnDestroy() {
    if (CPropertyPage* active = GetActivePage())
        m_pLastPageClass = active->GetRuntimeClass();
    MPropertySheet::OnDestroy();
}

BOOL MPreviewSheet::SetActivePage(CRuntimeClass* pageClass) {
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i) && GetPage(i)->GetRuntimeClass() == pageClass) {
            CPropertySheet::SetActivePage(i);
            return TRUE;
        }
    return FALSE;
}

void MPreviewSheet::UpdatePreview() {
    if (!::IsWindow(m_previewWnd.m_hWnd))
        return;
    m_previewWnd.InvalidateRect(nullptr, TRUE);
    m_previewWnd.UpdateWindow();
}

LRESULT MPreviewSheet::SendToOwner(UINT message, DrawDef* def) const {
    if (!m_pOwner || !::IsWindow(m_pOwner->m_hWnd))
        return 0;
    return m_pOwner->SendMessage(message, 0, (LPARAM)def);
}
