// The spectra plot and spectra table pages: how the spectra of a plot are labelled, and the title, range,
// spline baseline, smoothing and derivative of the spectra a table lists.
#pragma once

#include "sheets/MPreviewPage.h"

#include "platform/framework/fields/FieldDefs.h"

class DefSpectraPlot;
class DefSpectraTable;

class PgSpectraPlot : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgSpectraPlot)
public:
    // The label settings of a spectra plot (an extract plot's too), as fields of the ids a page gives them.
    struct LabelFieldIds {
        UINT uvParam, massParam, uvContent, massContent;
    };
    static FieldDefs LabelFields(const LabelFieldIds& ids);
    // The label controls of UV spectra, and of mass spectra, which the project's 3-D data brings.
    static constexpr int UVLabelCtrls[] = {17060, 17061, 16969, 16970, 16971, 16956, 16958, 16959};
    static constexpr int MassLabelCtrls[] = {16952, 16951, 16950, 16953, 17024, 16960, 16961, 16973};

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChange();
    void OnLabelChange();
    void OnChangeSplineBase();
    void OnChangeDerivative();
    void OnChangeSmoothing();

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
