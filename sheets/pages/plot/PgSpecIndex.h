// The spectrum index page: which spectra of each peak a spectrum index plot shows, the time window of its
// chromatogram, the spectra's axis range and their derivative and smoothing.
#pragma once

#include "sheets/MPreviewPage.h"

class DefSpecIndex;

class PgSpecIndex : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSpecIndex)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChangeAndReset() { OnModifiedData(); }
    void OnChangeAndEnable();
    void OnChangeDerivative();
    void OnChangeSmoothing();

    DECLARE_MESSAGE_MAP()

private:
    DefSpecIndex* Index() const;
    void EnableCtrls();
};
