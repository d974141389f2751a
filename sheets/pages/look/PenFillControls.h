// The pen and fill controls that the pens, line, rectangle and bars pages share: a pen's style combo and
// width edit, a fill shown as a transparent check and a solid-or-hatched choice with its hatch combo, and the
// colour buttons that open the colour dialog.
#pragma once

#include "platform/win32/gdi/Gdi.h"

class CDataExchange;
class CWnd;

namespace zvr::sheets {

// The controls of one pen: the style combo (its line index is the style) and the width edit.
struct PenControls {
    int style;
    int width;
};

// The controls of one fill: the transparent check, the solid (0) and hatched (1) buttons of one group,
// the hatch combo (its line index is the hatch style) and the colour button.
struct FillControls {
    int transparent;
    int solid;
    int hatched;
    int hatch;
    int colour;
};

// Whether the width edit holds a width the exchange accepts, so that a change can be saved at once without
// a message interrupting the typing.
BOOL PenWidthValid(CWnd* page, int widthEdit);
// Gives the spin of the width edit the widths accepted.
void SetPenWidthSpin(CWnd* page, int spin);

// Exchanges the style and the width (0 to kMaxPenWidth) of `pen`; a style the combo does not offer stays as
// it is.
void DDX_Pen(CDataExchange* pDX, const PenControls& controls, LOGPEN& pen);
// Exchanges `brush`: solid (BS_SOLID), hollow (BS_HOLLOW, the transparent check) or hatched (BS_HATCHED
// with the combo's hatch style).
void DDX_Fill(CDataExchange* pDX, const FillControls& controls, LOGBRUSH& brush);
// The fill's controls enabled as the transparent check and the hatched choice allow.
void EnableFill(CWnd* page, const FillControls& controls);

// Fills an empty style or hatch combo with its lines.
void FillPenStyles(CWnd* page, int combo);
void FillHatchStyles(CWnd* page, int combo);

// The colour dialog on `colour`, owned by the page; on OK the colour is stored and the button redrawn.
// TRUE when a colour was chosen.
BOOL ChooseColour(CWnd* page, int button, COLORREF& colour);

// Pen widths a page accepts, in the definition's units.
constexpr int kMaxPenWidth = 1000;

} // namespace zvr::sheets
