// The flat device-context functions: find the DC, check the arguments, call the core or its back end.
#include "platform/win32/gdi/Gdi.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Dib.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <limits>

using namespace zvr::win32;

namespace {

// The result may be null, so each caller tests it before using the DC; OnDc does that test for the
// one-line functions.
DeviceContext* Dc(HDC hdc) {
    return DeviceContext::FromHandle(hdc);
}

// Runs f on the DC behind hdc; `failed` for a handle that is no DC.
template <class R, class F> R OnDc(HDC hdc, R failed, F f) {
    DeviceContext* dc = Dc(hdc);
    // R is deduced from `failed`, so the type of the failure value fixes the type of the result.
    // The cast lets lambdas returning bool, a number or a handle share this helper.
    return dc ? static_cast<R>(f(*dc)) : failed;
}

// A raw BITMAPINFO carries no length; only what its own header announces is read.
constexpr size_t kUnknownLength = std::numeric_limits<size_t>::max();

bool UsesSource(DWORD rop) {
    // Bits 16 to 23 hold the operation's truth table, with pattern, source and destination as a
    // three-bit index. Entries that differ in the source alone lie two bits apart, so shifting by
    // two and comparing under 0x33 shows whether the source matters. SRCCOPY has 0xCC: 0x33 ^ 0xCC
    // = 0xFF, which leaves 0x33, so it does. PATCOPY has 0xF0: 0x3C ^ 0xF0 = 0xCC, which leaves 0,
    // so it does not.
    const DWORD index = rop >> 16 & 0xFF;
    return ((index >> 2) ^ index) & 0x33;
}

// FillRect and friends accept a system colour index plus one in place of a brush.
HBRUSH ResolveBrush(HBRUSH brush) {
    // Zero lies outside the range tested, so a null brush passes through unchanged, and so does a
    // real handle above the range. COLOR_WINDOW + 1 becomes the brush for COLOR_WINDOW.
    const auto value = reinterpret_cast<UINT_PTR>(brush);
    return value > 0 && value <= COLOR_MENUBAR + 1 ? GetSysColorBrush(static_cast<int>(value - 1)) : brush;
}

// Pattern blits with a brush selected around them, as the user-interface painters do.
bool PatBltWith(DeviceContext& dc, HBRUSH brush, const std::vector<RECT>& rects, DWORD rop) {
    const HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(brush));
    // Without a previous object the selection failed; nothing has been drawn and there is nothing
    // to put back.
    if (!old) {
        return false;
    }
    bool drawn = true;
    for (const RECT& r : rects) {
        // An empty or reversed rectangle is skipped and does not count as a failure, so an empty
        // list also yields true.
        if (r.right > r.left && r.bottom > r.top) {
            // The blit stands left of && so that it still runs after an earlier one has failed;
            // swapping the operands would drop the remaining rectangles.
            drawn = dc.Backend().PatBlt(dc, r, rop) && drawn;
        }
    }
    // The caller's brush must be out of the DC before this returns, because DrawFocusRect deletes
    // its brush right afterwards.
    dc.SelectObject(old);
    return drawn;
}

// The top and bottom strips take the full width, and the side strips are shortened by `width` at
// both ends, so that no corner is covered twice; under an inverting operation a second pass would
// undo the first. {0, 0, 10, 6} with width 1 gives {0, 0, 10, 1}, {0, 5, 10, 6}, {0, 1, 1, 5} and
// {9, 1, 10, 5}.
std::vector<RECT> FrameRects(const RECT& r, int width) {
    return {RECT{r.left, r.top, r.right, r.top + width}, RECT{r.left, r.bottom - width, r.right, r.bottom},
            RECT{r.left, r.top + width, r.left + width, r.bottom - width},
            RECT{r.right - width, r.top + width, r.right, r.bottom - width}};
}

// A DIB for drawing: the parsed header with a view of the bits the header announces.
struct CheckedDib {
    DibFormat format;
    DibSource source;
};

// Yields nothing when the bits are null or the header does not parse, so callers have a single
// test to make for both.
std::optional<CheckedDib> CheckDib(DeviceContext& dc, const void* bits, const BITMAPINFO* info, UINT usage) {
    if (!bits) {
        return std::nullopt;
    }
    // The DC's palette goes along because a DIB_PAL_COLORS table holds indices into it instead of
    // colours.
    auto format = ParseDib(info, kUnknownLength, usage, dc.SelectedPaletteEntries());
    if (!format) {
        return std::nullopt;
    }
    // This reads sizes out of *format, so it has to come before the move in the return statement.
    DibSource source{info, format->InfoSize(), static_cast<const BYTE*>(bits), format->imageSize, usage};
    return CheckedDib{std::move(*format), source};
}

// a + b, stopping at the ends of the 32-bit range instead of wrapping.
LONG Add(std::int64_t a, std::int64_t b) {
    // The addition is done in 64 bits, where these operands do not overflow, and narrowed after
    // the clamp. Add(INT32_MAX, 10) stays INT32_MAX.
    return static_cast<LONG>(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// Turns a position and an extent into edges. A negative extent is kept as a reversed rectangle: x
// 10 with width -4 gives left 10 and right 6. The 64-bit parameters take DWORD sizes and computed
// row numbers without narrowing them first.
RECT Span(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    return RECT{Add(x, 0), Add(y, 0), Add(x, width), Add(y, height)};
}

// Clips a source rectangle (picture coordinates) to the picture, and the destination in proportion, so
// nothing outside the caller's bits is read.
bool ClipSource(RECT& src, RECT& dest, LONG width, LONG height) {
    // A reversed source is refused here, while a reversed destination is allowed: its scale below
    // turns negative and the cut edges still move inwards.
    if (src.right <= src.left || src.bottom <= src.top) {
        return false;
    }
    const RECT inside{std::max<LONG>(src.left, 0), std::max<LONG>(src.top, 0), std::min(src.right, width),
                      std::min(src.bottom, height)};
    if (inside.right <= inside.left || inside.bottom <= inside.top) {
        return false;
    }
    // Destination units per source unit, taken from the unclipped rectangles. The subtraction is
    // done in double because the difference of two 32-bit edges may not fit in 32 bits.
    const double sx = (double(dest.right) - dest.left) / (double(src.right) - src.left);
    const double sy = (double(dest.bottom) - dest.top) / (double(src.bottom) - src.top);
    const auto scaled = [](double v) { return static_cast<std::int64_t>(std::llround(v)); };
    // Each destination edge moves by the scaled amount cut from the matching source edge. Source x
    // from -10 to 90, destination x from 0 to 200 and a picture 80 wide give a scale of 2: 10
    // units cut on each side move the destination to 20 and 180.
    dest = RECT{Add(dest.left, scaled((double(inside.left) - src.left) * sx)),
                Add(dest.top, scaled((double(inside.top) - src.top) * sy)),
                Add(dest.right, -scaled((double(src.right) - inside.right) * sx)),
                Add(dest.bottom, -scaled((double(src.bottom) - inside.bottom) * sy))};
    // Stored last, since the destination edges above are computed from the unclipped source.
    src = inside;
    return true;
}

} // namespace

// ---- Device contexts

HDC CreateCompatibleDC(HDC hdc) {
    // Null is accepted, but any other handle must name a DC. Beyond this check hdc has no
    // influence on the memory DC that is created.
    if (hdc && !Dc(hdc)) {
        return nullptr;
    }
    return CreateMemoryDC();
}

BOOL DeleteDC(HDC hdc) {
    return DeviceContext::Delete(hdc);
}

int SaveDC(HDC hdc) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.SaveDC(); });
}

BOOL RestoreDC(HDC hdc, int savedDC) {
    return OnDc(hdc, FALSE, [&](DeviceContext& dc) { return dc.RestoreDC(savedDC); });
}

int GetDeviceCaps(HDC hdc, int index) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.Caps(index); });
}

int StartPage(HDC hdc) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.Backend().StartPage(dc); });
}

int EndPage(HDC hdc) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.Backend().EndPage(dc); });
}

int EndDoc(HDC hdc) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.Backend().EndDoc(dc); });
}

// ---- Mapping

int SetMapMode(HDC hdc, int mode) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.SetMapMode(mode); });
}

int GetMapMode(HDC hdc) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.Current().mapMode; });
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
    return OnDc(hdc, FALSE, [&](DeviceContext& dc) { return dc.SetWindowExt(x, y, old); });
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
    return OnDc(hdc, FALSE, [&](DeviceContext& dc) { return dc.SetViewportExt(x, y, old); });
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return OnDc(hdc, FALSE, [&](DeviceContext& dc) { return dc.SetWindowOrg(x, y, old); });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return OnDc(hdc, FALSE, [&](DeviceContext& dc) { return dc.SetViewportOrg(x, y, old); });
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return FALSE;
    }
    // The offset is added to the origin in force: from (10, 20), an offset of (5, -5) asks for
    // (15, 15).
    const POINT org = dc->Current().windowOrg;
    return dc->SetWindowOrg(org.x + dx, org.y + dy, old);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return FALSE;
    }
    const POINT org = dc->Current().viewportOrg;
    return dc->SetViewportOrg(org.x + dx, org.y + dy, old);
}

BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old) {
    DeviceContext* dc = Dc(hdc);
    // Zero denominators are turned away here because the integer divisions below would be
    // undefined for them.
    if (!dc || xDenom == 0 || yDenom == 0) {
        return FALSE;
    }
    const SIZE ext = dc->Current().windowExt;
    // Multiplying before dividing keeps the precision: an extent of 100 scaled by 1/3 becomes 33,
    // while 1/3 taken first would be 0.
    return dc->SetWindowExt(ext.cx * xNum / xDenom, ext.cy * yNum / yDenom, old);
}

BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || xDenom == 0 || yDenom == 0) {
        return FALSE;
    }
    const SIZE ext = dc->Current().viewportExt;
    // As with the window extent, the product comes first and the quotient is cut towards zero: 300
    // scaled by 2/4 becomes 150.
    return dc->SetViewportExt(ext.cx * xNum / xDenom, ext.cy * yNum / yDenom, old);
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE size) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !size) {
        return FALSE;
    }
    *size = dc->Current().windowExt;
    return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE size) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !size) {
        return FALSE;
    }
    *size = dc->Current().viewportExt;
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT point) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !point) {
        return FALSE;
    }
    *point = dc->Current().windowOrg;
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT point) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !point) {
        return FALSE;
    }
    *point = dc->Current().viewportOrg;
    return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    DeviceContext* dc = Dc(hdc);
    // A null array is acceptable when there is nothing to convert; the loop then does not run and
    // the call succeeds.
    if (!dc || (count > 0 && !points)) {
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        points[i] = dc->LPtoDP(points[i]);
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || (count > 0 && !points)) {
        return FALSE;
    }
    // The points are replaced in place, so a caller that still needs the device values must keep a
    // copy.
    for (int i = 0; i < count; ++i) {
        points[i] = dc->DPtoLP(points[i]);
    }
    return TRUE;
}

// ---- Attributes

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    return OnDc(hdc, HGDIOBJ{}, [&](DeviceContext& dc) { return dc.SelectObject(obj); });
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return nullptr;
    }
    // The five object types the state holds by handle are answered; any other type, regions
    // included, gives null.
    const DeviceContext::State& s = dc->Current();
    switch (type) {
    case OBJ_PEN: return s.pen.Get();
    case OBJ_BRUSH: return s.brush.Get();
    case OBJ_FONT: return s.font.Get();
    case OBJ_BITMAP: return s.bitmap.Get();
    case OBJ_PAL: return s.palette.Get();
    default: return nullptr;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    // Zero would be a valid colour, black, so failure is reported as CLR_INVALID, here and in the
    // other colour functions.
    return OnDc(hdc, CLR_INVALID, [&](DeviceContext& dc) { return dc.SetTextColor(color); });
}

COLORREF GetTextColor(HDC hdc) {
    return OnDc(hdc, CLR_INVALID, [&](DeviceContext& dc) { return dc.Current().textColor; });
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return OnDc(hdc, CLR_INVALID, [&](DeviceContext& dc) { return dc.SetBkColor(color); });
}

COLORREF GetBkColor(HDC hdc) {
    return OnDc(hdc, CLR_INVALID, [&](DeviceContext& dc) { return dc.Current().bkColor; });
}

int SetBkMode(HDC hdc, int mode) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.SetBkMode(mode); });
}

int GetBkMode(HDC hdc) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.Current().bkMode; });
}

UINT SetTextAlign(HDC hdc, UINT align) {
    // An alignment of 0 means left and top, so it cannot serve as the failure value.
    return OnDc(hdc, CLR_INVALID, [&](DeviceContext& dc) { return dc.SetTextAlign(align); });
}

UINT GetTextAlign(HDC hdc) {
    return OnDc(hdc, CLR_INVALID, [&](DeviceContext& dc) { return dc.Current().textAlign; });
}

int SetROP2(HDC hdc, int rop2) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.SetROP2(rop2); });
}

int GetROP2(HDC hdc) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.Current().rop2; });
}

int SetPolyFillMode(HDC hdc, int mode) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.SetPolyFillMode(mode); });
}

int GetPolyFillMode(HDC hdc) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.Current().polyFillMode; });
}

int SetStretchBltMode(HDC hdc, int mode) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.SetStretchBltMode(mode); });
}

int GetStretchBltMode(HDC hdc) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.Current().stretchBltMode; });
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return OnDc(hdc, FALSE, [&](DeviceContext& dc) { return dc.SetBrushOrg(x, y, old); });
}

// The unnamed last argument, the background flag, has no effect here.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    return OnDc(hdc, HPALETTE{}, [&](DeviceContext& dc) { return dc.SelectPalette(palette); });
}

UINT RealizePalette(HDC hdc) {
    return OnDc(hdc, 0, [&](DeviceContext& dc) { return dc.RealizePalette(); });
}

// ---- Clipping

int SelectClipRgn(HDC hdc, HRGN rgn) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return ERROR;
    }
    // A null region is a valid request and is handed on as a null pointer, whereas a handle that
    // is not a region ends in ERROR below. The two cases must stay apart.
    if (!rgn) {
        return dc->SelectClipRgn(nullptr);
    }
    auto* region = GdiObjectTable::FindAs<RegionObject>(rgn);
    if (!region) {
        return ERROR;
    }
    const Region copy = region->Get(); // the DC keeps its own copy
    return dc->SelectClipRgn(&copy);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return OnDc(hdc, ERROR, [&](DeviceContext& dc) {
        return dc.IntersectClipRect(RECT{left, top, right, bottom});
    });
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return OnDc(hdc, ERROR, [&](DeviceContext& dc) {
        return dc.ExcludeClipRect(RECT{left, top, right, bottom});
    });
}

// The return value is the kind of the clip area. An empty area is not a failure: it gives a zero
// rectangle and NULLREGION, which is 1, while ERROR is 0.
int GetClipBox(HDC hdc, LPRECT rect) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !rect) {
        return ERROR;
    }
    *rect = dc->ClipKind() == NULLREGION ? RECT{0, 0, 0, 0} : dc->ClipBox();
    return dc->ClipKind();
}

// Three outcomes: -1 for a bad DC or region, 0 when no clip region is set, with rgn left
// untouched, and 1 when rgn has received the clip.
int GetClipRgn(HDC hdc, HRGN rgn) {
    DeviceContext* dc = Dc(hdc);
    auto* region = GdiObjectTable::FindAs<RegionObject>(rgn);
    if (!dc || !region) {
        return -1;
    }
    if (!dc->Current().clip) {
        return 0;
    }
    region->Get() = *dc->Current().clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return FALSE;
    }
    // The visible region is kept in device units, so the logical point is converted before the
    // test.
    const POINT p = dc->LPtoDP(POINT{x, y});
    return dc->VisibleRegion().Contains(p.x, p.y);
}

BOOL RectVisible(HDC hdc, LPCRECT rect) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !rect) {
        return FALSE;
    }
    RECT r = dc->LPtoDP(*rect);
    // A mapping that flips an axis swaps the edges, for example top 0 and bottom 10 into 0 and
    // -10. Putting them back in order keeps the rectangle from looking empty.
    r = NormalizedRect(r);
    return dc->VisibleRegion().Intersects(r);
}

// ---- Lines and shapes

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    return OnDc(hdc, FALSE, [&](DeviceContext& dc) { return dc.MoveTo(x, y, old); });
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !point) {
        return FALSE;
    }
    *point = dc->Current().position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return FALSE;
    }
    // The start point has to be read before the position is moved, or the line would have no
    // length. The position moves to the end point even when the back end then fails to draw.
    const POINT from = dc->Current().position;
    dc->SetPosition(POINT{x, y});
    return dc->Backend().LineTo(*dc, from, POINT{x, y}) ? TRUE : FALSE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = Dc(hdc);
    // The lower limit on count also keeps a negative number from turning into a huge span length.
    if (!dc || !points || count < 2) {
        return FALSE;
    }
    return dc->Backend().Polyline(*dc, std::span<const POINT>(points, count)) ? TRUE : FALSE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !points || count < 2) {
        return FALSE;
    }
    return dc->Backend().Polygon(*dc, std::span<const POINT>(points, count)) ? TRUE : FALSE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return FALSE;
    }
    return dc->Backend().Rectangle(*dc, RECT{left, top, right, bottom}) ? TRUE : FALSE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return FALSE;
    }
    return dc->Backend().RoundRect(*dc, RECT{left, top, right, bottom}, SIZE{width, height}) ? TRUE : FALSE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return FALSE;
    }
    return dc->Backend().Ellipse(*dc, RECT{left, top, right, bottom}) ? TRUE : FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = Dc(hdc);
    // An operation that needs a source cannot run without a source DC, so SRCCOPY fails here while
    // PATCOPY and DSTINVERT pass.
    if (!dc || UsesSource(rop)) {
        return FALSE;
    }
    return dc->Backend().PatBlt(*dc, Span(x, y, width, height), rop) ? TRUE : FALSE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    return OnDc(hdc, FALSE, [&](DeviceContext& dc) {
        // The test of rect comes first so that a null pointer is not dereferenced. An empty
        // rectangle draws nothing yet succeeds once the brush can be selected; FrameRect below
        // returns FALSE for one.
        return rect && PatBltWith(dc, ResolveBrush(brush), {*rect}, PATCOPY);
    });
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) {
        return FALSE;
    }
    return PatBltWith(*dc, ResolveBrush(brush), FrameRects(*rect, 1), PATCOPY);
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !rect) {
        return FALSE;
    }
    // DSTINVERT depends on the destination alone, so no brush has to be selected around the blit.
    return dc->Backend().PatBlt(*dc, *rect, DSTINVERT) ? TRUE : FALSE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !rect) {
        return FALSE;
    }
    // A dotted frame drawn by inverting every other pixel, so drawing it twice removes it.
    static const BITMAPINFOHEADER header{40, 8, 8, 1, 1, BI_RGB, 32, 0, 0, 2, 0};
    // BITMAPINFO declares a single colour, but a one-bit DIB needs two; this struct puts both
    // straight after the header, where the table is expected.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{header, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}}};
    BYTE bits[32] = {};
    for (int y = 0; y < 8; ++y) {
        // Eight one-bit pixels fill the first byte of a row, and the other three bytes pad it to
        // the 4-byte row size. 0x55 is 01010101 and 0xAA is 10101010, so neighbouring rows are
        // shifted by one pixel and form a checkerboard.
        bits[y * 4] = (y % 2) ? 0xAA : 0x55;
    }
    const HBITMAP pattern = CreateDIBitmap(hdc, &info.header, CBM_INIT, bits,
                                           reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    const HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern);
    // PATINVERT combines pattern and destination by exclusive or: white pattern pixels invert what
    // lies beneath, black ones leave it alone.
    const bool ok = PatBltWith(*dc, brush, FrameRects(*rect, 1), PATINVERT);
    // PatBltWith has put the former brush back by now, so this one is no longer selected in the
    // DC.
    DeleteObject(brush);
    return ok;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !rect) {
        return FALSE;
    }
    // Each border line has its top-left and bottom-right colours, outer line first.
    struct Line {
        // The edge bits that ask for this line in its raised or its sunken form.
        UINT raised, sunken;
        int topLeftRaised, bottomRightRaised;
    };
    static const Line lines[] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
    };
    // Indexed by line, outer first, then by side: entry 0 is for top and left, entry 1 for bottom
    // and right.
    static const int sunkenColors[2][2] = {{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
                                           {COLOR_3DDKSHADOW, COLOR_3DLIGHT}};
    RECT r = *rect;
    for (int i = 0; i < 2; ++i) {
        const Line& line = lines[i];
        // A line that is not asked for does not shrink r either, so an inner line on its own is
        // drawn at the rectangle's outer border.
        if (!(edge & (line.raised | line.sunken))) {
            continue;
        }
        // If both bits of a line are set, the raised form wins.
        const bool raised = edge & line.raised;
        int topLeft = raised ? line.topLeftRaised : sunkenColors[i][0];
        int bottomRight = raised ? line.bottomRightRaised : sunkenColors[i][1];
        // BF_MONO is tested before BF_FLAT and takes precedence when both are given. Either one
        // replaces the raised and sunken colours with a single colour.
        if (flags & BF_MONO) {
            topLeft = bottomRight = COLOR_WINDOWFRAME;
        } else if (flags & BF_FLAT) {
            topLeft = bottomRight = COLOR_BTNSHADOW;
        }
        std::vector<RECT> tl, br;
        if (flags & BF_LEFT) {
            tl.push_back(RECT{r.left, r.top, r.left + 1, r.bottom});
        }
        if (flags & BF_TOP) {
            tl.push_back(RECT{r.left, r.top, r.right, r.top + 1});
        }
        if (flags & BF_RIGHT) {
            br.push_back(RECT{r.right - 1, r.top, r.right, r.bottom});
        }
        if (flags & BF_BOTTOM) {
            br.push_back(RECT{r.left, r.bottom - 1, r.right, r.bottom});
        }
        PatBltWith(*dc, GetSysColorBrush(topLeft), tl, PATCOPY);
        // Drawn after the top and left sides, so the bottom-right colour ends up on the corners
        // where the two groups meet.
        PatBltWith(*dc, GetSysColorBrush(bottomRight), br, PATCOPY);
        // Sides that were asked for move inwards by one pixel, so the next line lies inside this
        // one. {0, 0, 10, 10} with EDGE_RAISED and BF_RECT is {2, 2, 8, 8} after both lines.
        r.left += (flags & BF_LEFT) ? 1 : 0;
        r.top += (flags & BF_TOP) ? 1 : 0;
        r.right -= (flags & BF_RIGHT) ? 1 : 0;
        r.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
    }
    // By now r is the area inside the lines that were drawn; BF_MIDDLE fills it and BF_ADJUST
    // hands it back to the caller.
    if (flags & BF_MIDDLE) {
        PatBltWith(*dc, GetSysColorBrush((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE), {r}, PATCOPY);
    }
    if (flags & BF_ADJUST) {
        *rect = r;
    }
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DeviceContext* dc = Dc(hdc);
    auto* region = GdiObjectTable::FindAs<RegionObject>(rgn);
    // The handle must be a real brush object: unlike FillRect, this does not take a system colour
    // index plus one.
    if (!dc || !region || !GdiObjectTable::FindAs<Brush>(brush)) {
        return FALSE;
    }
    // Region coordinates are logical; the back end gets them in device units.
    Region device;
    for (const RECT& r : region->Get().Rects()) {
        RECT d = dc->LPtoDP(r);
        // A flipped axis leaves the mapped edges in reverse order, so they are sorted before the
        // rectangle joins the union.
        d = NormalizedRect(d);
        device = Region::Combine(device, Region(d), RGN_OR);
    }
    return dc->Backend().FillRgn(*dc, device, brush) ? TRUE : FALSE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    return OnDc(hdc, CLR_INVALID, [&](DeviceContext& dc) {
        return dc.Backend().SetPixel(dc, POINT{x, y}, color);
    });
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    // The visibility test needs device units, while the back end is given the logical point, as in
    // SetPixel. A point outside the visible region reads as CLR_INVALID.
    const POINT p = dc->LPtoDP(POINT{x, y});
    if (!dc->VisibleRegion().Contains(p.x, p.y)) {
        return CLR_INVALID;
    }
    return dc->Backend().GetPixel(*dc, POINT{x, y});
}

// ---- Blits

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    // Equal source and destination sizes make this a stretch with scale 1, so the checks on the
    // source live in StretchBlt alone.
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop) {
    DeviceContext* dc = Dc(dest);
    // For an operation without a source, src is not even looked up, so a null or stale handle
    // there does no harm.
    DeviceContext* source = UsesSource(rop) ? Dc(src) : nullptr;
    // When a source is needed it must also have a surface to read pixels from; a DC whose back end
    // offers none is refused.
    if (!dc || (UsesSource(rop) && (!source || !source->Backend().Surface()))) {
        return FALSE;
    }
    return dc->Backend().StretchBlt(*dc, Span(x, y, width, height), source,
                                    Span(xSrc, ySrc, widthSrc, heightSrc), rop)
               ? TRUE
               : FALSE;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
    DeviceContext* dc = Dc(hdc);
    // CheckDib takes the DC by reference, so it is called only once the DC is known to exist.
    auto dib = dc ? CheckDib(*dc, bits, info, usage) : std::nullopt;
    if (!dib) {
        return 0;
    }
    const DibFormat& f = dib->format;
    // A bottom-up DIB counts source rows from its bottom line.
    const std::int64_t top = f.topDown ? ySrc : std::int64_t(f.height) - ySrc - srcHeight;
    // From here rows count downwards from the picture's top. In a bottom-up DIB 100 rows high,
    // ySrc 10 and srcHeight 20 give top 70, which means rows 70 to 89.
    RECT src = Span(xSrc, top, srcWidth, srcHeight);
    RECT dest = Span(xDest, yDest, destWidth, destHeight);
    // A negative source width or height produces a reversed rectangle, which ClipSource refuses,
    // so the call returns 0.
    if (!ClipSource(src, dest, f.width, f.height)) {
        return 0;
    }
    // Success reports the source height that was asked for, not the number of rows left after
    // clipping.
    return dc->Backend().StretchDIBits(*dc, dest, src, dib->source, rop) ? srcHeight : 0;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
    DeviceContext* dc = Dc(hdc);
    auto dib = dc ? CheckDib(*dc, bits, info, usage) : std::nullopt;
    // The sizes arrive unsigned; values above INT32_MAX do not fit the signed coordinates used
    // below.
    if (!dib || width > INT32_MAX || height > INT32_MAX) {
        return 0;
    }
    const DibFormat& f = dib->format;
    if (startScan >= static_cast<UINT>(f.height) || scanLines == 0) {
        return 0;
    }
    // The band ends with the picture: with a height of 100 and startScan 90, 20 scan lines are cut
    // to 10.
    const LONG lines = static_cast<LONG>(std::min<UINT>(scanLines, f.height - startScan));
    // The caller's bits hold only the band of scan lines from startScan; describe it as a DIB of its own.
    std::vector<BYTE> bandInfo(reinterpret_cast<const BYTE*>(info),
                               reinterpret_cast<const BYTE*>(info) + f.InfoSize());
    // The 12-byte header has its height as a WORD at byte 6, the longer ones as a LONG at byte 8.
    // The change goes into the copy, so the caller's header stays as it was.
    if (f.headerSize == 12) {
        const WORD h = static_cast<WORD>(lines);
        std::memcpy(bandInfo.data() + 6, &h, 2);
    } else {
        // The sign carries the row order, so a top-down band must keep a negative height or its
        // rows would be read upside down.
        const LONG h = f.topDown ? -lines : lines;
        std::memcpy(bandInfo.data() + 8, &h, 4);
    }
    // Band rows in picture coordinates: a bottom-up DIB's scan line 0 is its bottom row.
    const LONG bandTop =
        f.topDown ? static_cast<LONG>(startScan) : f.height - static_cast<LONG>(startScan) - lines;
    const std::int64_t srcTop = f.topDown ? ySrc : std::int64_t(f.height) - ySrc - height;
    // The source is shifted into the band's own coordinates. Take a bottom-up picture of 100 rows
    // with startScan 20 and 10 lines: bandTop is 70. Asking for the whole picture gives rows -70
    // to 30, which clip to 0 to 10, and the destination top moves down by 70.
    RECT src = Span(xSrc, srcTop - bandTop, width, height);
    RECT dest = Span(xDest, yDest, width, height);
    // The limit is the band's line count, not the picture's height, since the bits hold no more
    // than the band.
    if (!ClipSource(src, dest, f.width, lines)) {
        return 0;
    }
    // The band description points into bandInfo, which therefore has to live until the back end
    // returns. The byte count is the stride times the band's lines.
    const DibSource band{reinterpret_cast<const BITMAPINFO*>(bandInfo.data()), bandInfo.size(),
                         static_cast<const BYTE*>(bits), f.stride * lines, usage};
    // Without scaling, the destination's top-left corner and the source rectangle describe the
    // whole copy. The result is the number of scan lines in the band, even if clipping left fewer
    // to draw.
    return dc->Backend().SetDIBitsToDevice(*dc, POINT{dest.left, dest.top}, src, band) ? lines : 0;
}

// ---- Bitmaps

namespace {

std::vector<std::uint32_t> SurfaceRow(cairo_surface_t* s, int y, int width) {
    // The stride is in bytes, so it is applied to the byte pointer before the cast to 32-bit
    // pixels. The surface must have been flushed by then, as GetDIBits does.
    const auto* data = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    const auto* row = reinterpret_cast<const std::uint32_t*>(data);
    return std::vector<std::uint32_t>(row, row + width);
}

// Returns the number of scan lines taken from the bits, or 0 if nothing could be used. Lines that
// fall below the bitmap are counted but not stored.
int CopyDibIntoBitmap(Bitmap& bitmap, UINT startScan, UINT scanLines, const void* bits,
                      const BITMAPINFO* info, UINT usage, const std::vector<PALETTEENTRY>* palette) {
    auto format = ParseDib(info, kUnknownLength, usage, palette);
    if (!format || !bits || startScan >= static_cast<UINT>(format->height)) {
        return 0;
    }
    const LONG lines = static_cast<LONG>(std::min<UINT>(scanLines, format->height - startScan));
    cairo_surface_t* s = bitmap.Surface();
    // Cairo may still hold pending drawing; it has to reach the pixel memory before that memory is
    // written directly.
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Sized for the DIB's width, since a whole row is decoded even when the bitmap is narrower.
    std::vector<std::uint32_t> row(format->width);
    for (LONG i = 0; i < lines; ++i) {
        // Scan line startScan + i, counted in storage order, lands on its picture row.
        const LONG stored = static_cast<LONG>(startScan) + i;
        const LONG y = format->topDown ? stored : format->height - 1 - stored;
        if (y >= bitmap.Height()) {
            continue;
        }
        // The bits begin with line startScan, so the offset counts from i and not from the stored
        // line number.
        DecodeDibRow(*format, static_cast<const BYTE*>(bits) + size_t(i) * format->stride, row.data());
        // Copies the narrower of the two widths; bitmap columns beyond the DIB keep their old
        // pixels.
        std::memcpy(data + y * stride, row.data(),
                    sizeof(std::uint32_t) * std::min(format->width, bitmap.Width()));
    }
    // Counterpart of the flush above: cairo has to be told that the pixels changed without its
    // doing.
    cairo_surface_mark_dirty(s);
    bitmap.SurfaceChanged();
    return lines;
}

bool BitmapSizeFits(int width, int height) {
    // Zero and negative sizes fail, and each side may be at most 65536.
    return width > 0 && height > 0 && width <= (1 << 16) && height <= (1 << 16);
}

HBITMAP AddBitmap(std::unique_ptr<Bitmap> bitmap) {
    // The object can exist without a surface; it is then destroyed with the unique_ptr and gets no
    // handle. Otherwise ownership passes to the object table.
    if (!bitmap->Surface()) {
        return nullptr;
    }
    return reinterpret_cast<HBITMAP>(GdiObjectTable::Add(std::move(bitmap)));
}

HBITMAP NewBitmap(int width, int height, int bitsPixel) {
    return BitmapSizeFits(width, height) ? AddBitmap(std::make_unique<Bitmap>(width, height, bitsPixel))
                                         : nullptr;
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) {
        return nullptr;
    }
    // A zero size yields the default bitmap instead of a failure; a negative one goes on to
    // NewBitmap and gives null.
    if (width == 0 || height == 0) {
        return DefaultBitmap();
    }
    // Compatible with a memory DC means with the bitmap it holds: a fresh memory DC gives monochrome.
    const Bitmap* selected = dc->SelectedBitmap();
    // Outside memory DCs the screen's depth is used, whatever bitmap may be selected.
    const int bits = selected && dc->Backend().Kind() == DeviceKind::Memory ? selected->BitsPixel()
                                                                            : ScreenDevice::kBitsPixel;
    return NewBitmap(width, height, bits);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    DeviceContext* dc = Dc(hdc);
    auto format = ParseDibHeader(header, kUnknownLength);
    if (!dc || !format) {
        return nullptr;
    }
    // The header supplies the size alone; the depth is the screen's, so the one-bit pattern in
    // DrawFocusRect also becomes a bitmap of that depth.
    const HBITMAP bitmap = NewBitmap(format->width, format->height, ScreenDevice::kBitsPixel);
    // Without CBM_INIT neither bits nor info is looked at, and the new bitmap is returned
    // unfilled.
    if (bitmap && (init & CBM_INIT)) {
        auto* b = GdiObjectTable::FindAs<Bitmap>(bitmap);
        // No lines copied means that the bits or their description were unusable, so the new
        // bitmap is deleted before the handle would be lost.
        if (!CopyDibIntoBitmap(*b, 0, format->height, bits, info, usage, dc->SelectedPaletteEntries())) {
            DeleteObject(bitmap);
            return nullptr;
        }
    }
    return bitmap;
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
    DeviceContext* dc = Dc(hdc);
    auto* b = GdiObjectTable::FindAs<Bitmap>(bitmap);
    if (!b) {
        return 0;
    }
    // The DC contributes its palette and nothing else, so the call also works without a valid one.
    return CopyDibIntoBitmap(*b, startScan, scanLines, bits, info, usage,
                             dc ? dc->SelectedPaletteEntries() : nullptr);
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits, LPBITMAPINFO info,
              UINT usage) {
    auto* b = GdiObjectTable::FindAs<Bitmap>(bitmap);
    if (!Dc(hdc) || !b || !info || usage != DIB_RGB_COLORS) {
        return 0;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    // The 12-byte core header is refused because its fields do not lie where BITMAPINFOHEADER has
    // them.
    if (h.biSize != 40 && h.biSize != 108 && h.biSize != 124) {
        return 0;
    }
    if (h.biBitCount == 0) {
        // Only the description is asked for.
        if (bits) {
            return 0;
        }
        h.biWidth = b->Width();
        h.biHeight = b->Height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(b->BitsPixel());
        h.biCompression = BI_RGB;
        // Rows are padded to whole 32-bit units: 10 pixels at 1 bit give (10 + 31) / 32 = 1 unit,
        // hence 4 bytes a row.
        h.biSizeImage = static_cast<DWORD>(((b->Width() * h.biBitCount + 31) / 32) * 4 * b->Height());
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return 1;
    }
    // The picture has the bitmap's size; the header picks format and row order.
    h.biWidth = b->Width();
    h.biHeight = h.biHeight < 0 ? -b->Height() : b->Height();
    h.biPlanes = 1;
    // The run-length formats are refused, and BI_BITFIELDS passes with 16 or 32 bits a pixel.
    if (h.biCompression != BI_RGB &&
        !(h.biCompression == BI_BITFIELDS && (h.biBitCount == 16 || h.biBitCount == 32))) {
        return 0;
    }
    const std::vector<RGBQUAD> table = DefaultColorTable(h.biBitCount);
    h.biClrUsed = 0;
    // The table is written into the caller's record, which must have room behind the header for
    // all colours of the chosen bit count.
    std::copy(table.begin(), table.end(), info->bmiColors);
    // Parsed once the header and the colours are filled in, so the layout computed here matches
    // what the caller will read.
    auto format = ParseDib(info, kUnknownLength);
    if (!format) {
        return 0;
    }
    h.biSizeImage = static_cast<DWORD>(format->imageSize);
    // Without a buffer the call still completes the header, so a caller can allocate biSizeImage
    // bytes and call again.
    if (!bits) {
        return b->Height();
    }
    if (startScan >= static_cast<UINT>(format->height)) {
        return 0;
    }
    const LONG lines = static_cast<LONG>(std::min<UINT>(scanLines, format->height - startScan));
    cairo_surface_t* s = b->Surface();
    cairo_surface_flush(s);
    for (LONG i = 0; i < lines; ++i) {
        const LONG stored = static_cast<LONG>(startScan) + i;
        const LONG y = format->topDown ? stored : format->height - 1 - stored;
        // Output starts at the beginning of the buffer with line startScan, so a buffer for a
        // partial read needs room for the requested lines only.
        EncodeDibRow(*format, SurfaceRow(s, y, b->Width()).data(),
                     static_cast<BYTE*>(bits) + size_t(i) * format->stride);
    }
    return lines;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    // Only sections in our own memory, with their colours in the table.
    auto format = ParseDib(info, kUnknownLength, usage);
    // The DC may be left out, but a handle that is given must be valid.
    if (!format || section || usage != DIB_RGB_COLORS || (hdc && !Dc(hdc))) {
        return nullptr;
    }
    if (!BitmapSizeFits(format->width, format->height)) {
        return nullptr;
    }
    const auto* raw = reinterpret_cast<const BYTE*>(info);
    // The bitmap receives its own copy of the header and colour table, so the caller's record may
    // go away after the call.
    auto bitmap = std::make_unique<Bitmap>(*format, std::vector<BYTE>(raw, raw + format->InfoSize()));
    // Taken before the move, because `bitmap` is empty once AddBitmap has it.
    BYTE* const dibBits = bitmap->DibBits();
    const HBITMAP handle = AddBitmap(std::move(bitmap));
    if (handle && bits) {
        *bits = dibBits;
    }
    return handle;
}

namespace zvr::win32 {

// Sets up units of a thousandth of an inch with y growing downwards. MM_HIENGLISH supplies the
// extents for that unit, and MM_ANISOTROPIC keeps them but lets them be changed, so the order of
// the two calls matters.
void SetPageMapping(HDC dc) {
    ::SetMapMode(dc, MM_HIENGLISH);
    ::SetMapMode(dc, MM_ANISOTROPIC);
    // MM_HIENGLISH has y growing upwards; negating the window's vertical extent while the viewport
    // keeps its own turns the axis over.
    SIZE window{}, viewport{};
    ::GetWindowExtEx(dc, &window);
    ::SetWindowExtEx(dc, window.cx, -window.cy, nullptr);
    ::GetViewportExtEx(dc, &viewport);
    ::SetViewportExtEx(dc, viewport.cx, viewport.cy, nullptr);
}

} // namespace zvr::win32
