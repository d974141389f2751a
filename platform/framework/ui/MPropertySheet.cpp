/*
 * Leaves construction to CPropertySheet and adds a search for a page by its run-time class.
 */
#include "platform/framework/ui/MPropertySheet.h"

IMPLEMENT_DYNAMIC(MPropertySheet, CPropertySheet)

MPropertySheet::MPropertySheet() = default;

MPropertySheet::MPropertySheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheet(captionId, parent, firstPage) {}

MPropertySheet::MPropertySheet(LPCTSTR caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage) {}

// Class objects are compared by address, so a page of a derived class with its own run-time class
// does not match.
CPropertyPage* MPropertySheet::FindPage(const CRuntimeClass* pageClass) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPage* page = GetPage(i); page && page->GetRuntimeClass() == pageClass)
            return page;
    return nullptr;
}
