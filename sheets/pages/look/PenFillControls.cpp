/*
 * Exchanges GDI pen and brush structures with dialog controls, so that pages with different
 * control ids can share the code. The ids come in as PenControls or FillControls, and the values
 * live in the caller's LOGPEN, LOGBRUSH or COLORREF; nothing is kept here. The combos must be
 * filled before an exchange can select a line in them, since the line index is the style itself.
 */
#include "sheets/pages/look/PenFillControls.h"

#include "platform/mfc/dialogs/CColorDialog.h"
#include "sheets/MPreviewPage.h"

namespace zvr::sheets {

namespace {

// The lines of the style combos: pen styles PS_SOLID to PS_DASHDOTDOT, hatch styles HS_HORIZONTAL to
// HS_DIAGCROSS, one a line.
constexpr UINT kPenStyleNames = 16477;
constexpr UINT kHatchStyleNames = 16479;

// The fill's solid-or-hatched choice.
constexpr int kSolid = 0;
constexpr int kHatched = 1;

} // namespace

// An empty edit or a negative number fails the unsigned conversion and gives FALSE. 1000 is
// accepted, 1001 is not.
BOOL PenWidthValid(CWnd* page, int widthEdit) {
    BOOL number = FALSE;
    const UINT width = page->GetDlgItemInt(widthEdit, &number, FALSE);
    return number && width <= static_cast<UINT>(kMaxPenWidth);
}

void SetPenWidthSpin(CWnd* page, int spin) {
    if (CWnd* control = page->GetDlgItem(spin))
        control->SendMessage(UDM_SETRANGE32, 0, kMaxPenWidth);
}

// The exchange runs on local copies. A width that is not a number or is out of range ends it by an
// exception before `pen` is touched, so a failed save leaves the pen whole.
void DDX_Pen(CDataExchange* pDX, const PenControls& controls, LOGPEN& pen) {
    int style = static_cast<int>(pen.lopnStyle);
    int width = static_cast<int>(pen.lopnWidth.x);
    DDX_CBIndex(pDX, controls.style, style);
    DDX_Text(pDX, controls.width, width);
    DDV_MinMaxInt(pDX, width, 0, kMaxPenWidth);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The index is -1 when the combo has no selection; the pen then keeps its style.
    if (style >= 0)
        pen.lopnStyle = static_cast<UINT>(style);
    pen.lopnWidth.x = width;
}

// Three brush styles are split over a check and a two-button group. The group's value is the
// button's index, so `solid` must be its first button.
void DDX_Fill(CDataExchange* pDX, const FillControls& controls, LOGBRUSH& brush) {
    int transparent = brush.lbStyle == BS_HOLLOW ? 1 : 0;
    int hatched = brush.lbStyle == BS_HATCHED ? kHatched : kSolid;
    int hatch = static_cast<int>(brush.lbHatch);
    DDX_Check(pDX, controls.transparent, transparent);
    DDX_Radio(pDX, controls.solid, hatched);
    DDX_CBIndex(pDX, controls.hatch, hatch);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The hatch is stored even for a solid or hollow brush, so the combo's choice is still there
    // when the user returns to hatched.
    if (hatch >= 0)
        brush.lbHatch = static_cast<ULONG_PTR>(hatch);
    // The transparent check wins: with it set and the hatched button chosen, the brush becomes
    // BS_HOLLOW, and the next load shows the group as solid.
    brush.lbStyle = transparent ? BS_HOLLOW : hatched == kHatched ? BS_HATCHED : BS_SOLID;
}

void EnableFill(CWnd* page, const FillControls& controls) {
    const BOOL filled = !page->IsDlgButtonChecked(controls.transparent);
    for (int id : {controls.solid, controls.hatched, controls.colour})
        EnableDlgItem(page, id, filled);
    // The hatch combo needs both conditions: a fill that is not transparent and the hatched button
    // chosen.
    EnableDlgItem(page, controls.hatch, filled && page->IsDlgButtonChecked(controls.hatched));
}

void FillPenStyles(CWnd* page, int combo) {
    FillComboLines(page, combo, kPenStyleNames);
}

void FillHatchStyles(CWnd* page, int combo) {
    FillComboLines(page, combo, kHatchStyleNames);
}

BOOL ChooseColour(CWnd* page, int button, COLORREF& colour) {
    CColorDialog dialog(colour, 0, page);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // The colour is stored before the redraw, which paints the button at once, so a button drawn
    // from this value shows the new colour.
    colour = dialog.GetColor();
    if (CWnd* face = page->GetDlgItem(button))
        face->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

} // namespace zvr::sheets
