// LoadBitmap: bitmaps among the resources, and the system's own bitmaps drawn in the system colours.
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Dib.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Resource.h"

namespace {

constexpr int kBox = 13;

// The check boxes in 4 columns and 3 rows of 13-pixel tiles: check boxes (clear, checked, and both
// pushed), radio buttons (the same four), and greyed boxes (indeterminate, disabled clear,
// indeterminate pushed, disabled checked).
void DrawCheckBoxes(HDC dc) {
    // The whole sheet is 4 * 13 = 52 pixels wide and 3 * 13 = 39 high.
    RECT all{0, 0, 4 * kBox, 3 * kBox};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    HPEN markPen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_WINDOWTEXT));
    HPEN greyPen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    const HGDIOBJ oldPen = SelectObject(dc, markPen);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const int x = col * kBox, y = row * kBox;
            const bool pushed = col >= 2 && row < 2;
            const bool disabled = row == 2 && (col == 1 || col == 3);
            // In the first two rows the odd columns are checked; in the last row all but column 1
            // carry a mark.
            const bool checked = row == 2 ? col != 1 : col % 2 == 1;
            const int face = pushed || disabled ? COLOR_BTNFACE : COLOR_WINDOW;
            if (row == 1) {
                // Radio buttons: a sunken circle, a dot when on.
                SelectObject(dc, greyPen);
                SelectObject(dc, GetSysColorBrush(face));
                Ellipse(dc, x, y, x + kBox - 1, y + kBox - 1);
                if (checked) {
                    SelectObject(dc, markPen);
                    SelectObject(dc, GetSysColorBrush(COLOR_WINDOWTEXT));
                    Ellipse(dc, x + 4, y + 4, x + 8, y + 8);
                }
                continue;
            }
            RECT box{x, y, x + kBox, y + kBox};
            // BF_ADJUST shrinks the box to the area inside the edge, so the fill below does not
            // paint over the edge just drawn.
            DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
            FillRect(dc, &box, GetSysColorBrush(face));
            if (checked) {
                // The classic mark: three one-pixel strokes down and up again.
                SelectObject(dc, (row == 2) ? greyPen : markPen);
                // LineTo leaves out its end point, so each stroke covers columns 3 to 9 of the
                // tile, lowest at column 5. Three strokes, each a pixel lower, make the mark three
                // pixels thick.
                for (int i = 0; i < 3; ++i) {
                    MoveToEx(dc, x + 3, y + 5 + i, nullptr);
                    LineTo(dc, x + 5, y + 7 + i);
                    LineTo(dc, x + 10, y + 2 + i);
                }
            }
        }
    }
    // The pens must be out of the DC before they are deleted. The stock brush takes the place of
    // the last system colour brush; those brushes are shared and so are not deleted here.
    SelectObject(dc, oldPen);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(markPen);
    DeleteObject(greyPen);
}

HBITMAP SystemBitmap(UINT id) {
    if (id != OBM_CHECKBOXES) {
        return nullptr;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes a top-down bitmap, with its first row at the top.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4 * kBox, -3 * kBox, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    DrawCheckBoxes(dc);
    // The bitmap is taken out of the DC before the DC goes, as it lives on and is handed to the
    // caller.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

} // namespace

// Without an instance, the name must be an integer id of a system bitmap. With one, the resource
// is looked up, checked as a packed DIB and copied into a new bitmap. Any step that fails gives
// null.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    if (!instance) {
        return IS_INTRESOURCE(name) ? SystemBitmap(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)))
                                    : nullptr;
    }
    HRSRC found = FindResource(instance, name, RT_BITMAP);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes) {
        return nullptr;
    }
    // The resource's size travels with its bytes, so that the parser knows where the data ends.
    const std::span<const BYTE> packed(bytes, SizeofResource(instance, found));
    const auto format = zvr::win32::ParsePackedDib(packed);
    if (!format) {
        return nullptr;
    }
    HDC screen = CreateCompatibleDC(nullptr);
    // A packed DIB begins with its header and colour table; the pixels follow directly, InfoSize()
    // bytes in.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes);
    HBITMAP bitmap =
        CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, bytes + format->InfoSize(), info, DIB_RGB_COLORS);
    DeleteDC(screen);
    return bitmap;
}
