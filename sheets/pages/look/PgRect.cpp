#include "sheets/pages/look/PgRect.h"

#include "platform/datamodel/definitions/DefShape.h"
#include "platform/framework/ui/controls/ColorButton.h"
#include "sheets/pages/look/PenFillControls.h"

using namespace zvr::sheets;

IMPLEMENT_PREVIEW_PAGE(PgRect, 16498)

namespace {

constexpr PenControls kPen{16500, 16503};
constexpr int kWidthSpin = 16505;
constexpr int kPenColour = 16507;
constexpr FillControls kFill{16511, 16515, 16517, 16519, 16513};

// Every control the exchange needs: a template that lacks one is exchanged with nothing.
constexpr int kExchanged[] = {kPen.style,  kPen.width,    kWidthSpin,  kPenColour,  kFill.transparent,
                              kFill.solid, kFill.hatched, kFill.hatch, kFill.colour};

} // namespace

BEGIN_MESSAGE_MAP(PgRect, MPreviewPage)
ON_CBN_SELCHANGE(kPen.style, OnDataChanged)
ON_CBN_SELCHANGE(kFill.hatch, OnDataChanged)
ON_EN_CHANGE(kPen.width, OnDataChanged)
ON_BN_CLICKED(kPenColour, OnPenColor)
ON_BN_CLICKED(kFill.colour, OnFillColor)
ON_BN_CLICKED(kFill.transparent, OnTransparentFill)
ON_BN_CLICKED(kFill.solid, OnTransparentFill)
ON_BN_CLICKED(kFill.hatched, OnTransparentFill)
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
    for (int id : kExchanged)
        if (!GetDlgItem(id))
            return;
    DDX_Pen(pDX, kPen, rect->m_pen);
    DDX_Fill(pDX, kFill, rect->m_brush);
}

BOOL PgRect::OnInitDialog() {
    FillPenStyles(this, kPen.style);
    FillHatchStyles(this, kFill.hatch);
    MPreviewPage::OnInitDialog();
    SetPenWidthSpin(this, kWidthSpin);
    EnableFill(this, kFill);
    return TRUE;
}

BOOL PgRect::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

// A width being typed is taken once it is one the exchange accepts, so no message interrupts the typing.
void PgRect::OnDataChanged() {
    if (PenWidthValid(this, kPen.width))
        UpdateData(TRUE);
    SetModified(TRUE);
    UpdatePreview();
}

void PgRect::OnTransparentFill() {
    OnDataChanged();
    EnableFill(this, kFill);
}

void PgRect::OnPenColor() {
    if (DefRect* rect = Rect(); rect && ChooseColour(this, kPenColour, rect->m_pen.lopnColor))
        OnDataChanged();
}

void PgRect::OnFillColor() {
    if (DefRect* rect = Rect(); rect && ChooseColour(this, kFill.colour, rect->m_brush.lbColor))
        OnDataChanged();
}

void PgRect::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const DefRect* rect = Rect();
    if (rect && nIDCtl == kPenColour)
        OnDrawColorButton(this, lpDrawItemStruct, rect->m_pen.lopnColor);
    else if (rect && nIDCtl == kFill.colour)
        OnDrawColorButton(this, lpDrawItemStruct, rect->m_brush.lbColor);
    else
        MPreviewPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
