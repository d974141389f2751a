/*
 * Paints an owner-drawn button from the back forwards: face and edge, colour swatch, text, focus
 * rectangle.
 */
#include "platform/framework/ui/controls/ColorButton.h"

#include "platform/win32/Win32.h"

#include <algorithm>

namespace {
constexpr int kSwatchInset = 4; // pixels between the button's edge and the swatch
}

void OnDrawColorButton(CWnd*, DRAWITEMSTRUCT* item, COLORREF color) {
    if (!item || !item->hDC)
        return;
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    bool pushed = item->itemState & ODS_SELECTED;
    bool disabled = item->itemState & ODS_DISABLED;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT swatch = r;
    ::InflateRect(&swatch, -kSwatchInset, -kSwatchInset);
    // The swatch moves by a pixel with the pushed face, and the label, copied from it below, moves
    // too.
    if (pushed)
        ::OffsetRect(&swatch, 1, 1);
    // A button with a text shows a square of the colour before it, so that its label says what it colours.
    char text[64] = "";
    if (item->hwndItem)
        ::GetWindowText(item->hwndItem, text, sizeof text);
    // On a button of 80 by 24 the swatch is 72 by 16 at (4, 4); with a text it shrinks to 16 by
    // 16, and the label starts at x = 24.
    RECT label = swatch;
    if (text[0]) {
        swatch.right = std::min(swatch.right, swatch.left + (swatch.bottom - swatch.top));
        label.left = swatch.right + kSwatchInset;
    }
    // A button too small for a swatch gets only its face and edge.
    if (swatch.right <= swatch.left || swatch.bottom <= swatch.top)
        return;
    // The mask clears the high byte, which in a COLORREF can select palette colours instead of
    // plain RGB.
    HBRUSH fill = ::CreateSolidBrush(color & 0x00FFFFFF);
    ::FillRect(dc, &swatch, fill);
    ::DeleteObject(fill);
    ::FrameRect(dc, &swatch,
                disabled ? ::GetSysColorBrush(COLOR_BTNSHADOW) : (HBRUSH)::GetStockObject(BLACK_BRUSH));
    if (text[0]) {
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        ::DrawText(dc, text, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    if (item->itemState & ODS_FOCUS) {
        RECT focus = r;
        ::InflateRect(&focus, -2, -2);
        ::DrawFocusRect(dc, &focus);
    }
}
