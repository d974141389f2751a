// The chromatogram options page: what a chromatogram plot shows besides its curves (baselines, markers,
// names, times, gradient, flow) and the tick marks it draws along the time axis.
#pragma once

#include "sheets/MPreviewPage.h"

class PgChrom : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgChrom)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnChange();
    void OnChangeEnable();
    DECLARE_MESSAGE_MAP()

private:
    void EnableCtrls();
};
