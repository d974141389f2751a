// The spectra plot and spectra table pages: how the spectra of a plot are labelled, and the range,
// interval, smoothing and derivative of the spectra a table lists.
#pragma once

#include "sheets/MPreviewPage.h"

class DefSpectraPlot;
class DefSpectraTable;

class PgSpectraPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSpectraPlot)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChange();
    void OnLabelChange();

    DECLARE_MESSAGE_MAP()

private:
    DefSpectraPlot* Plot() const;
    void EnableCtrls();
};

class PgSpectraTable : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSpectraTable)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChange();
    void OnChangeReset();
    void OnChangeEditor() { OnModifiedData(); }
    void OnChangeDerivative();
    void OnChangeSmoothing();

    DECLARE_MESSAGE_MAP()

private:
    DefSpectraTable* Table() const;
    // Whether smoothing was switched on for a derivative rather than by the user; the table does not
    // store it, so it lasts while the sheet is open.
    int m_autoSmoothing = 0;
};
