// The axis scaling and rotation pages of two-dimensional plots: the limits, automatic flags and
// normalisation of the axes, and the quarter turn of the whole plot. An automatic axis takes its range from
// the data: its limits become -50000, and a single limit of -50000 is automatic on its own.
#pragma once

#include "sheets/MPreviewPage.h"

class DrawDef2D;

class Pg2DScaling : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(Pg2DScaling)
public:
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override { return OnKillActive(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnChange();
    void OnModify();
    void OnScaleChange();
    void OnNormalizeChange();
    void OnGetNewValues();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    DECLARE_MESSAGE_MAP()

private:
    DrawDef2D* Plot() const;
    bool Calibration() const;
    void EnableCtrls();
    // Asks the owner for new limits (or a new normalisation), then lets the automatic axes keep theirs.
    void AskOwner(UINT message);
    // Checks one axis: a range that is not positive is refused with `messageId`, the focus on `maxId`.
    bool AxisAccepted(double minimum, double maximum, UINT messageId, int maxId);
};

class PgRotation : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgRotation)
public:
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChange();
    DECLARE_MESSAGE_MAP()
};
