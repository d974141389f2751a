// The text object page: the text of a free text object on a report page and its alignment.
#pragma once

#include "sheets/MPreviewPage.h"

class PgText : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgText)
public:
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDataChanged();

    DECLARE_MESSAGE_MAP()
};
