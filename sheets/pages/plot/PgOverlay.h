// The overlay page: how several traces share one plot (one trace, stacked, or overlaid and then
// optionally drawn as a z-plot with its angle and offset), with the chromatogram's tick-mark and
// gradient options and the dissolution plot's series grouping for those kinds only.
#pragma once

#include "sheets/MPreviewPage.h"

class PgOverlay : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgOverlay)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnChange();
    void OnZPlot();
    void OnEnable();
    void OnDissChange();
    DECLARE_MESSAGE_MAP()

private:
    void RemoveCtrls();
    void EnableOverlayCtrls();
    void EnableZCtrls();
    BOOL IsChecked(int id) const;
    BOOL IsChrom() const;
    BOOL IsDissolution() const;
};
