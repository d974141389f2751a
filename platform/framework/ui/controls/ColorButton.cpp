#include "platform/framework/ui/controls/ColorButton.h"

#include "platform/win32/Win32.h"

namespace {
constexpr int kSwatchInset = 4; // pixels between the button's edge and the swatch
}

void OnDrawColorButton(CWnd*, DRAWITEMSTRUCT* item, COLORREF color) {
    if (!item || !item->hDC)
        return;
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    bool pushed = item->itemState & ODS_SELECTED;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT swatch = r;
    ::InflateRect(&swatch, -kSwatchInset, -kSwatchInset);
    if (pushed)
        ::OffsetRect(&swatch, 1, 1);
    if (swatch.right <= swatch.left || swatch.bottom <= swatch.top)
        return;
    HBRUSH fill = ::CreateSolidBrush(color & 0x00FFFFFF);
    ::FillRect(dc, &swatch, fill);
    ::DeleteObject(fill);
    bool disabled = item->itemState & ODS_DISABLED;
    ::FrameRect(dc, &swatch,
                disabled ? ::GetSysColorBrush(COLOR_BTNSHADOW) : (HBRUSH)::GetStockObject(BLACK_BRUSH));
    if (item->itemState & ODS_FOCUS) {
        RECT focus = r;
        ::InflateRect(&focus, -2, -2);
        ::DrawFocusRect(dc, &focus);
    }
}
