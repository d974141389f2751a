// MPropertySheet: the framework's property sheet, the base of the library's own sheets. It is the
// MFC-layer sheet with the framework's construction: a caption, a parent window and the first page shown.
#pragma once

#include "platform/mfc/dialogs/CPropertySheet.h"

class MPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(MPropertySheet)
public:
    MPropertySheet(UINT captionId, CWnd* parent, UINT firstPage);
    MPropertySheet(LPCTSTR caption, CWnd* parent, UINT firstPage);

    // The first page of exactly that class; null when there is none.
    CPropertyPage* FindPage(const CRuntimeClass* pageClass) const;

protected:
    MPropertySheet();
};
