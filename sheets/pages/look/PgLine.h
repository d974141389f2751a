// The line object page: the line's pen (style, width, colour), the background that shows in the gaps of a
// broken line (or none), and the line's direction.
#pragma once

#include "sheets/MPreviewPage.h"

class DefLine;

class PgLine : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgLine)
public:
    BOOL OnSetActive() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDataChanged();
    void OnStyleChanged();
    void OnTransparentBkgnd();
    void OnPenColor();
    void OnBkgndColor();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    DECLARE_MESSAGE_MAP()

private:
    DefLine* Line() const;
    void EnableCtrls();
    void EnableBkgndColor();
};
