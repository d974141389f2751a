// The 3-D scaling page: the x, y and z limits of a 3-D or contour plot, each automatic at -50000, and the
// current limits of the view that opened the sheet.
#pragma once

#include "sheets/MPreviewPage.h"

#include <array>

class Pg3DScaling : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(Pg3DScaling)
public:
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override { return OnKillActive(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnModify();
    void OnScaleChange();
    void OnGetNewValues();
    DECLARE_MESSAGE_MAP()

private:
    // The six limits as the fields hold them: x min, x max, y min, y max, z min, z max.
    std::array<double, 6> Limits() const;
    bool HasAllEdits() const;
};
