// The pages of the spectral comparison plots: peak purity, library match, pattern match and the triple
// plot (chromatogram, contour and spectrum).
#pragma once

#include "sheets/MPreviewPage.h"

class PgPurity : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPurity)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChange() { OnModifiedLook(); }

    DECLARE_MESSAGE_MAP()
};

// The z-plot controls that the match and triple plot pages share: a plot drawn in depth, its grid, angle
// and offset, enabled by the first.
class PgZPlotPage : public MPreviewPage {
    DECLARE_DYNAMIC(PgZPlotPage)
public:
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    using MPreviewPage::MPreviewPage;
    void ExchangeZPlot(CDataExchange* pDX);
    void InitZPlot();
    void EnableZCtrls();
};

class PgMatchPlot : public PgZPlotPage {
    DECLARE_PREVIEW_PAGE(PgMatchPlot)
public:
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnZPlot();

    DECLARE_MESSAGE_MAP()
};

class PgPatternPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPatternPlot)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChangeEnable();

    DECLARE_MESSAGE_MAP()

private:
    void EnableCtrls();
};

class PgTriplePlot : public PgZPlotPage {
    DECLARE_PREVIEW_PAGE(PgTriplePlot)
public:
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChange() { OnModifiedLook(); }
    void OnZPlot();

    DECLARE_MESSAGE_MAP()
};
