/*
 * Keeps a rectangle definition's pen and brush in step with the page's controls. Style, width and
 * fill changes meet in OnDataChanged, which runs the exchange and redraws the preview; a chosen
 * colour ends there too. The handlers reach the definition through Rect(), which gives null when
 * it is not a rectangle, and nothing is then exchanged or coloured.
 */
#include "sheets/pages/look/PgRect.h"

#include "platform/datamodel/definitions/DefShape.h"
#include "platform/framework/ui/controls/ColorButton.h"
#include "sheets/pages/look/PenFillControls.h"

using namespace zvr::sheets;

IMPLEMENT_PREVIEW_PAGE(PgRect, 16498)

namespace {

constexpr PenControls kRectPen{16500, 16503};
constexpr int kRectWidthSpin = 16505;
constexpr int kRectPenColour = 16507;
constexpr FillControls kRectFill{16511, 16515, 16517, 16519, 16513};

// Every control the exchange needs: a template that lacks one is exchanged with nothing.
constexpr int kRectExchanged[] = {kRectPen.style,    kRectPen.width,        kRectWidthSpin,
                                  kRectPenColour,    kRectFill.transparent, kRectFill.solid,
                                  kRectFill.hatched, kRectFill.hatch,       kRectFill.colour};

} // namespace

BEGIN_MESSAGE_MAP(PgRect, MPreviewPage)
ON_CBN_SELCHANGE(kRectPen.style, OnDataChanged)
ON_CBN_SELCHANGE(kRectFill.hatch, OnDataChanged)
ON_EN_CHANGE(kRectPen.width, OnDataChanged)
ON_BN_CLICKED(kRectPenColour, OnPenColor)
ON_BN_CLICKED(kRectFill.colour, OnFillColor)
ON_BN_CLICKED(kRectFill.transparent, OnTransparentFill)
ON_BN_CLICKED(kRectFill.solid, OnTransparentFill)
ON_BN_CLICKED(kRectFill.hatched, OnTransparentFill)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

DefRect* PgRect::Rect() const {
    return DYNAMIC_DOWNCAST(DefRect, m_pDef);
}

void PgRect::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    DefRect* rect = Rect();
    if (!rect)
        return;
    for (int id : kRectExchanged)
        if (!GetDlgItem(id))
            return;
    DDX_Pen(pDX, kRectPen, rect->m_pen);
    DDX_Fill(pDX, kRectFill, rect->m_brush);
}

BOOL PgRect::OnInitDialog() {
    // The lists are filled before the base call, because MFC's dialog initialization runs the
    // first exchange and a style can only be selected once it is listed.
    FillPenStyles(this, kRectPen.style);
    FillHatchStyles(this, kRectFill.hatch);
    MPreviewPage::OnInitDialog();
    SetPenWidthSpin(this, kRectWidthSpin);
    // Comes after the first exchange, so that the fill controls are enabled by what has been
    // loaded.
    EnableFill(this, kRectFill);
    return TRUE;
}

BOOL PgRect::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

// A width being typed is taken once it is one the exchange accepts, so no message interrupts the typing.
void PgRect::OnDataChanged() {
    if (PenWidthValid(this, kRectPen.width))
        UpdateData(TRUE);
    // Runs for a width not yet valid as well; the preview then still draws the last values taken.
    SetModified(TRUE);
    UpdatePreview();
}

// Serves all three fill buttons: the choice is stored first, then the controls that depend on it
// are enabled.
void PgRect::OnTransparentFill() {
    OnDataChanged();
    EnableFill(this, kRectFill);
}

void PgRect::OnPenColor() {
    if (DefRect* rect = Rect(); rect && ChooseColour(this, kRectPenColour, rect->m_pen.lopnColor))
        OnDataChanged();
}

void PgRect::OnFillColor() {
    if (DefRect* rect = Rect(); rect && ChooseColour(this, kRectFill.colour, rect->m_brush.lbColor))
        OnDataChanged();
}

void PgRect::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const DefRect* rect = Rect();
    // Without a rectangle there is no colour to paint, so the colour buttons then go to the base
    // class like any other control.
    if (rect && nIDCtl == kRectPenColour)
        OnDrawColorButton(this, lpDrawItemStruct, rect->m_pen.lopnColor);
    else if (rect && nIDCtl == kRectFill.colour)
        OnDrawColorButton(this, lpDrawItemStruct, rect->m_brush.lbColor);
    else
        MPreviewPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
