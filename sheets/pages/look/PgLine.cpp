/*
 * Edits the pen, background and direction of a line object directly in its definition. Most
 * handlers end in OnDataChanged, which stores the controls when the width is valid, marks the page
 * and updates the preview. The enabling methods read the definition and not the controls, so they
 * have to run after the data is stored.
 */
#include "sheets/pages/look/PgLine.h"

#include "platform/datamodel/definitions/DefShape.h"
#include "platform/framework/ui/controls/ColorButton.h"
#include "sheets/pages/look/PenFillControls.h"

using namespace zvr::sheets;

IMPLEMENT_PREVIEW_PAGE(PgLine, 16472)

namespace {

constexpr PenControls kLinePen{16474, 16476};
constexpr int kLineWidthSpin = 16478;
constexpr int kLinePenColour = 16480;
constexpr int kLineTransparent = 16482;
constexpr int kBkgndColour = 16485;
constexpr int kBkgndLabel = 16496;
// The direction's radio group, in the order of DefLine::Direction.
constexpr int kDirections[] = {16487, 16489, 16492, 16494};

// Every control the exchange needs: a template that lacks one is exchanged with nothing.
constexpr int kLineExchanged[] = {kLinePen.style, kLinePen.width, kLineTransparent, kLineWidthSpin,
                                  kLinePenColour, kBkgndColour,   kDirections[0],   kDirections[1],
                                  kDirections[2], kDirections[3], kBkgndLabel};

} // namespace

BEGIN_MESSAGE_MAP(PgLine, MPreviewPage)
ON_CBN_SELCHANGE(kLinePen.style, OnStyleChanged)
ON_EN_CHANGE(kLinePen.width, OnDataChanged)
ON_BN_CLICKED(kDirections[0], OnDataChanged)
ON_BN_CLICKED(kDirections[1], OnDataChanged)
ON_BN_CLICKED(kDirections[2], OnDataChanged)
ON_BN_CLICKED(kDirections[3], OnDataChanged)
ON_BN_CLICKED(kLinePenColour, OnPenColor)
ON_BN_CLICKED(kBkgndColour, OnBkgndColor)
ON_BN_CLICKED(kLineTransparent, OnTransparentBkgnd)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

DefLine* PgLine::Line() const {
    // Null when there is no definition or it is not a line; the methods below then leave the data
    // alone.
    return DYNAMIC_DOWNCAST(DefLine, m_pDef);
}

void PgLine::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    DefLine* line = Line();
    if (!line)
        return;
    for (int id : kLineExchanged)
        if (!GetDlgItem(id))
            return;
    DDX_Pen(pDX, kLinePen, line->m_pen);
    DDX_Check(pDX, kLineTransparent, line->m_transparent);
    DDX_RadioChoice(pDX, kDirections[0], line->m_direction);
}

BOOL PgLine::OnInitDialog() {
    // The style list has to be filled before the base class initialises the page, because the
    // first exchange selects the pen's style in it.
    FillPenStyles(this, kLinePen.style);
    MPreviewPage::OnInitDialog();
    SetPenWidthSpin(this, kLineWidthSpin);
    // Follows the base initialisation, so the controls already exist when their states are set.
    EnableCtrls();
    return TRUE;
}

BOOL PgLine::OnSetActive() {
    return SetActiveWith(PSWIZB_FINISH);
}

void PgLine::EnableCtrls() {
    const DefLine* line = Line();
    // A solid line has no gaps for a background to show in, so the background controls serve the
    // other styles only.
    const BOOL broken = line && line->m_pen.lopnStyle != PS_SOLID;
    EnableDlgItem(this, kLineTransparent, broken);
    EnableDlgItem(this, kBkgndLabel, broken);
    EnableBkgndColor();
}

void PgLine::EnableBkgndColor() {
    const DefLine* line = Line();
    // A dashed line with the transparent box clear enables the colour; checking the box or
    // choosing a solid line disables it.
    EnableDlgItem(this, kBkgndColour, line && line->m_pen.lopnStyle != PS_SOLID && !line->m_transparent);
}

// A width being typed is taken once it is one the exchange accepts, so no message interrupts the typing.
void PgLine::OnDataChanged() {
    if (PenWidthValid(this, kLinePen.width))
        UpdateData(TRUE);
    // Done even when the width is not yet valid: the page counts as changed while the definition
    // keeps its previous pen.
    SetModified(TRUE);
    UpdatePreview();
}

void PgLine::OnStyleChanged() {
    // Stores the new style first, since EnableCtrls judges the line by the pen in the definition.
    OnDataChanged();
    EnableCtrls();
}

void PgLine::OnTransparentBkgnd() {
    // The same order applies here: the flag must be stored before the colour button's state is
    // derived from it.
    OnDataChanged();
    EnableBkgndColor();
}

void PgLine::OnPenColor() {
    // The dialog receives the definition's own colour, so a confirmed choice is already stored
    // when OnDataChanged runs.
    if (DefLine* line = Line(); line && ChooseColour(this, kLinePenColour, line->m_pen.lopnColor))
        OnDataChanged();
}

void PgLine::OnBkgndColor() {
    if (DefLine* line = Line(); line && ChooseColour(this, kBkgndColour, line->m_backColor))
        OnDataChanged();
}

void PgLine::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const DefLine* line = Line();
    // Both colours are read from the definition at drawing time. Other controls, and a page
    // without a line, go to the base class.
    if (line && nIDCtl == kLinePenColour)
        OnDrawColorButton(this, lpDrawItemStruct, line->m_pen.lopnColor);
    else if (line && nIDCtl == kBkgndColour)
        OnDrawColorButton(this, lpDrawItemStruct, line->m_backColor);
    else
        MPreviewPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
