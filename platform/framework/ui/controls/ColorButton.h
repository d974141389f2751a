// Colour buttons: owner-drawn push buttons whose face shows a colour, as the pages draw them on
// WM_DRAWITEM.
#pragma once

#include "platform/mfc/windows/CWnd.h"

// Paints the button of `item` as a push button (sunken while pushed) with a swatch of `color` inside,
// framed in black, or in grey while the button is disabled; a button with a text shows a square swatch
// and its text beside it. A focused button gets its focus rectangle.
void OnDrawColorButton(CWnd* pWnd, DRAWITEMSTRUCT* item, COLORREF color);
