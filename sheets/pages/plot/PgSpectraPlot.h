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
    // The label controls, which an extract plot's page has too: the labels' check; for UV spectra and for
    // mass spectra each the content, the placement (one radio group: the title, the largest peak, every
    // maximum) and the threshold.
    enum LabelCtrlIds : int {
        kLabels = 16955,
        kUVContentLabel = 17060,
        kUVContentCombo = 17061,
        kUVPlacement = 16969,
        kUVPlacementLargest = 16970,
        kUVPlacementEvery = 16971,
        kUVParamLabel = 16956,
        kUVParamEdit = 16958,
        kUVParamSpin = 16959,
        kMassContentLabel = 16953,
        kMassContentCombo = 17024,
        kMassPlacement = 16952,
        kMassPlacementLargest = 16951,
        kMassPlacementEvery = 16950,
        kMassParamLabel = 16960,
        kMassParamEdit = 16961,
        kMassParamSpin = 16973,
    };
    // The label controls of UV spectra, and of mass spectra, which the project's 3-D data brings.
    static constexpr int UVLabelCtrls[] = {kUVContentLabel,     kUVContentCombo,   kUVPlacement,
                                           kUVPlacementLargest, kUVPlacementEvery, kUVParamLabel,
                                           kUVParamEdit,        kUVParamSpin};
    static constexpr int MassLabelCtrls[] = {kMassPlacement,    kMassPlacementLargest, kMassPlacementEvery,
                                             kMassContentLabel, kMassContentCombo,     kMassParamLabel,
                                             kMassParamEdit,    kMassParamSpin};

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
