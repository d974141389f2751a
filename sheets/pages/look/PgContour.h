// The contour levels page of contour and three-dimensional plots: the number of levels and their spacing,
// the low and high cut-offs (each automatic or fixed), the level legend, and for a 3-D plot its view angle,
// depth and axis options. A change of the levels recomputes the definition's cut-offs at once.
#pragma once

#include "sheets/MPreviewPage.h"

class DefContour;
class FieldDef;

class PgContour : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgContour)
public:
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnOK() override;
    BOOL OnWizardFinish() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnChange();
    void OnChangeAndEnable();
    void OnChangeAndRecalc();
    void OnUpdateLow();
    void OnUpdateHigh();

    DECLARE_MESSAGE_MAP()

private:
    DefContour* Contour() const;
    BOOL Is3D() const;
    const FieldDef* Field(UINT id) const;
    void EnableControls();
    // After the automatic check of cut-off `which` (0 low, 1 high) changed: the definition recomputes, and
    // a checked cut-off takes the automatic value, shown in its edit.
    void UpdateCutoff(int which);
    // Cut-off `which`, when automatic, takes the definition's default value and shows it.
    void ShowAutomatic(int which);
    void ShowField(int control, UINT field);
};
