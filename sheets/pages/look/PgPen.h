// The pens page: the style, width and colour of each named pen of a table or plot, and the background,
// the heading background and the transparency of the whole.
#pragma once

#include "sheets/ChoiceButtons.h"
#include "sheets/DefLook.h"
#include "sheets/MPreviewPage.h"

class PgPen : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgPen)
public:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDataChanged();
    void OnPenColor();
    void OnBkgndColor();
    void OnHeadBkgndColor();
    void OnTransparentBkgnd();
    void OnCurPenChanged(UINT nID);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    ChoiceButtons Buttons();
    // The pen shown, the current pen index taken as 0 when out of range; a scratch pen for a definition
    // without pens.
    LOGPEN& CurrentPen();
    int& CurrentIndex();
    // Leaves out the pens that the definition's class does not draw, moving the current pen off them.
    void DisablePens();
    void EnableCtrls();
    bool Transparent();

    LOGPEN m_scratch{PS_SOLID, {0, 0}, RGB(0, 0, 0)};
    // The definition's current pen while the page shows another, offered one in its place: put back
    // when the page is left, unless a pen was chosen, so that showing the page changes nothing stored.
    int m_storedPen = -1;
};
