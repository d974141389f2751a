// The peak label page: what is written at the peaks of a chromatogram plot, where the label stands and how
// the baseline ends are marked. It also edits the chromatogram a spectrum index plot holds.
#pragma once

#include "sheets/MPreviewPage.h"

class DefChrom;

class PgPeakLabels : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPeakLabels)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    // The largest marker size the page takes.
    static constexpr int kMaxMarkerSize = 1000;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChange() { OnModifiedLook(); }
    void OnChangeEnable();

    DECLARE_MESSAGE_MAP()

private:
    DefChrom* Chrom() const;
    void EnableCtrls();
};
