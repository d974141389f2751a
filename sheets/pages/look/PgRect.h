// The rectangle object page: the outline pen (style, width, colour) and the fill (solid, hatched with a
// hatch style, or transparent, and its colour).
#pragma once

#include "sheets/MPreviewPage.h"

class DefRect;

class PgRect : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgRect)
public:
    BOOL OnSetActive() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDataChanged();
    void OnTransparentFill();
    void OnPenColor();
    void OnFillColor();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    DECLARE_MESSAGE_MAP()

private:
    DefRect* Rect() const;
};
